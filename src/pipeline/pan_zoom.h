// Pan and zoom: over a picture's interval the view moves and zooms slowly from a start view to
// an end view, both chosen per picture from a seed. A view is a rectangle of the picture with
// the aspect of the area it is shown in (the size the zoom selection gave), between
// kPanZoomSmallView and kPanZoomLargeView thousandths of the largest such rectangle (the
// centred one) and inside that, so it never reaches past the picture's edges and travels a few
// per cent of the picture at most. ResampleView (pan_zoom_resample.h) draws a view.
//
// Feed it the picture as prepared for the area (the scaled picture), so every frame enlarges
// by only a few per cent and bilinear sampling stays sharp.
#pragma once

#include <cstdint>

#include "pipeline/pan_zoom_resample.h"

namespace lumio {

inline constexpr int kPanZoomLargeView = 970;  // thousandths of the largest view
inline constexpr int kPanZoomSmallView = 900;

struct PanZoomPlan {
  SourceView start, end;
};

// The start and end views for a width x height picture shown in areaWidth x areaHeight. The
// seed picks whether the view zooms in or out and where each view lies (the same seed, the
// same plan). Every size is taken as at least 1; sizes up to 2^30 are exact.
PanZoomPlan PlanPanZoom(int width, int height, int areaWidth, int areaHeight, uint32_t seed);

// The view elapsedMs into an interval of durationMs: each edge moves linearly from the start
// view's to the end view's, so every view lies inside both's bounds and hence inside the
// picture. Before the start (or for a duration of 0 or less) the start view, after the end the
// end view.
SourceView PanZoomViewAt(const PanZoomPlan& plan, int64_t elapsedMs, int64_t durationMs);

}  // namespace lumio
