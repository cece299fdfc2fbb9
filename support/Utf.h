#pragma once
// UTF-8 <-> UTF-16 for the edges of the program (command line, file names, test output).
// Ill-formed input becomes U+FFFD; these are not the code-page conversions of NC files.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
