/*
 * Opens an X connection, adopts an existing window or creates one on it, and turns the X events
 * into WindowEvent records. The object owns the connection from the start, so a failed Adopt or
 * Create is cleaned up by the destructor. After opening, the stored size changes only in
 * TakeEvents, which compares against it to tell a resize from a move. The end of the window is
 * noticed in two ways, by its DestroyNotify and by the errors that failed requests leave in the
 * recorder.
 */
#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/x11/x11_errors.h"

namespace lumio {
namespace {

// The size of a window of its own when not full screen (smaller on a smaller screen).
constexpr int kOwnWindowWidth = 800;
constexpr int kOwnWindowHeight = 600;

::Display* Connection(void* connection) { return static_cast<::Display*>(connection); }

// Both classes split a pixel value into red, green and blue fields; a window with a palette or
// grey visual is refused.
bool IsTrueColour(const Visual* visual) {
  return visual->c_class == TrueColor || visual->c_class == DirectColor;
}

// An invisible cursor: a 1 x 1 pixmap with an empty mask.
Cursor BlankCursor(::Display* dpy, Window window) {
  // This one zero byte is the whole bitmap. It serves as shape and mask alike, and the clear mask
  // bit keeps the black pixel from being drawn.
  char none = 0;
  const Pixmap pixmap = XCreateBitmapFromData(dpy, window, &none, 1, 1);
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(dpy, pixmap, pixmap, &black, &black, 0, 0);
  // The pixmap can go at once: the cursor does not depend on it after creation.
  XFreePixmap(dpy, pixmap);
  return cursor;
}

// Asks the window manager to show the window full screen (ignored where there is none; the
// window already covers the screen then).
void RequestFullScreen(::Display* dpy, Window window) {
  Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
  Atom fullScreen = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
  // Format 32 means an array of longs to Xlib, even where a long has 64 bits, so the address of an
  // Atom can be passed as it is.
  XChangeProperty(dpy, window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&fullScreen), 1);
}

}  // namespace

std::unique_ptr<X11Window> X11Window::Open(WindowTarget target, unsigned long windowId,
                                           std::string& error) {
  ::Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    error = "cannot open the X display (is DISPLAY set?)";
    return nullptr;
  }
  // Must come before Adopt, whose window id may name a window that is gone: Xlib's default handler
  // would end the process on that error.
  RecordXErrors();
  std::unique_ptr<X11Window> window(new X11Window);
  // Set before anything can fail, because the destructor uses the connection without a null check.
  window->connection_ = dpy;
  bool ok = false;
  switch (target) {
    case WindowTarget::Root:
      ok = window->Adopt(DefaultRootWindow(dpy), error);
      break;
    case WindowTarget::ById:
      ok = window->Adopt(windowId, error);
      break;
    case WindowTarget::OwnWindow:
    case WindowTarget::OwnFullScreen:
      ok = window->Create(target == WindowTarget::OwnFullScreen, error);
      break;
  }
  if (!ok) return nullptr;
  return window;
}

// Takes a window without owning it: owned_, deleteAtom_ and blankCursor_ keep their defaults, so
// the destructor does not destroy it and TakeEvents neither moves the focus to it nor accepts a
// close request for it. The members are filled in after both checks have passed.
bool X11Window::Adopt(unsigned long window, std::string& error) {
  ::Display* dpy = Connection(connection_);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(dpy, window, &attributes) == 0) {
    error = "no window " + std::to_string(window);
    return false;
  }
  if (!IsTrueColour(attributes.visual)) {
    error = "the window's visual is not true colour";
    return false;
  }
  window_ = window;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  width_ = attributes.width;
  height_ = attributes.height;
  // Another program owns the window and its input; only its exposures, size and end matter.
  XSelectInput(dpy, window, ExposureMask | StructureNotifyMask);
  return true;
}

