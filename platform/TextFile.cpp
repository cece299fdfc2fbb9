/*
 * Loads a program's text file into a list of UTF-16 lines and saves such a list in a chosen code
 * page. Loading reads all bytes, takes the encoding from a byte order mark or else from the
 * caller's code page, refuses NUL characters, decodes and then splits into lines. Saving encodes
 * everything before it touches the disk, writes a temporary file beside the target and renames it
 * into place, so a failure on the way leaves the old file as it was. Errors return as a message,
 * with a line number where the content is at fault.
 */
#include "TextFile.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Utf.h"
#include "Utility.h"

namespace {

// --- Messages ---------------------------------------------------------------------

std::u16string SystemErrorText(int error) { return Utf8ToUtf16(std::strerror(error)); }

FileResult Failure(std::u16string message, std::size_t line = 0) { return {false, std::move(message), line}; }

FileResult CannotOpen(std::u16string_view path, int error) {
    return Failure(u"ファイル " + std::u16string(path) + u" は開けません。 " + SystemErrorText(error) + u" ");
}

FileResult CannotCreate(std::u16string_view path, int error) {
    return Failure(u"ファイル \"" + std::u16string(path) + u"\" を作成できません。" + SystemErrorText(error));
}

std::u16string LineNumberText(std::size_t line) { return IntToText(static_cast<std::int32_t>(line), 1); }

FileResult NotATextProgram(std::u16string_view path, std::size_t line) {
    return Failure(u"ファイル " + std::u16string(path) + u" の " + LineNumberText(line) +
                       u" 行目に NUL 文字 (0x00) があります。NC プログラムのテキストファイルではありません。",
                   line);
}

// --- Writing ------------------------------------------------------------------------

ssize_t SystemWrite(int descriptor, const void* data, std::size_t size) { return ::write(descriptor, data, size); }

// The one write function of the process, created on first use. A replacement must behave like
// ::write: return the bytes taken, or a negative value with errno set.
FileWriteFunction& WriteFunction() {
    static FileWriteFunction write = SystemWrite;
    return write;
}

// --- iconv ------------------------------------------------------------------------

class Converter {
public:
    // iconv_open reports an unknown encoding by returning -1, not null, so Ok must be asked before
    // Convert is called.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok()) iconv_close(cd_);
    }
    // A copy would close the same iconv descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in, appending to out. Returns the offset in in where the conversion
    // failed, or in.size() when it did not.
    std::size_t Convert(std::string_view in, std::string& out) {
        // iconv takes a pointer to non-const characters, though it only moves the pointer along
        // and leaves the input as it is.
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char chunk[1 << 16];
        while (inLeft > 0) {
            char* outPtr = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(chunk, sizeof chunk - outLeft);
            // E2BIG only says that the chunk is full: its content is already in out, and the next
            // round goes on with the remaining input. Any other error is a bad or cut-off
            // sequence. The part converted before it stays in out, and LoadTextLines counts the
            // line breaks there to name the line.
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return in.size() - inLeft;
        }
        // Flush any shift state.
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(chunk, sizeof chunk - outLeft);
        return in.size();
    }

private:
    iconv_t cd_;
};

// A code page that writes ASCII as ASCII lets the common all-ASCII program skip iconv.
bool IsAsciiCompatible(const std::string& codePage) {
    // Tested by converting the bytes 1 to 127 and comparing the result. An unknown code page
    // answers false, so callers go on to their own converter, which reports it.
    Converter toUtf8("UTF-8", codePage.c_str());
    if (!toUtf8.Ok()) return false;
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    std::string out;
    return toUtf8.Convert(ascii, out) == ascii.size() && out == ascii;
}

bool IsAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// --- Reading ------------------------------------------------------------------------

bool ReadWholeFile(std::u16string_view path, std::string& bytes, int& error) {
    const std::string name = Utf16ToUtf8(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info {};
    // info starts as zeros, so after a failed fstat it does not look like a directory and errno is
    // the one reported. The error is stored before close can change errno.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return false;
    }
    bytes.clear();
    // The size is only a hint for the reservation. The loop below reads until read returns 0, so a
    // file that has grown or that reports size 0 is still read to its end.
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any byte came; the same read is tried again.
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// Splits text at CR LF, LF and CR; a break at the very end adds no empty line.
void SplitLines(std::u16string_view text, LineBuffer& lines) {
    std::size_t breaks = 0;
    // CR LF counts as two here, so the reservation may be too large but not too small.
    for (char16_t c : text) breaks += (c == u'\n' || c == u'\r');
    lines.Clear();
    lines.Reserve(text.size(), breaks + 1);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c != u'\n' && c != u'\r') {
            ++i;
            continue;
        }
        lines.Append(text.substr(start, i - start));
        // CR LF is passed over as one break. "A\r\nB\n\nC" gives A, B, an empty line and C.
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    // Text after the last break is a line of its own, so "A\r\nB" and "A\r\nB\r\n" both give two
    // lines. An empty text gives none.
    if (start < text.size()) lines.Append(text.substr(start));
}

