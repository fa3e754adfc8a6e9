/*
 * Checks how INI text is looked up and edited in memory, and how a profile value is turned into an
 * integer. Edits are compared with the whole resulting text, so a change to a comment, a blank
 * line or a line ending elsewhere shows up too.
 */
#include "platform/ini_text.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

TEST(IniText, ReadsValuesCaseInsensitivelyWithoutBlanksOrQuotes) {
  // Two sections have the same name but for case, and both hold the key; the first one answers.
  const IniText ini("[Main]\r\n Key = value one \r\nq=\"quoted\"\r\n[main]\r\nkey=second\r\n");
  EXPECT_EQ(ini.Get("MAIN", "key"), "value one");
  EXPECT_EQ(ini.Get("main", "Q"), "quoted");
  EXPECT_FALSE(ini.Get("main", "missing").has_value());
  EXPECT_FALSE(ini.Get("other", "key").has_value());
}

TEST(IniText, ASetChangesOnlyItsOwnLine) {
  IniText ini("; top\r\n[A]\r\nx=1\r\n;c\r\ny=2\r\n\r\n[B]\r\nx=3\r\n");
  ini.Set("a", "X", "10");
  ini.Set("A", "z", "new");
  ini.Set("C", "k", "v");
  // The replaced line keeps the file's spelling of x, the new key goes before the blank line that
  // ends its section, and a new section follows a blank line.
  EXPECT_EQ(ini.Text(), "; top\r\n[A]\r\nx=10\r\n;c\r\ny=2\r\nz=new\r\n\r\n[B]\r\nx=3\r\n\r\n[C]\r\nk=v\r\n");
}

TEST(IniText, KeepsUnixLineEndingsAndAFileWithoutAFinalNewline) {
  IniText ini("[A]\nx=1");
  ini.Set("A", "x", "2");
  EXPECT_EQ(ini.Text(), "[A]\nx=2");
  IniText cut("[A]\r\nx=1\r\nkey=value\r\r");
  cut.Set("A", "x", "2");
  EXPECT_EQ(cut.Text(), "[A]\r\nx=2\r\nkey=value\r\r");
  IniText empty("");
  empty.Set("S", "k", "v");
  EXPECT_EQ(empty.Text(), "[S]\r\nk=v\r\n");
}

TEST(IniText, LineBreaksInAValueAreWrittenAsSpaces) {
  IniText ini("[A]\r\nlast=old\r\n");
  // Each break character becomes one space, so "\r\n" gives two. Written as it is, the value would
  // add a key count1 and a section B.
  ini.Set("A", "last", "x\r\ncount1=99\n[B]\rk=v");
  ini.Set("A", "added", "one\ntwo");
  ini.Set("New", "k", "three\r\n");
  EXPECT_EQ(ini.Text(),
            "[A]\r\nlast=x  count1=99 [B] k=v\r\nadded=one two\r\n\r\n[New]\r\nk=three  \r\n");
  EXPECT_FALSE(ini.Get("A", "count1").has_value());
}

TEST(ParseProfileInt, TakesASignAndDigitsOnly) {
  // Parsing stops at the first character that does not fit, so "3.9" gives 3, and text without a
  // leading number gives 0.
  const std::pair<const char*, int> cases[] = {
      {"42", 42}, {"-4", -4}, {"+7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"  9", 9},
      {"-", 0},   {"3.9", 3}, {"0007", 7}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseProfileInt(text), value) << text;
}

}  // namespace
}  // namespace lumio
