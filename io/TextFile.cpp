#include "TextFile.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Resident.h"
#include "SourceFile.h"
#include "Utf.h"
#include "Utility.h"

namespace {

// --- Messages ---------------------------------------------------------------------

FileResult CannotCreate(std::u16string_view path, int error) {
    return SystemFileFailure(MessageCode::FileCannotCreate, path, error);
}

FileResult NotATextProgram(std::u16string_view path, std::size_t line) {
    return FileFailure(MessageCode::FileHasNul, path, line);
}

FileResult UnknownCodePage(std::u16string_view codePage) {
    FileResult result = FileFailure(MessageCode::CodePageUnknown, {});
    result.Problem.Name = codePage;
    return result;
}

// --- Writing ------------------------------------------------------------------------

ssize_t SystemWrite(int descriptor, const void* data, std::size_t size) { return ::write(descriptor, data, size); }

FileWriteFunction& WriteFunction() {
    static FileWriteFunction write = SystemWrite;
    return write;
}

// --- iconv ------------------------------------------------------------------------

}  // namespace

class CodePageConverter {
public:
    CodePageConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~CodePageConverter() {
        if (Ok()) iconv_close(cd_);
    }
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in, appending to out. Returns the offset in in where the conversion
    // failed, or in.size() when it did not. A text converted in pieces is flushed after its
    // last piece only, so that a code page with a shift state or a byte-order mark writes them
    // once.
    std::size_t Convert(std::string_view in, std::string& out, bool flush = true) {
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char chunk[1 << 16];
        while (inLeft > 0) {
            char* outPtr = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(chunk, sizeof chunk - outLeft);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return in.size() - inLeft;
        }
        if (flush) Flush(out);
        return in.size();
    }
    // Writes what ends the shift state and returns to the initial state.
    void Flush(std::string& out) {
        char chunk[64];
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(chunk, sizeof chunk - outLeft);
    }

private:
    iconv_t cd_;
};

namespace {

// A code page that writes ASCII as ASCII, whatever came before, lets the common all-ASCII
// line skip iconv. Code pages with a shift state (ISO-2022-JP, -KR) or ASCII-looking shift
// sequences (UTF-7) do not: the probe holds such sequences, and their decoders change them.
bool IsAsciiCompatible(const std::string& codePage) {
    CodePageConverter toUtf8("UTF-8", codePage.c_str());
    if (!toUtf8.Ok()) return false;
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    ascii += "\x1B$B!!\x1B(B\x1B$)C\x0E!!\x0F+AGEAYgBj-";
    std::string out;
    return toUtf8.Convert(ascii, out) == ascii.size() && out == ascii;
}

// --- Reading ------------------------------------------------------------------------

// Whether every byte of text is ASCII. In blocks of a fixed size, which the compiler turns
// into vector code.
bool AllAscii(std::string_view text) {
    constexpr std::size_t Block = 64;
    unsigned char high = 0;
    std::size_t i = 0;
    for (; i + Block <= text.size(); i += Block) {
        for (std::size_t k = 0; k < Block; ++k) high |= static_cast<unsigned char>(text[i + k]);
        if (high >= 0x80) return false;
    }
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    return high < 0x80;
}

// Splits text at CR LF, LF and CR; a break at the very end adds no empty line.
void SplitLines(std::u16string_view text, LineBuffer& lines) {
    std::size_t breaks = 0;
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
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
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
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0));
    }
}

