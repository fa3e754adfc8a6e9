// Ending the show by moving the mouse, in every front end: small movements are ignored, one that
// takes the pointer more than about ten pixels from where it was first seen ends the show.
#pragma once

namespace lumio {

class PointerAnchor {
 public:
  // Movement up to this squared distance from the first position is jitter.
  static constexpr long long kJitterSquared = 100;

  // The first position seen becomes the anchor; every later one is measured from it.
  // True when the squared distance from the anchor is above 100.
  bool MovedTooFar(int x, int y);

 private:
  bool set_ = false;
  int x_ = 0, y_ = 0;
};

}  // namespace lumio
