// Texts inside the system are UTF-8. The Windows layer converts them to and from UTF-16 at the
// system's edge; the caption fonts walk their code points. A file name may hold a lone
// surrogate, so such a unit travels as its three-byte form (as in WTF-8) and comes back as it
// was.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumio {

// The code point of the UTF-8 sequence at text[pos], advancing pos past it; nullopt (pos moved
// one byte) when no complete, shortest-form sequence starts there. Lone surrogates decode.
std::optional<char32_t> DecodeUtf8At(std::string_view text, size_t& pos);

// The code point at text[pos], advancing pos past it; a byte that does not start a sequence
// stands for the Latin-1 character of its value.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// Appends the UTF-16 form of bytes that are not UTF-8.
using LegacyBytesToUtf16 = std::function<void(std::string_view bytes, std::u16string& out)>;

// One Latin-1 character per byte.
void Latin1ToUtf16(std::string_view bytes, std::u16string& out);

// The UTF-16 form of text. Each run of bytes that is not UTF-8 goes to legacy, with the ASCII
// bytes that follow it up to the next multi-byte sequence (they may be trail bytes).
std::u16string Utf16FromUtf8(std::string_view text,
                             const LegacyBytesToUtf16& legacy = Latin1ToUtf16);

// The UTF-8 form of UTF-16 text; lone surrogates keep their three-byte form.
std::string Utf8FromUtf16(std::u16string_view text);

// How many UTF-16 units text takes: the length the system's 260-character path texts count.
size_t Utf16Length(std::string_view text);

// Cuts text after the most whole characters that take at most units UTF-16 units.
void CutToUtf16Length(std::string& text, size_t units);

}  // namespace lumio
