// The X11 display against a real server: what reaches the window, that only the changed
// rectangle is sent, and how the window's size and end come back as events. Run on several
// kinds of Xvfb (24 bits with and without MIT-SHM, 16 bits) by CMakeLists.txt.
// GoogleTest first: Xlib's macros (None, Bool, ...) would break its headers.
#include <gtest/gtest.h>

#include "platform/x11/x11_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <vector>

#include "base/picture.h"
#include "platform/x11/x11_window.h"

namespace lumio::test {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

Rgb ColourAt(int x, int y) {
  return {static_cast<uint8_t>(40 + 7 * x), static_cast<uint8_t>(200 - 9 * y),
          static_cast<uint8_t>(x * y)};
}

std::vector<uint8_t> PatternImage(int width, int height) {
  const auto layout = PlanPicture(width, height, 24);
  std::vector<uint8_t> block(layout->totalBytes, 0xEE);
  WritePictureHeaders(block.data(), *layout, width, height, 24);
  PictureHeader header(block.data());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = ColourAt(x, y);
      uint8_t* p = header.RowFromTop(y) + 3 * x;
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  }
  return block;
}

// The test's own connection, which makes the window the display draws into and reads it back.
class X11DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dpy_ = XOpenDisplay(nullptr);
    ASSERT_NE(dpy_, nullptr) << "no X server (run through with_xvfb.sh)";
    const int screen = DefaultScreen(dpy_);
    window_ = XCreateSimpleWindow(dpy_, RootWindow(dpy_, screen), 10, 10, kWidth, kHeight, 0, 0,
                                  WhitePixel(dpy_, screen));
    XMapWindow(dpy_, window_);
    XSync(dpy_, False);
    std::string error;
    target_ = X11Window::Open(WindowTarget::ById, window_, error);
    ASSERT_TRUE(target_) << error;
  }
  void TearDown() override {
    target_.reset();
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
  }

  // The window's pixel at (x, y), with each channel widened back to 8 bits.
  Rgb WindowPixel(int x, int y) {
    XImage* image = XGetImage(dpy_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const auto channel = [&](unsigned long mask) {
      const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
      const unsigned long top = mask >> std::countr_zero(mask);
      return static_cast<uint8_t>(value * 255 / top);
    };
    const Rgb rgb{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
    XDestroyImage(image);
    return rgb;
  }

  // Whether two colours agree to the precision of the server's channels.
  static bool Close(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
  int Tolerance() const { return DefaultDepth(dpy_, DefaultScreen(dpy_)) >= 24 ? 0 : 8; }

  // Flushes the display and waits until the server has carried out its requests: the test's
  // reads come over another connection, which the server may serve first.
  Rect FlushAndWait(X11Display& display) {
    const Rect sent = display.Flush();
    XSync(static_cast<::Display*>(target_->Native().connection), False);
    return sent;
  }

  // Paints the window white from the test's side, behind the display's back.
  void PaintWhite() {
    const GC gc = XCreateGC(dpy_, window_, 0, nullptr);
    XSetForeground(dpy_, gc, WhitePixel(dpy_, DefaultScreen(dpy_)));
    XFillRectangle(dpy_, window_, gc, 0, 0, kWidth, kHeight);
    XFreeGC(dpy_, gc);
    XSync(dpy_, False);
  }

  ::Display* dpy_ = nullptr;
  Window window_ = 0;
  std::unique_ptr<X11Window> target_;
};

TEST_F(X11DisplayTest, UsesSharedMemoryExactlyWhenTheServerOffersIt) {
  X11Display display(target_->Native(), kWidth, kHeight);
  ASSERT_TRUE(display.Ready()) << display.Problem();
  const char* expected = std::getenv("LUMIO_EXPECT_SHM");
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(display.UsesSharedMemory(), std::string(expected) == "1");
}

TEST_F(X11DisplayTest, SendsOnlyTheChangedRectangle) {
  X11Display display(target_->Native(), kWidth, kHeight);
  ASSERT_TRUE(display.Ready()) << display.Problem();
  // The first flush sends the whole (black) window.
  const Rect first = FlushAndWait(display);
  EXPECT_EQ(first.right - first.left, kWidth);
  EXPECT_EQ(first.bottom - first.top, kHeight);
  EXPECT_TRUE(Close(WindowPixel(150, 80), {0, 0, 0}, 0));

  PaintWhite();
  const auto picture = PatternImage(20, 10);
  display.DrawPicture(5, 7, picture.data());
  const Rect sent = FlushAndWait(display);
  EXPECT_EQ(sent.left, 5);
  EXPECT_EQ(sent.top, 7);
  EXPECT_EQ(sent.right, 25);
  EXPECT_EQ(sent.bottom, 17);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      ASSERT_TRUE(Close(WindowPixel(5 + x, 7 + y), ColourAt(x, y), Tolerance())) << x << "," << y;
    }
  }
  // Outside the rectangle the window keeps what the test painted.
  for (const auto& [x, y] : {std::pair{4, 7}, {25, 7}, {5, 6}, {5, 17}, {150, 80}}) {
    EXPECT_TRUE(Close(WindowPixel(x, y), {255, 255, 255}, 0)) << x << "," << y;
  }
  EXPECT_EQ(FlushAndWait(display).right, 0);  // nothing changed since
}

