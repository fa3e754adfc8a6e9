// The names of the codecs that movies are commonly written with, for the reason given when a
// movie is refused for its codec.
#include <array>
#include <utility>

#include "codecs/containers/quicktime.h"

namespace lumio {
namespace {

// Turns a refused codec code into a readable message: its four characters are spelled out, then a
// linear search of this table adds a name if one is listed. The array size must equal the number
// of rows, since a spare element would pair code 0 with a null name.
constexpr std::array<std::pair<uint32_t, const char*>, 22> kCodecNames{{
    {FourCc("avc1"), "H.264"},           {FourCc("avc3"), "H.264"},
    {FourCc("hvc1"), "HEVC"},            {FourCc("hev1"), "HEVC"},
    {FourCc("av01"), "AV1"},             {FourCc("vp09"), "VP9"},
    {FourCc("mp4v"), "MPEG-4 Visual"},   {FourCc("apcn"), "ProRes"},
    {FourCc("apch"), "ProRes"},          {FourCc("apcs"), "ProRes"},
    {FourCc("apco"), "ProRes"},          {FourCc("ap4h"), "ProRes"},
    {FourCc("mjpa"), "Motion JPEG A"},   {FourCc("mjpb"), "Motion JPEG B"},
    {FourCc("SVQ1"), "Sorenson Video"},  {FourCc("SVQ3"), "Sorenson Video 3"},
    {FourCc("cvid"), "Cinepak"},         {FourCc("smc "), "Graphics"},
    {FourCc("rpza"), "Video"},           {FourCc("8BPS"), "Planar RGB"},
    {FourCc("png "), "PNG"},             {FourCc("dvc "), "DV"},
}};

}  // namespace

std::string QuickTimeRefusalReason(uint32_t codec) {
  std::string text = "codec ";
  // The highest byte comes first, so 0x61766331 reads "avc1".
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((codec >> shift) & 0xFF);
    // Bytes from 0x80 up become '?' whether char is signed (negative, below 0x20) or unsigned
    // (above 0x7E).
    text += c >= 0x20 && c < 0x7F ? c : '?';
  }
  // The search does not stop at a match, so each code may be listed only once or the text gets two
  // names.
  for (const auto& [fourCc, name] : kCodecNames) {
    if (fourCc == codec) {
      text += " (";
      text += name;
      text += ')';
    }
  }
  return text + " is not read";
}

}  // namespace lumio
