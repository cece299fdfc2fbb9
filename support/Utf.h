#pragma once
// UTF-8 <-> UTF-16 for the edges of the program (command line, file names, test output).
// Ill-formed input becomes U+FFFD; these are not the code-page conversions of NC files.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// File names on Linux are bytes, not necessarily UTF-8. A name read as UTF-8 keeps each byte
// that is not part of a well-formed sequence as the lone surrogate U+DC80 + (byte - 0x80), so
// that it comes back unchanged, byte for byte, when the path is handed to the system. Shown to
// a person through Utf16ToUtf8, such a byte reads as U+FFFD.
std::u16string PathFromBytes(std::string_view bytes);
std::string PathToBytes(std::u16string_view path);
