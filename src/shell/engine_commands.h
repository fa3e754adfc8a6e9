// What the user's input asks of the engine. Every front end turns its keys and buttons into
// these commands and hands them to OnSaverCommand; every key and button ends the saver unless
// the show is steered.
#pragma once

#include <cstdint>

namespace lumio {

enum class EngineCommand {
  Next,      // show the prepared picture now instead of at the end of the interval
  Previous,  // the picture displayed before the one on screen
  Pause,     // hold the picture on screen, or let the show go on again
  End,       // end the saver
};

// The keys a steered show answers, as each front end names its own key codes.
enum class SteeringKey {
  Next,      // Right arrow, Space
  Previous,  // Left arrow
  Pause,     // P
  Other,
};

// The command of a key. Every key ends the saver unless the show is steered ("keys" 1).
inline EngineCommand CommandOfKey(SteeringKey key, bool steering) {
  if (!steering) return EngineCommand::End;
  switch (key) {
    case SteeringKey::Next: return EngineCommand::Next;
    case SteeringKey::Previous: return EngineCommand::Previous;
    case SteeringKey::Pause: return EngineCommand::Pause;
    case SteeringKey::Other: break;
  }
  return EngineCommand::End;
}

// The command of a mouse button (a click that is not left alone by the front end).
inline EngineCommand CommandOfButton() { return EngineCommand::End; }

}  // namespace lumio
