// The window the show draws into, on its connection to the X server: one that XScreenSaver
// (or the caller) names, the root window, or one of its own. Events come back as plain
// records, so the front end handles them without Xlib.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumio {

enum class WindowTarget {
  OwnWindow,      // a window of its own, ended by the user's input
  OwnFullScreen,  // the same, covering the screen, the pointer hidden
  Root,           // the root window
  ById,           // a window made by another program (XScreenSaver's, a test's)
};

struct WindowEvent {
  enum class Kind {
    Resized,        // width x height is the new size
    Exposed,        // (x, y, width, height) must be drawn again
    KeyOrButton,    // a key (keysym in key) or a mouse button (key 0) was pressed (own windows
                    // only)
    PointerMoved,   // the pointer is at (x, y) on the screen (own windows only)
    CloseRequested, // the window manager asked the window to close
    Gone,           // the window was destroyed or can no longer be drawn into
  };
  Kind kind;
  int x = 0, y = 0, width = 0, height = 0;
  unsigned long key = 0;
};

// The Xlib objects the display draws with, as opaque values.
struct NativeWindow {
  void* connection = nullptr;  // Display*
  unsigned long window = 0;    // Window
  void* visual = nullptr;      // Visual*
  int depth = 0;
};

class X11Window {
 public:
  // Connects to $DISPLAY and takes or creates the window. Null, with the reason in error, when
  // the server cannot be reached, the window does not exist or its visual is not true colour.
  static std::unique_ptr<X11Window> Open(WindowTarget target, unsigned long windowId,
                                         std::string& error);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // The connection's file descriptor, readable when the server has sent something.
  int ConnectionFd() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool OwnsWindow() const { return owned_; }
  NativeWindow Native() const;

  // Appends the events that have arrived, without waiting.
  void TakeEvents(std::vector<WindowEvent>& events);
  // Whether events were read from the connection but not yet taken (a poll would miss them).
  bool HasQueuedEvents();
  // The pointer's position on the screen; false when it is on another screen.
  bool PointerPosition(int& x, int& y);

 private:
  X11Window() = default;
  bool Adopt(unsigned long window, std::string& error);
  bool Create(bool fullScreen, std::string& error);

  void* connection_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  int depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool owned_ = false;
  unsigned long deleteAtom_ = 0;
  unsigned long blankCursor_ = 0;
};

}  // namespace lumio
