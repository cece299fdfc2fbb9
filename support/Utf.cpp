#include "Utf.h"

#include <cstdint>

namespace {

// The code point of the well-formed sequence that starts at text[i], and its length; 0 when
// the byte there does not start one.
std::size_t DecodeAt(std::string_view text, std::size_t i, char32_t& decoded) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        decoded = b0;
        return 1;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + extra >= text.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    decoded = cp;
    return extra + 1;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A byte that is not part of a well-formed sequence, kept in a path as a lone low surrogate.
constexpr char32_t EscapedByteBase = 0xDC00;

// UTF-8 from UTF-16; a lone surrogate becomes U+FFFD, or its byte again where the surrogate
// is an escaped byte of a path and bytesBack is set.
std::string FromUtf16(std::u16string_view text, bool bytesBack) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (bytesBack && cp >= EscapedByteBase + 0x80 && cp <= EscapedByteBase + 0xFF) {
                out.push_back(static_cast<char>(cp - EscapedByteBase));
                continue;
            }
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// UTF-16 from UTF-8; a byte that starts no well-formed sequence becomes U+FFFD, or the lone
// surrogate that keeps it where escapeBytes is set.
std::u16string ToUtf16(std::string_view text, bool escapeBytes) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeAt(text, i, cp);
        if (length == 0) {
            cp = escapeBytes ? EscapedByteBase + static_cast<unsigned char>(text[i]) : 0xFFFD;
            out.push_back(static_cast<char16_t>(cp));
            ++i;
        } else {
            AppendUtf16(out, cp);
            i += length;
        }
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) { return ToUtf16(text, false); }

std::string Utf16ToUtf8(std::u16string_view text) { return FromUtf16(text, false); }

bool IsValidUtf8(std::string_view text) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Runs of ASCII, nearly all of an NC program, a byte at a time without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = DecodeAt(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::u16string PathFromBytes(std::string_view bytes) { return ToUtf16(bytes, true); }

std::string PathToBytes(std::u16string_view path) { return FromUtf16(path, true); }
