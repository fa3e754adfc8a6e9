// A plain window for the end-to-end run of lumio-x11 -window-id: white, of the given size and
// place, its id in hexadecimal on standard output; it stays until the process is ended.
//   x11_test_window WIDTH HEIGHT X Y
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: x11_test_window WIDTH HEIGHT X Y\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return 1;
  const int screen = DefaultScreen(dpy);
  const Window window = XCreateSimpleWindow(
      dpy, RootWindow(dpy, screen), std::atoi(argv[3]), std::atoi(argv[4]),
      static_cast<unsigned>(std::atoi(argv[1])), static_cast<unsigned>(std::atoi(argv[2])), 0, 0,
      WhitePixel(dpy, screen));
  XMapWindow(dpy, window);
  XSync(dpy, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(dpy, &event);
  }
}