// The 1-based line of the character at offset in a decoded text, or of the byte at offset in
// a text whose code page writes CR and LF as single bytes of their own.
template <typename Char>
std::size_t LineOfOffset(std::basic_string_view<Char> text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == Char('\n')) ++line;
        else if (text[i] == Char('\r') && !(i + 1 < text.size() && text[i + 1] == Char('\n'))) ++line;
    }
    return line;
}

void AppendUtf16(std::u16string& out, std::string_view bytes, bool bigEndian) {
    out.reserve(out.size() + bytes.size() / 2);
    // A last odd byte is left out; the caller has to check for it. The bytes 00 41 give "A" when
    // bigEndian is true, 41 00 when it is false.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0));
    }
}

}  // namespace

bool IsKnownCodePage(const std::string& codePage) {
    // Both directions are tried, since loading decodes from the code page and saving encodes to
    // it.
    Converter in("UTF-16LE", codePage.c_str());
    Converter out(codePage.c_str(), "UTF-16LE");
    return in.Ok() && out.Ok();
}

FileResult LoadTextLines(std::u16string_view path, const std::string& codePage, LineBuffer& lines) {
    // Cleared before anything can fail, and filled only once the whole text has decoded: after a
    // failure the caller finds the list empty.
    lines.Clear();
    std::string bytes;
    int error = 0;
    if (!ReadWholeFile(path, bytes, error)) return CannotOpen(path, error);

    std::u16string text;
    std::string_view body = bytes;
    std::u16string encodingName;
    // Reads text and encodingName by reference when it is called, so each branch sets the name and
    // appends what it could decode first. The line returned is the one on which the next character
    // would have stood.
    auto undecodable = [&](std::size_t decodedSoFar) {
        const std::size_t line = LineOfOffset(std::u16string_view(text), decodedSoFar);
        return Failure(u"ファイル " + std::u16string(path) + u" の " + LineNumberText(line) + u" 行目は " + encodingName +
                           u" として読めません。",
                       line);
    };

    // A NUL is looked for before anything is decoded where a NUL byte can only be the NUL
    // character, so that a binary file is reported as such rather than as text that does not
    // decode; in UTF-16 and other code pages, once decoded.
    const bool utf8Mark = body.starts_with("\xEF\xBB\xBF");
    const bool utf16Mark = body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF");
    if (utf8Mark || (!utf16Mark && IsAsciiCompatible(codePage))) {
        const std::string_view encoded = utf8Mark ? body.substr(3) : body;
        const std::size_t nul = encoded.find('\0');
        // The offset is counted without the mark, which holds no line break, so the line number is
        // the same as in the file.
        if (nul != std::string_view::npos) return NotATextProgram(path, LineOfOffset(encoded, nul));
    }
    auto nulInText = [&]() {
        const std::size_t nul = text.find(u'\0');
        // 0 can stand for "no NUL" because LineOfOffset starts at 1.
        return nul == std::u16string::npos ? 0 : LineOfOffset(std::u16string_view(text), nul);
    };

    if (utf8Mark) {
        body.remove_prefix(3);
        encodingName = u"UTF-8";
        Converter decoder("UTF-16LE", "UTF-8");
        std::string utf16;
        const std::size_t stop = decoder.Convert(body, utf16);
        // Appended before the failure is tested, because undecodable finds the line from the
        // decoded part. The converter was asked for UTF-16LE, hence false for bigEndian.
        AppendUtf16(text, utf16, false);
        if (stop != body.size()) return undecodable(text.size());
    } else if (utf16Mark) {
        const bool bigEndian = body[0] == '\xFE';
        body.remove_prefix(2);
        encodingName = bigEndian ? u"UTF-16BE" : u"UTF-16LE";
        AppendUtf16(text, body, bigEndian);
        if (const std::size_t line = nulInText(); line != 0) return NotATextProgram(path, line);
        // Two bytes a character: an odd count is a file cut short, as a broken transfer leaves it.
        if (body.size() % 2 != 0) {
            FileResult cut = undecodable(text.size());
            cut.Message += u"ファイルの終わりで 1 バイト欠けています。";
            return cut;
        }
    } else if (IsAscii(body) && IsAsciiCompatible(codePage)) {
        // Each byte below 0x80 is its own UTF-16 unit, so widening is enough. NUL was already
        // looked for above, as this branch needs the same ASCII compatible code page.
        text.assign(body.begin(), body.end());
    } else {
        encodingName = Utf8ToUtf16(codePage);
        Converter decoder("UTF-16LE", codePage.c_str());
        if (!decoder.Ok()) return Failure(u"文字コード " + encodingName + u" は使えません。");
        std::string utf16;
        const std::size_t stop = decoder.Convert(body, utf16);
        AppendUtf16(text, utf16, false);
        if (stop != body.size()) return undecodable(text.size());
        // Needed for code pages that are not ASCII compatible, which the search in the raw bytes
        // passed over.
        if (const std::size_t line = nulInText(); line != 0) return NotATextProgram(path, line);
    }
    SplitLines(text, lines);
    return {};
}