// A picture reaching past the window's edges is sent only inside the window: taller than the
// window (as a 300 x 900 picture on a 640 x 480 screen), past the right edge, above and left
// of the origin, and wholly below the window.
TEST_F(X11DisplayTest, TheChangedRectangleStaysInsideTheWindow) {
  struct Case {
    int x, y, width, height;
    Rect expected;
  };
  const Case cases[] = {
      {60, 10, 30, 3 * kHeight, {60, 10, 90, kHeight}},
      {60, -20, 30, 3 * kHeight, {60, 0, 90, kHeight}},
      {kWidth - 10, 40, 50, 20, {kWidth - 10, 40, kWidth, 60}},
      {-5, -8, 20, 20, {0, 0, 15, 12}},
      {10, kHeight, 20, 20, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    X11Display display(target_->Native(), kWidth, kHeight);
    ASSERT_TRUE(display.Ready()) << display.Problem();
    FlushAndWait(display);
    PaintWhite();
    const auto picture = PatternImage(c.width, c.height);
    display.DrawPicture(c.x, c.y, picture.data());
    const Rect sent = FlushAndWait(display);
    EXPECT_EQ(sent.left, c.expected.left);
    EXPECT_EQ(sent.top, c.expected.top);
    EXPECT_EQ(sent.right, c.expected.right);
    EXPECT_EQ(sent.bottom, c.expected.bottom);
    if (c.expected.right == 0) continue;
    // The last row and column inside the window show the picture's pixels there.
    const int right = c.expected.right - 1;
    const int bottom = c.expected.bottom - 1;
    EXPECT_TRUE(Close(WindowPixel(right, bottom), ColourAt(right - c.x, bottom - c.y),
                      Tolerance()));
  }
}

TEST_F(X11DisplayTest, ExposedPartsAreSentAgainFromTheFramebuffer) {
  X11Display display(target_->Native(), kWidth, kHeight);
  const auto picture = PatternImage(30, 30);
  display.DrawPicture(0, 0, picture.data());
  FlushAndWait(display);
  PaintWhite();
  display.Invalidate({10, 10, 20, 20});
  FlushAndWait(display);
  EXPECT_TRUE(Close(WindowPixel(15, 15), ColourAt(15, 15), Tolerance()));
  EXPECT_TRUE(Close(WindowPixel(25, 25), {255, 255, 255}, 0));
}

TEST_F(X11DisplayTest, AClientMessageToAWindowDrawnForItsOwnerIsNoCloseRequest) {
  X11Display display(target_->Native(), kWidth, kHeight);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window_;
  message.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = 0;
  XSendEvent(dpy_, window_, False, StructureNotifyMask, &message);
  XResizeWindow(dpy_, window_, 150, 70);  // a resize after it shows the message was read
  XSync(dpy_, False);
  std::vector<WindowEvent> events;
  bool resized = false;
  for (int i = 0; i < 100 && !resized; ++i) {
    target_->TakeEvents(events);
    for (const WindowEvent& e : events) resized = resized || e.kind == WindowEvent::Kind::Resized;
    if (!resized) usleep(10000);
  }
  ASSERT_TRUE(resized);
  for (const WindowEvent& e : events) EXPECT_NE(e.kind, WindowEvent::Kind::CloseRequested);
}

TEST_F(X11DisplayTest, FollowsTheWindowsSizeAndNoticesItsEnd) {
  X11Display display(target_->Native(), kWidth, kHeight);
  XResizeWindow(dpy_, window_, 120, 60);
  XSync(dpy_, False);
  std::vector<WindowEvent> events;
  WindowEvent resized{WindowEvent::Kind::Gone};
  for (int i = 0; i < 100 && resized.kind != WindowEvent::Kind::Resized; ++i) {
    events.clear();
    target_->TakeEvents(events);
    for (const WindowEvent& e : events) {
      if (e.kind == WindowEvent::Kind::Resized) resized = e;
    }
    usleep(10000);
  }
  ASSERT_EQ(resized.kind, WindowEvent::Kind::Resized);
  EXPECT_EQ(resized.width, 120);
  EXPECT_EQ(resized.height, 60);
  display.Resize(120, 60);
  const Rect all = FlushAndWait(display);
  EXPECT_EQ(all.right, 120);
  EXPECT_EQ(all.bottom, 60);

  // Destroyed by its owner: the next flush fails quietly and the window reports its end.
  XDestroyWindow(dpy_, window_);
  XSync(dpy_, False);
  display.DrawIcon(0, 0);
  FlushAndWait(display);
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    events.clear();
    target_->TakeEvents(events);
    for (const WindowEvent& e : events) gone = gone || e.kind == WindowEvent::Kind::Gone;
    if (!gone) usleep(10000);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace lumio::test
