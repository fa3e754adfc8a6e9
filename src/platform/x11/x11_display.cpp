/*
 * Shows a window's picture through an X server. Drawing goes to frame_, a red-green-blue picture
 * in memory, and adds the touched rectangle to dirty_; Flush packs that area into an XImage in the
 * server's format and sends it. The image lives in shared memory if the server can attach it and
 * in ordinary memory otherwise. Its size must match the frame's, so each resize makes a new one.
 * The window's connection must stay open as long as the display object exists.
 */
#include "platform/x11/x11_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>

#include "base/picture.h"
#include "platform/x11/pixel_layout.h"
#include "platform/x11/x11_errors.h"

namespace lumio {
namespace {

::Display* Connection(const NativeWindow& window) {
  return static_cast<::Display*>(window.connection);
}

}  // namespace

// A window-sized image in the server's pixel format, in shared memory when possible.
struct X11Display::Image {
  ::Display* dpy = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool shared = false;
  PixelPacker packer{PixelLayout{}};

  // Handles an image that was never made, as when both kinds of creation failed.
  ~Image() {
    if (image == nullptr) return;
    if (shared) {
      XShmDetach(dpy, &shm);
      // Waits until the server has handled the detach before this side lets go of the memory.
      XSync(dpy, False);
      image->data = nullptr;  // the segment is not XDestroyImage's to free
      XDestroyImage(image);
      shmdt(shm.shmaddr);
    } else {
      XDestroyImage(image);  // frees the malloc'ed pixels
    }
  }
};

namespace {

// A shared image the server has attached, or null (no extension, no segment, or a server that
// cannot reach this process's memory, as over a network).
XImage* MakeSharedImage(::Display* dpy, const NativeWindow& w, int width, int height,
                        XShmSegmentInfo& shm) {
  if (XShmQueryExtension(dpy) == False) return nullptr;
  auto* visual = static_cast<Visual*>(w.visual);
  XImage* image = XShmCreateImage(dpy, visual, static_cast<unsigned>(w.depth), ZPixmap, nullptr,
                                  &shm, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height));
  if (image == nullptr) return nullptr;
  const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
  // Sized from bytes_per_line, which includes the row padding. Mode 0600 limits the segment to
  // this user.
  shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm.shmid < 0) {
    XDestroyImage(image);
    return nullptr;
  }
  shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  bool attached = false;
  if (shm.shmaddr != reinterpret_cast<char*>(-1)) {
    image->data = shm.shmaddr;
    // XShmAttach only queues a request, and a refusal arrives later as an X error. XSync brings it
    // in, so a changed error count means the server did not attach.
    const unsigned long errorsBefore = XErrorCount();
    attached = XShmAttach(dpy, &shm) != False;
    XSync(dpy, False);
    attached = attached && XErrorCount() == errorsBefore;
  }
  // Marked for removal now: the segment goes once both sides have detached, even after a crash.
  shmctl(shm.shmid, IPC_RMID, nullptr);
  if (!attached) {
    // Undoes just what was done: shmat may have failed, leaving nothing to detach.
    if (shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

XImage* MakePlainImage(::Display* dpy, const NativeWindow& w, int width, int height) {
  // Made without pixels first, because Xlib works out bytes_per_line here (0 asks it to, with rows
  // padded to 32 bits) and the allocation needs it.
  XImage* image = XCreateImage(dpy, static_cast<Visual*>(w.visual),
                               static_cast<unsigned>(w.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) return nullptr;
  // Must come from the malloc family, since XDestroyImage releases it with free.
  image->data = static_cast<char*>(
      std::calloc(static_cast<size_t>(image->bytes_per_line), static_cast<size_t>(height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

}  // namespace

X11Display::X11Display(const NativeWindow& window, int width, int height)
    : window_(window), depth_(window.depth), frame_(width, height) {
  ::Display* dpy = Connection(window_);
  gc_ = XCreateGC(dpy, window_.window, 0, nullptr);
  MakeImage();
}

X11Display::~X11Display() {
  // The image goes first, while the connection is still in use here.
  image_.reset();
  if (gc_ != nullptr) XFreeGC(Connection(window_), static_cast<GC>(gc_));
}

// Rebuilds the image for the frame's present size. On failure image_ stays null and problem_ says
// why; an empty frame leaves both empty. Drawing into frame_ goes on working either way, and Flush
// sends nothing.
void X11Display::MakeImage() {
  image_.reset();
  problem_.clear();
  dirty_.Reset({0, 0, frame_.Width(), frame_.Height()});
  if (frame_.Width() == 0 || frame_.Height() == 0) return;  // nothing to show until it grows
  ::Display* dpy = Connection(window_);
  auto image = std::make_unique<Image>();
  image->dpy = dpy;
  image->image = MakeSharedImage(dpy, window_, frame_.Width(), frame_.Height(), image->shm);
  image->shared = image->image != nullptr;
  // Creation of the shared image can fail for many reasons, none of them reported: the plain image
  // does the same job with a copy.
  if (!image->shared) image->image = MakePlainImage(dpy, window_, frame_.Width(), frame_.Height());
  if (image->image == nullptr) {
    problem_ = "cannot make an image of " + std::to_string(frame_.Width()) + " x " +
               std::to_string(frame_.Height()) + " pixels";
    return;
  }
  // The layout is read from the image, not from the window's depth: a depth of 24 commonly comes
  // with 32 bits per pixel.
  const XImage& x = *image->image;
  const PixelLayout layout{x.bits_per_pixel, x.byte_order == MSBFirst,
                           static_cast<uint32_t>(x.red_mask), static_cast<uint32_t>(x.green_mask),
                           static_cast<uint32_t>(x.blue_mask)};
  if (!IsPackable(layout)) {
    problem_ = "unsupported pixel format (" + std::to_string(x.bits_per_pixel) + " bits)";
    // The local image is destroyed here, with its X resources.
    return;
  }
  image->packer = PixelPacker(layout);
  // Handed over only when complete, so a non-null image_ has a matching packer.
  image_ = std::move(image);
}

bool X11Display::UsesSharedMemory() const { return image_ && image_->shared; }

// Clipping to the frame matters because Flush computes row and column addresses from this area
// without checking them again.
void X11Display::Touch(const Rect& rect) {
  dirty_.Add(Clip(rect, frame_.Width(), frame_.Height()));
}

void X11Display::FillBlack(const Rect& rect) {
  frame_.FillBlack(rect);
  Touch(rect);
}

void X11Display::DrawPicture(int x, int y, const uint8_t* workingImage) {
  frame_.DrawPicture(x, y, workingImage);
  const PictureView picture(workingImage);
  // Clamped so a huge picture far off the window cannot overflow the rectangle.
  const auto edge = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, 1 << 30)); };
  Touch({x, y, edge(int64_t{x} + picture.Width()), edge(int64_t{y} + picture.Height())});
}

void X11Display::DrawPictureArea(int x, int y, const uint8_t* workingImage, const Rect& area) {
  frame_.DrawPictureArea(x, y, workingImage, area);
  Touch(area);
}

void X11Display::DrawIcon(int x, int y) {
  frame_.DrawIcon(x, y);
  Touch({x, y, x + kIconSize, y + kIconSize});
}

TextSize X11Display::MeasureText(std::string_view text) { return frame_.MeasureText(text); }

void X11Display::WriteText(int x, int y, std::string_view text) {
  frame_.WriteText(x, y, text);
  // The touched area is the measured size, so measuring has to agree with what the frame draws.
  const TextSize size = frame_.MeasureText(text);
  Touch({x, y, x + size.width, y + size.height});
}

void X11Display::Resize(int width, int height) {
  // The frame changes first, as MakeImage takes its size from it.
  frame_.Resize(width, height);
  MakeImage();
}

// Marks an area for sending again without redrawing it, as when the window is uncovered.
void X11Display::Invalidate(const Rect& rect) { Touch(rect); }

// Answers the rectangle sent, empty when there was nothing to send or no image to send it with.
Rect X11Display::Flush() {
  // Both tests come before Take, so without an image the dirty area is kept.
  if (IsEmpty(dirty_.Area()) || !image_) return {};
  const Rect sent = dirty_.Take();
  XImage& image = *image_->image;
  const int bytes = image.bits_per_pixel / 8;
  const int width = sent.right - sent.left;
  for (int y = sent.top; y < sent.bottom; ++y) {
    // Source and target offsets differ: with left = 10 and 32-bit pixels, packing reads from byte
    // 30 of the row and writes from byte 40.
    uint8_t* out = reinterpret_cast<uint8_t*>(image.data) +
                   static_cast<size_t>(y) * static_cast<size_t>(image.bytes_per_line) +
                   static_cast<size_t>(sent.left) * bytes;
    image_->packer.PackRow(frame_.Row(y) + static_cast<size_t>(sent.left) * 3,
                           static_cast<size_t>(width), out);
  }
  ::Display* dpy = Connection(window_);
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(sent.bottom - sent.top);
  const GC gc = static_cast<GC>(gc_);
  if (image_->shared) {
    // The last argument asks for no completion event; the XSync below does the waiting.
    XShmPutImage(dpy, window_.window, gc, &image, sent.left, sent.top, sent.left, sent.top, w, h,
                 False);
    // The segment may be written again only once the server has read it.
    XSync(dpy, False);
  } else {
    XPutImage(dpy, window_.window, gc, &image, sent.left, sent.top, sent.left, sent.top, w, h);
    // Flushing is enough here: XPutImage has already copied the pixels into the connection, so the
    // image may be changed at once.
    XFlush(dpy);
  }
  return sent;
}

}  // namespace lumio
