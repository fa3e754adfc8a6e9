// UTF-8 inside, UTF-16 at the Windows edge: code points with their stray-byte rule, the
// conversions both ways (lone surrogates of file names kept), and the path-text length and cut
// in the units the system counts.
#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio {
namespace {

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t pos = 0; pos < text.size();) out.push_back(NextCodePoint(text, pos));
  return out;
}

TEST(UnicodeText, Utf8SequencesAndStrayBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"A\\b", {U'A', U'\\', U'b'}},
      {"caf\xC3\xA9", {U'c', U'a', U'f', U'\u00E9'}},
      {"\xE2\x82\xAC", {U'\u20AC'}},
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
      // Latin-1 bytes: each stands for itself.
      {"caf\xE9", {U'c', U'a', U'f', U'\u00E9'}},
      {"\xE9t\xE9", {U'\u00E9', U't', U'\u00E9'}},
      // A sequence cut short at the end, and a lead byte without continuation bytes.
      {"\xE2\x82", {U'\u00E2', U'\u0082'}},
      {"\xC3(", {U'\u00C3', U'('}},
      // Overlong forms and code points above U+10FFFF are no sequences.
      {"\xE0\x80\xAF", {U'\u00E0', U'\u0080', U'\u00AF'}},
      {"\xF4\x90\x80\x80", {U'\u00F4', U'\u0090', U'\u0080', U'\u0080'}},
      // A lone surrogate's three-byte form decodes (file names may hold one).
      {"\xED\xA0\x80", {char32_t{0xD800}}},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePoints(c.text), c.expected) << c.text;
}

TEST(UnicodeText, NamesInEveryScriptConvertBothWaysUnchanged) {
  const std::u16string names[] = {
      u"C:\\写真\\日本語の名前.jpg", u"Ελληνικά.bmp",       u"Кириллица.gif",
      u"emoji \U0001F600\U0001F30D.jpg", u"Crème brûlée à l'été.jpg",
      // Lone surrogates, which NTFS allows in names.
      std::u16string(u"a") + char16_t{0xD83D} + u"b", std::u16string(1, char16_t{0xDE00}),
      std::u16string{char16_t{0xDC00}, char16_t{0xD800}},  // low before high: two lone units
  };
  for (const std::u16string& name : names) {
    const std::string utf8 = Utf8FromUtf16(name);
    EXPECT_EQ(Utf16FromUtf8(utf8), name);
  }
  EXPECT_EQ(Utf8FromUtf16(u"\u00E9\u65E5\U0001F600"), "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t{0xD800})), "\xED\xA0\x80");
}

TEST(UnicodeText, BytesThatAreNotUtf8GoToTheLegacyReaderAsRuns) {
  std::vector<std::string> runs;
  const auto legacy = [&](std::string_view bytes, std::u16string& out) {
    runs.emplace_back(bytes);
    out += u"?";
  };
  // "表" in code page 932 (its trail byte is ASCII "\\") and "b", then UTF-8 "é", then two
  // more stray bytes.
  EXPECT_EQ(Utf16FromUtf8("a\x95\x5C" "b\xC3\xA9\x83\x83", legacy), u"a?\u00E9?");
  EXPECT_EQ(runs, (std::vector<std::string>{"\x95\x5C" "b", "\x83\x83"}));
  // The default reader takes each byte as Latin-1.
  EXPECT_EQ(Utf16FromUtf8("caf\xE9"), u"caf\u00E9");
}

TEST(UnicodeText, PathTextLengthAndCutCountUtf16Units) {
  EXPECT_EQ(Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf16Length("\xE6\x97\xA5\xE6\x9C\xAC"), 2u);  // 日本: six bytes, two units
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);          // one emoji, a surrogate pair
  struct Case {
    std::string text;
    size_t units;
    std::string kept;
  };
  const Case cases[] = {
      {"abcdef", 4, "abcd"},
      {"ab", 4, "ab"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", 1, "\xE6\x97\xA5"},
      // A pair that would straddle the end goes whole.
      {"a\xF0\x9F\x98\x80", 2, "a"},
      {"a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    CutToUtf16Length(text, c.units);
    EXPECT_EQ(text, c.kept) << c.text << " to " << c.units;
  }
}

}  // namespace
}  // namespace lumio