FileResult SaveTextLines(std::u16string_view path, const LineBuffer& lines, const std::string& codePage) {
    // The whole file in UTF-16 first: one conversion, and a failure names its line.
    std::u16string text;
    std::size_t size = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i) size += lines.Line(i).size() + 2;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        text.append(lines.Line(i));
        // Every line gets CR LF, the last one too: a file loaded with bare LF, or without a final
        // break, is written with CR LF throughout.
        text.append(u"\r\n");
    }
    // The entry of the list that holds a character of text: entries carry two more
    // characters each, their CR LF.
    auto entryOf = [&lines](std::size_t offset) {
        std::size_t low = 0, high = lines.Count();
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            // The sum is where entry mid ends in text, its CR LF included. With entries of 2 and 1
            // characters the first ends at 4, so offset 3 belongs to entry 0 and offset 4 to entry
            // 1.
            if (lines.EndOf(mid) + 2 * (mid + 1) <= offset) low = mid + 1;
            else high = mid;
        }
        return low;
    };

    std::string bytes;
    bool ascii = true;
    for (char16_t c : text) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii && IsAsciiCompatible(codePage)) {
        bytes.assign(text.begin(), text.end());
    } else {
        Converter encoder(codePage.c_str(), "UTF-16LE");
        if (!encoder.Ok()) return Failure(u"文字コード " + Utf8ToUtf16(codePage) + u" は使えません。");
        // Hands the characters' own memory to iconv as UTF-16LE, which matches on a little-endian
        // machine.
        const std::string_view raw(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        const std::size_t stop = encoder.Convert(raw, bytes);
        if (stop != raw.size()) {
            // stop counts bytes and text has two bytes a character, hence the half; the added 1
            // turns the entry's index into a line number.
            const std::size_t line = entryOf(stop / 2) + 1;
            return Failure(u"ファイル \"" + std::u16string(path) + u"\" を作成できません。元のプログラムの " +
                               LineNumberText(line) + u" 行目に " + Utf8ToUtf16(codePage) + u" で書けない文字があります。",
                           line);
        }
    }

    const std::string target = Utf16ToUtf8(path);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    // "/nc/a.txt" is written as "/nc/.a.txt." and six characters that mkstemp chooses.
    std::string temporary = (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs a writable buffer ending
    // in a zero. The name is copied back afterwards for unlink and rename.
    std::vector<char> templ(temporary.begin(), temporary.end());
    templ.push_back('\0');
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) return CannotCreate(path, errno);
    temporary.assign(templ.data());

    // For failures while the descriptor is open. The error comes in by value, so close and unlink
    // cannot change the one reported.
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return CannotCreate(path, error);
    };
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = WriteFunction()(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        // A write may take fewer bytes than offered; the next round continues behind them.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // A converted program is read by people as any other file: the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp makes the file readable by its owner only. The umask can only be read by setting it,
    // so it was put back at once; with a umask of 022 the file gets 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0) return fail(errno);
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(fd) != 0) return fail(errno);
    // A late write error can still show up here. This path does not use fail, which would close
    // the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return CannotCreate(path, error);
    }
    // Replaces an existing target in one step: whoever opens the path gets either the old file or
    // the complete new one.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return CannotCreate(path, error);
    }
    return {};
}

// Returns the function used until now, so that the caller can put it back later. An empty function
// restores the system's write.
FileWriteFunction SetFileWriteFunction(FileWriteFunction write) {
    FileWriteFunction previous = std::move(WriteFunction());
    WriteFunction() = write ? std::move(write) : FileWriteFunction(SystemWrite);
    return previous;
}
