// The edge between the system's UTF-8 texts and the wide (UTF-16) Win32 calls.
#pragma once

#include <string>
#include <string_view>

namespace lumio {

// The UTF-16 form of a UTF-8 text. Bytes that are not UTF-8 (a name read from inside a file,
// such as a Director library's) are read in the system's ANSI code page, as the ANSI calls did.
std::wstring WideFromUtf8(std::string_view text);

// The UTF-8 form of wide text (a lone surrogate of a file name keeps its three-byte form).
std::string Utf8FromWide(std::wstring_view text);

}  // namespace lumio
