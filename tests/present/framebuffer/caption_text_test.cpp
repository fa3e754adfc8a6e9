#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framebuffer/caption_font.h"

namespace lumio::test {
namespace {

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t pos = 0; pos < text.size();) out.push_back(NextCodePoint(text, pos));
  return out;
}

TEST(CaptionText, Utf8SequencesAndStrayBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"A\\b", {U'A', U'\\', U'b'}},
      {"caf\xC3\xA9", {U'c', U'a', U'f', U'\u00E9'}},
      {"\xE2\x82\xAC", {U'\u20AC'}},
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
      // Latin-1 bytes as Windows would pass them: each stands for itself.
      {"caf\xE9", {U'c', U'a', U'f', U'\u00E9'}},
      {"\xE9t\xE9", {U'\u00E9', U't', U'\u00E9'}},
      // A sequence cut short at the end, and a lead byte without continuation bytes.
      {"\xE2\x82", {U'\u00E2', U'\u0082'}},
      {"\xC3(", {U'\u00C3', U'('}},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePoints(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace lumio::test
