// Captions in any script: characters the caption font lacks come from the fonts fontconfig
// offers (the setup installs a CJK font and a symbol font with emoji), in the caption font's
// box; text the caption font has is drawn exactly as without any fallback.
#include "platform/framebuffer/caption_font.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace lumio::test {
namespace {

using Ink = std::vector<std::tuple<int, int, uint8_t>>;

Ink InkOf(CaptionFont& font, std::string_view text) {
  Ink ink;
  font.Render(text, [&](int x, int y, uint8_t coverage) { ink.emplace_back(x, y, coverage); });
  return ink;
}

TEST(CaptionFont, TextTheCaptionFontHoldsIsDrawnAsWithoutFallback) {
  CaptionFont withFallback(kDefaultCaptionFont, kDefaultCaptionPixels);
  CaptionFont alone(kDefaultCaptionFont, kDefaultCaptionPixels, false);
  ASSERT_TRUE(withFallback.Loaded());
  const std::string text = "Z:\\pics\\Cr\xC3\xA8me \xCE\xA9 \xD0\x96 (Jpeg) 3/10";
  EXPECT_EQ(InkOf(withFallback, text), InkOf(alone, text));
  EXPECT_EQ(withFallback.Measure(text).width, alone.Measure(text).width);
}

TEST(CaptionFont, EveryScriptGetsRealGlyphsInTheCaptionBox) {
  CaptionFont font(kDefaultCaptionFont, kDefaultCaptionPixels);
  CaptionFont alone(kDefaultCaptionFont, kDefaultCaptionPixels, false);
  ASSERT_TRUE(font.Loaded());
  const TextSize box = font.Measure("A");
  // U+10FFFF is in no font: what a character without a glyph looks like.
  const Ink missing = InkOf(font, "\xF4\x8F\xBF\xBF");
  const std::pair<const char*, bool> samples[] = {
      {"\xE6\x97\xA5", true},          // 日, from the CJK font
      {"\xF0\x9F\x8C\x8D", true},      // 🌍, from the symbol font
      {"\xF0\x9F\x98\x80", false},     // 😀, which the caption font has
      {"\xCE\xA9", false},             // Ω, Greek in the caption font itself
      {"\xD0\x96", false},             // Ж, Cyrillic
      {"\xC3\xA9", false},             // é
  };
  for (const auto& [sample, fromFallback] : samples) {
    const Ink ink = InkOf(font, sample);
    EXPECT_FALSE(ink.empty()) << sample;
    EXPECT_NE(ink, missing) << sample;
    EXPECT_EQ(ink != InkOf(alone, sample), fromFallback) << sample;
    const TextSize size = font.Measure(sample);
    EXPECT_GT(size.width, 0) << sample;
    EXPECT_EQ(size.height, box.height) << sample;
    // On the caption font's baseline, inside its line.
    for (const auto& [x, y, coverage] : ink) {
      EXPECT_GE(y, 0) << sample;
      EXPECT_LT(y, box.height) << sample;
    }
  }
}

}  // namespace
}  // namespace lumio::test