// Splits a text in a code page that writes ASCII as ASCII, where a CR or LF byte is always a
// line break, and decodes it line by line: an all-ASCII line, nearly every line of a program,
// is kept as it stands, any other goes through the decoder. Returns 0, or the 1-based line
// that does not decode.
std::size_t DecodeByteLines(std::string_view text, CodePageConverter& decoder, LineBuffer& lines) {
    std::size_t breaks = 0;
    for (char c : text) breaks += (c == '\n' || c == '\r');
    lines.Clear();
    lines.Reserve(text.size(), breaks + 1);
    std::string utf16;
    std::u16string decoded;
    std::size_t start = 0;
    unsigned char high = 0;  // every byte of the line so far, or-ed together
    auto take = [&](std::size_t end) {
        const std::string_view bytes = text.substr(start, end - start);
        if (high < 0x80) {
            lines.AppendBytes(bytes);
            return true;
        }
        utf16.clear();
        if (decoder.Convert(bytes, utf16) != bytes.size()) return false;
        decoded.clear();
        AppendUtf16(decoded, utf16, false);
        lines.Append(decoded);
        return true;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '\n' && c != '\r') {
            high |= c;
            ++i;
            continue;
        }
        if (!take(i)) return lines.Count() + 1;
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
        high = 0;
    }
    if (start < text.size() && !take(text.size())) return lines.Count() + 1;
    return 0;
}