bool X11Window::Create(bool fullScreen, std::string& error) {
  ::Display* dpy = Connection(connection_);
  const int screen = DefaultScreen(dpy);
  Visual* visual = DefaultVisual(dpy, screen);
  if (!IsTrueColour(visual)) {
    error = "the screen's default visual is not true colour";
    return false;
  }
  const int screenWidth = DisplayWidth(dpy, screen);
  const int screenHeight = DisplayHeight(dpy, screen);
  // Width and height are limited separately: a 1280 x 480 screen gives a window of 800 x 480.
  width_ = fullScreen ? screenWidth : std::min(kOwnWindowWidth, screenWidth);
  height_ = fullScreen ? screenHeight : std::min(kOwnWindowHeight, screenHeight);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(dpy, screen);
  // Keys, buttons and pointer motion are selected here and not in Adopt, which is why an adopted
  // window reports none of them.
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask |
                          PointerMotionMask;
  const Window window =
      XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, static_cast<unsigned>(width_),
                    static_cast<unsigned>(height_), 0, DefaultDepth(dpy, screen), InputOutput,
                    visual, CWBackPixel | CWEventMask, &attributes);
  if (window == 0) {
    error = "cannot create a window";
    return false;
  }
  window_ = window;
  visual_ = visual;
  depth_ = DefaultDepth(dpy, screen);
  owned_ = true;

  XStoreName(dpy, window, "Lumio");
  XClassHint classHint{const_cast<char*>("lumio-x11"), const_cast<char*>("Lumio")};
  XSetClassHint(dpy, window, &classHint);
  // Taking part in this protocol makes the window manager send a ClientMessage on close instead of
  // cutting the connection. The atom is kept so that TakeEvents can recognise the message.
  Atom deleteAtom = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(dpy, window, &deleteAtom, 1);
  deleteAtom_ = deleteAtom;
  if (fullScreen) {
    RequestFullScreen(dpy, window);
    blankCursor_ = BlankCursor(dpy, window);
    XDefineCursor(dpy, window, blankCursor_);
  }
  // Mapping comes last, since window managers read the name, class, protocols and full-screen
  // state when the window is mapped.
  XMapRaised(dpy, window);
  return true;
}

// A window already recorded as lost is not destroyed again, which would only raise another error.
// The connection closes last because the calls before it need it.
X11Window::~X11Window() {
  ::Display* dpy = Connection(connection_);
  if (blankCursor_ != 0) XFreeCursor(dpy, blankCursor_);
  if (owned_ && !XWindowLost(window_)) XDestroyWindow(dpy, window_);
  XCloseDisplay(dpy);
}

int X11Window::ConnectionFd() const { return ConnectionNumber(Connection(connection_)); }

// The pointers are borrowed: they stop being valid when this object is destroyed and closes the
// connection.
NativeWindow X11Window::Native() const { return {connection_, window_, visual_, depth_}; }

void X11Window::TakeEvents(std::vector<WindowEvent>& events) {
  ::Display* dpy = Connection(connection_);
  using Kind = WindowEvent::Kind;
  // XPending flushes the requests still buffered and reads what has arrived, so XNextEvent has an
  // event ready and does not block.
  while (XPending(dpy) > 0) {
    XEvent event;
    XNextEvent(dpy, &event);
    switch (event.type) {
      case Expose:
        events.push_back({Kind::Exposed, event.xexpose.x, event.xexpose.y, event.xexpose.width,
                          event.xexpose.height});
        break;
      case ConfigureNotify:
        // ConfigureNotify also comes for moves and restacking; comparing sizes drops those, so a
        // window moved at 800 x 600 yields no record.
        if (event.xconfigure.window == window_ &&
            (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
          width_ = event.xconfigure.width;
          height_ = event.xconfigure.height;
          events.push_back({Kind::Resized, 0, 0, width_, height_});
        }
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == window_) events.push_back({Kind::Gone});
        break;
      case MapNotify:
        // The keyboard goes to the show's own window once it can take it.
        if (owned_) XSetInputFocus(dpy, window_, RevertToParent, CurrentTime);
        break;
      case KeyPress: {
        WindowEvent key{Kind::KeyOrButton};
        // Index 0 is the unshifted keysym, so Shift+A arrives as a small a.
        key.key = XLookupKeysym(&event.xkey, 0);
        events.push_back(key);
        break;
      }
      case ButtonPress:
        events.push_back({Kind::KeyOrButton});
        break;
      case MotionNotify:
        // Root coordinates, the same system PointerPosition answers in, so the two can be
        // compared.
        events.push_back({Kind::PointerMoved, event.xmotion.x_root, event.xmotion.y_root});
        break;
      case ClientMessage:
        // Only the window manager's close request to a window of our own ends the show; a
        // window we draw into for its owner (XScreenSaver's) has no delete atom to match.
        if (owned_ && deleteAtom_ != 0 &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom_) {
          events.push_back({Kind::CloseRequested});
        }
        break;
      default:
        break;
    }
  }
  // A failed request may be the only sign that the window is gone. The recorded loss is not
  // cleared here, so Gone can come twice in one batch and again on later calls.
  if (XWindowLost(window_)) events.push_back({Kind::Gone});
}

// XQLength looks at the local queue alone; it neither reads the connection nor flushes requests.
bool X11Window::HasQueuedEvents() { return XQLength(Connection(connection_)) > 0; }

// Costs a round trip to the server. x and y may have been written even when the answer is false,
// so use them only on true.
bool X11Window::PointerPosition(int& x, int& y) {
  ::Display* dpy = Connection(connection_);
  Window root = 0, child = 0;
  int windowX = 0, windowY = 0;
  unsigned mask = 0;
  return XQueryPointer(dpy, window_, &root, &child, &x, &y, &windowX, &windowY, &mask) != 0;
}

}  // namespace lumio
