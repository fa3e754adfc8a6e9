// How texts are kept in an ANSI profile file. The file stays in the system's code page, which
// older versions wrote and other tools read; a text the code page cannot hold (a path in
// another script) is kept as "utf8:" and its UTF-8 bytes, those outside ASCII and "%" written
// as "%XX", so it reads back unchanged whatever the code page.
#pragma once

#include <string>
#include <string_view>

namespace lumio {

inline constexpr std::string_view kUtf8Mark = "utf8:";

// The wide text to write for a UTF-8 value: the value itself when the ANSI code page holds it
// and it does not start with the mark, else its marked form.
std::wstring ProfileFormOf(std::string_view value);

// The UTF-8 value of a text read from the file: a marked form decoded, any other text as it is.
std::string ValueOfProfileForm(std::wstring_view stored);

// The marked form of a UTF-8 text, and back (an "%" not followed by two hex digits stays).
std::string MarkedUtf8(std::string_view value);
std::string UnmarkUtf8(std::string_view marked);

}  // namespace lumio
