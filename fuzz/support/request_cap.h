// The largest slot request of the targets that decode pictures of any declared size. Under
// AddressSanitizer a picture of hundreds of megabytes costs about a second a run to allocate
// and clear and adds no paths; the sizes up to the real cap have their own replay in a Release
// build (tests/fixtures/large).
#pragma once

#include <cstdint>

namespace lumio::fuzz {

inline constexpr uint64_t kFuzzRequestCap = 4ull << 20;

}  // namespace lumio::fuzz
