// What the user's input asks of the engine. Every front end turns its keys and buttons into
// these commands and hands them to OnSaverCommand; today every key and button ends the saver.
#pragma once

#include <cstdint>

namespace lumio {

enum class EngineCommand {
  Next,      // show the prepared picture now instead of at the end of the interval
  Previous,  // the picture before: needs a kept list of shown walk entries, which there is not yet
  Pause,     // hold the picture on screen, or let the show go on again
  End,       // end the saver
};

// The command of a key: keyCode is the front end's own code (a Windows virtual key, an X11
// keysym). Every key ends the saver.
inline EngineCommand CommandOfKey(uint32_t /*keyCode*/) { return EngineCommand::End; }

// The command of a mouse button (a click that is not left alone by the front end).
inline EngineCommand CommandOfButton() { return EngineCommand::End; }

}  // namespace lumio