// Writes all of data, as often as the write function asks. Returns 0 or the error.
int WriteAll(int descriptor, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = WriteFunction()(descriptor, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

bool LineEndingNamed(std::string_view name, LineEndingChoice& choice) {
    for (const LineEndingName& entry : LineEndingNames) {
        if (entry.Name == name) {
            choice = entry.Choice;
            return true;
        }
    }
    return false;
}

std::string_view NameOfLineEnding(LineEndingChoice choice) {
    for (const LineEndingName& entry : LineEndingNames) {
        if (entry.Choice == choice) return entry.Name;
    }
    return {};
}

LineEnding ChosenLineEnding(LineEndingChoice choice, LineEnding sourceEnding) {
    switch (choice) {
    case LineEndingChoice::Lf: return LineEnding::Lf;
    case LineEndingChoice::Source: return sourceEnding;
    case LineEndingChoice::CrLf: break;
    }
    return LineEnding::CrLf;
}

bool KeepsAscii(const std::string& codePage) { return IsAsciiCompatible(codePage); }

bool IsKnownCodePage(const std::string& codePage) {
    CodePageConverter in("UTF-16LE", codePage.c_str());
    CodePageConverter out(codePage.c_str(), "UTF-16LE");
    return in.Ok() && out.Ok();
}

namespace {

FileResult DecodeLines(std::u16string_view path, std::string& bytes, const std::string& codePage, LineBuffer& lines,
                       TextEncoding& encoding) {
    std::string_view body = bytes;
    auto undecodable = [&](std::size_t line, std::u16string_view encodingName) {
        lines.Clear();
        FileResult result = FileFailure(MessageCode::FileUndecodable, path, line);
        result.Problem.Name = encodingName;
        return result;
    };

    const bool utf8Mark = body.starts_with("\xEF\xBB\xBF");
    const bool utf16Mark = body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF");
    encoding = {codePage, false};
    if (utf8Mark || (!utf16Mark && IsAsciiCompatible(codePage))) {
        // A NUL byte can only be the NUL character here: a binary file is reported as such
        // rather than as text that does not decode.
        if (utf8Mark) body.remove_prefix(3);
        const std::size_t nul = body.find('\0');
        if (nul != std::string_view::npos) return NotATextProgram(path, LineOfOffset(body, nul));
        // Nearly every program: its bytes are its characters, and become its lines as they are.
        if (!utf8Mark && AllAscii(body)) {
            lines.AdoptAsciiText(std::move(bytes));
            return {};
        }
        const bool utf8 = utf8Mark || IsValidUtf8(body);
        if (utf8) encoding = {"UTF-8", utf8Mark};
        CodePageConverter decoder("UTF-16LE", encoding.Name.c_str());
        const std::size_t bad = DecodeByteLines(body, decoder, lines);
        if (bad == 0) return {};
        FileResult result = undecodable(bad, Utf8ToUtf16(encoding.Name));
        if (!utf8) result.Problem.Count = 2;  // another code page might read it
        return result;
    }

    // UTF-16, and code pages that do not write ASCII as ASCII: decoded whole, then split.
    std::u16string text;
    auto nulInText = [&]() {
        const std::size_t nul = text.find(u'\0');
        return nul == std::u16string::npos ? 0 : LineOfOffset(std::u16string_view(text), nul);
    };
    if (utf16Mark) {
        const bool bigEndian = body[0] == '\xFE';
        body.remove_prefix(2);
        encoding = {bigEndian ? "UTF-16BE" : "UTF-16LE", true};
        const std::u16string_view encodingName = bigEndian ? u"UTF-16BE" : u"UTF-16LE";
        AppendUtf16(text, body, bigEndian);
        if (const std::size_t line = nulInText(); line != 0) return NotATextProgram(path, line);
        // Two bytes a character: an odd count is a file cut short, as a broken transfer leaves it.
        if (body.size() % 2 != 0) {
            FileResult cut = undecodable(LineOfOffset(std::u16string_view(text), text.size()), encodingName);
            cut.Problem.Count = 1;  // the file lacks its last byte
            return cut;
        }
    } else {
        const std::u16string encodingName = Utf8ToUtf16(codePage);
        CodePageConverter decoder("UTF-16LE", codePage.c_str());
        if (!decoder.Ok()) return UnknownCodePage(encodingName);
        std::string utf16;
        const std::size_t stop = decoder.Convert(body, utf16);
        AppendUtf16(text, utf16, false);
        if (stop != body.size()) {
            FileResult result = undecodable(LineOfOffset(std::u16string_view(text), text.size()), encodingName);
            result.Problem.Count = 2;  // another code page might read it
            return result;
        }
        if (const std::size_t line = nulInText(); line != 0) return NotATextProgram(path, line);
    }
    SplitLines(text, lines);
    return {};
}

// The first line break of a file's bytes: of its two-byte units where it is UTF-16.
LineEnding FirstLineEnding(std::string_view bytes, const std::string& codePage) {
    const bool little = bytes.starts_with("\xFF\xFE") || (!bytes.starts_with("\xFE\xFF") && codePage == "UTF-16LE");
    const bool big = bytes.starts_with("\xFE\xFF") || (!little && codePage == "UTF-16BE");
    if (!little && !big) {
        const std::size_t at = bytes.find_first_of("\r\n");
        if (at == std::string_view::npos) return LineEnding::CrLf;
        if (bytes[at] == '\n') return LineEnding::Lf;
        return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? LineEnding::CrLf : LineEnding::Cr;
    }
    auto unit = [&](std::size_t i) -> char16_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(big ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = unit(i);
        if (c == u'\n') return LineEnding::Lf;
        if (c == u'\r') return i + 3 < bytes.size() && unit(i + 2) == u'\n' ? LineEnding::CrLf : LineEnding::Cr;
    }
    return LineEnding::CrLf;
}

}  // namespace

FileResult LoadTextLines(std::u16string_view path, const std::string& codePage, LineBuffer& lines,
                         TextFileInfo* info) {
    lines.Clear();
    std::string bytes;
    TextFileInfo found;
    if (FileResult read = ReadSourceBytes(path, bytes, found.Identity); !read.Ok) return read;
    path = SourceName(path);
    const LineEnding ending = FirstLineEnding(bytes, codePage);
    FileResult loaded = DecodeLines(path, bytes, codePage, lines, found.Encoding);
    found.Encoding.Ending = ending;
    if (info != nullptr) *info = found;
    return loaded;
}

TextFileWriter::TextFileWriter(std::u16string_view path, const std::string& codePage)
    : TextFileWriter(path, TextEncoding{codePage, false}, SaveOptions{}) {}

TextFileWriter::TextFileWriter(std::u16string_view path, const TextEncoding& encoding, const SaveOptions& options)
    : path_(TargetName(path)) {
    writes_ = !options.WriteNothing;
    Start(encoding);
    if (failure_.Ok) failure_ = file_.Open(path, options);
}

void TextFileWriter::Start(const TextEncoding& encoding) {
    codePage_ = encoding.Name;
    ending_ = encoding.Ending;
    asciiAsIs_ = IsAsciiCompatible(codePage_);
    encoder_ = std::make_unique<CodePageConverter>(codePage_.c_str(), "UTF-16LE");
    if (!encoder_->Ok()) {
        failure_ = UnknownCodePage(Utf8ToUtf16(codePage_));
        return;
    }
    piece_.reserve(PieceBytes + (PieceBytes >> 2));
    // The mark of the encodings that have one; iconv writes none for a name that says the
    // byte order.
    if (encoding.Mark) {
        if (codePage_ == "UTF-8") piece_ = "\xEF\xBB\xBF";
        else if (codePage_ == "UTF-16LE") piece_ = "\xFF\xFE";
        else if (codePage_ == "UTF-16BE") piece_ = "\xFE\xFF";
    }
}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::Fail(int error) {
    failure_ = CannotCreate(path_, error);
    file_.Discard();
}

void TextFileWriter::Add(std::u16string_view line) {
    if (!failure_.Ok) return;
    ++lines_;
    // A source line holds no line break: a CR LF inside a line is one the conversion put there.
    if (ending_ != LineEnding::CrLf) {
        for (std::size_t cut; (cut = FindCrLf(line)) != std::u16string_view::npos; line.remove_prefix(cut + 2)) {
            if (!AddText(line.substr(0, cut))) return;
            AddLineEnd();
        }
    }
    if (!AddText(line)) return;
    AddLineEnd();
    if (piece_.size() >= PieceBytes) {
        if (writes_) {
            if (const int error = WriteAll(file_.Descriptor(), piece_); error != 0) return Fail(error);
            file_.Written(piece_.size());
        }
        piece_.clear();
    }
}

bool TextFileWriter::AddText(std::u16string_view line) {
    // Nearly every line is ASCII: its bytes go out as they are.
    const std::size_t start = piece_.size();
    if (asciiAsIs_) {
        piece_.resize(start + line.size());
        char16_t high = 0;
        char* out = piece_.data() + start;
        for (const char16_t c : line) {
            high |= c;
            *out++ = static_cast<char>(c);
        }
        if (high >= 0x80) piece_.resize(start);
    }
    if (piece_.size() == start && !line.empty()) {
        static_assert(std::endian::native == std::endian::little, "lines are handed to iconv as UTF-16LE");
        const std::string_view utf16(reinterpret_cast<const char*>(line.data()), line.size() * sizeof(char16_t));
        if (encoder_->Convert(utf16, piece_, false) != utf16.size()) {
            failure_ = FileFailure(MessageCode::FileCannotEncode, path_, lines_);
            failure_.Problem.Name = Utf8ToUtf16(codePage_);
            file_.Discard();
            return false;
        }
    }
    return true;
}

void TextFileWriter::AddLineEnd() {
    static constexpr std::string_view Bytes[] = {"\r\n", "\n", "\r"};
    static constexpr std::string_view Utf16[] = {std::string_view("\r\0\n\0", 4), std::string_view("\n\0", 2),
                                                 std::string_view("\r\0", 2)};
    const auto which = static_cast<std::size_t>(ending_);
    if (asciiAsIs_) piece_.append(Bytes[which]);
    else encoder_->Convert(Utf16[which], piece_, false);
}

FileResult TextFileWriter::Commit() {
    if (!failure_.Ok) return failure_;
    encoder_->Flush(piece_);
    if (!writes_) return {};
    if (const int error = WriteAll(file_.Descriptor(), piece_); error != 0) {
        Fail(error);
        return failure_;
    }
    piece_.clear();
    failure_ = file_.Commit();
    return failure_;
}

FileResult SaveTextLines(std::u16string_view path, const LineBuffer& lines, const std::string& codePage) {
    TextFileWriter writer(path, codePage);
    std::u16string scratch;
    for (std::size_t i = 0; i < lines.Count(); ++i) writer.Add(lines.Line(i, scratch));
    return writer.Commit();
}

FileWriteFunction SetFileWriteFunction(FileWriteFunction write) {
    FileWriteFunction previous = std::move(WriteFunction());
    WriteFunction() = write ? std::move(write) : FileWriteFunction(SystemWrite);
    return previous;
}
