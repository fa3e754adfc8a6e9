/*
 * Xinerama is asked first and RandR only when that list comes back empty, with every reported
 * origin and size turned into a Rect whose right and bottom edges lie just past the last pixel. A
 * helper whose extension cannot answer returns an empty list, so falling back needs no separate
 * error path.
 */
#include "platform/x11/x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace lumio {
namespace {

std::vector<Rect> XineramaMonitors(::Display* dpy) {
  std::vector<Rect> monitors;
  int eventBase = 0, errorBase = 0;
  if (!XineramaQueryExtension(dpy, &eventBase, &errorBase) || !XineramaIsActive(dpy)) {
    return monitors;
  }
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(dpy, &count);
  for (int i = 0; screens != nullptr && i < count; ++i) {
    const XineramaScreenInfo& s = screens[i];
    monitors.push_back(Rect{s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height});
  }
  if (screens != nullptr) XFree(screens);
  return monitors;
}

std::vector<Rect> RandrMonitors(::Display* dpy, unsigned long window) {
  std::vector<Rect> monitors;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // XRRGetMonitors belongs to RandR 1.5, so a server that speaks 1.4 is turned away before the
  // request is made.
  if (!XRRQueryExtension(dpy, &eventBase, &errorBase) || !XRRQueryVersion(dpy, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5)) {
    return monitors;
  }
  int count = 0;
  XRRMonitorInfo* infos = XRRGetMonitors(dpy, window, True, &count);
  for (int i = 0; infos != nullptr && i < count; ++i) {
    const XRRMonitorInfo& m = infos[i];
    const Rect area{m.x, m.y, m.x + m.width, m.y + m.height};
    if (m.primary) {
      // Monitors reported as A, P, B with P the primary come out as P, A, B; the others keep their
      // order.
      monitors.insert(monitors.begin(), area);
    } else {
      monitors.push_back(area);
    }
  }
  if (infos != nullptr) XRRFreeMonitors(infos);
  return monitors;
}

}  // namespace

std::vector<Rect> ListX11Monitors(const NativeWindow& window) {
  auto* dpy = static_cast<::Display*>(window.connection);
  if (dpy == nullptr) return {};
  std::vector<Rect> monitors = XineramaMonitors(dpy);
  if (monitors.empty()) monitors = RandrMonitors(dpy, DefaultRootWindow(dpy));
  return monitors;
}

}  // namespace lumio
