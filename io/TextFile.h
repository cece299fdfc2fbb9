#pragma once
// Loading an NC program as lines and saving a converted one, in the shop's code page.
//
// Loading reads the whole file at once. A byte-order mark selects UTF-8, UTF-16 LE or
// UTF-16 BE and is skipped; without one the text is in the code page (CP932, Shift-JIS, by
// default). Lines end at CR LF, LF or CR; a line break at the very end adds no empty line.
// A file that holds a NUL character is refused: no NC program has one, and a binary file
// dropped by mistake (or UTF-16 without its byte-order mark) nearly always does.
// Saving writes every line followed by CR LF in the code page, with no byte-order mark,
// through a temporary file in the target folder that is renamed over the target only once
// it is complete, so a failure never leaves a half-written or truncated target behind.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "LineBuffer.h"
#include "Messages.h"

inline constexpr char DefaultCodePage[] = "CP932";

struct FileResult {
    bool Ok = true;
    // What went wrong, for the operator: it names the file and, where it applies, the line.
    Message Problem;
    // 1-based line the failure applies to; 0 when it concerns the whole file.
    std::size_t Line = 0;
};

FileResult LoadTextLines(std::u16string_view path, const std::string& codePage, LineBuffer& lines);
FileResult SaveTextLines(std::u16string_view path, const LineBuffer& lines, const std::string& codePage);

class CodePageConverter;

// Saves a program line by line as it is made, so that no second copy of it is kept: the lines
// go a piece at a time to a temporary file beside the target, which Commit renames over the
// target. A failure on the way (a character the code page cannot hold, a full disk) is kept
// and returned by Commit; a writer destroyed without a successful Commit removes its file.
class TextFileWriter {
public:
    TextFileWriter(std::u16string_view path, const std::string& codePage);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // The line followed by CR LF.
    void Add(std::u16string_view line);
    FileResult Commit();

private:
    static constexpr std::size_t PieceBytes = std::size_t{1} << 20;
    void Fail(int error);
    void Discard();

    std::u16string path_;
    std::string codePage_;
    bool asciiAsIs_;
    std::unique_ptr<CodePageConverter> encoder_;
    std::string temporary_;
    int descriptor_ = -1;
    std::string piece_;
    std::size_t lines_ = 0;
    FileResult failure_;
};

// Whether iconv knows the code page, in both directions.
bool IsKnownCodePage(const std::string& codePage);

// The call that writes the bytes of a saved file, as ::write does. Tests put in one that fails
// part-way, as a full disk does; an empty function puts ::write back. Returns the one it replaces.
using FileWriteFunction = std::function<ssize_t(int descriptor, const void* data, std::size_t size)>;
FileWriteFunction SetFileWriteFunction(FileWriteFunction write);
