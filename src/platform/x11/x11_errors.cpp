#include "platform/x11/x11_errors.h"

#include <X11/Xlib.h>


namespace lumio {
namespace {

// Xlib calls the handler on the thread that reads the connection, which is the show's only one.
unsigned long errorCount = 0;
unsigned long lostWindow = 0;  // the last window named by a BadWindow or BadDrawable error

int OnXError(::Display*, XErrorEvent* error) {
  ++errorCount;
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    lostWindow = error->resourceid;
  }
  return 0;
}

}  // namespace

void RecordXErrors() { XSetErrorHandler(OnXError); }

unsigned long XErrorCount() { return errorCount; }

bool XWindowLost(unsigned long window) { return window != 0 && lostWindow == window; }

}  // namespace lumio
