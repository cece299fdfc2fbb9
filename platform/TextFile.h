#pragma once
// Loading an NC program as lines and saving a converted one, in the shop's code page.
//
// Loading reads the whole file at once. A byte-order mark selects UTF-8, UTF-16 LE or
// UTF-16 BE and is skipped; without one the text is in the code page (CP932, Shift-JIS, by
// default). Lines end at CR LF, LF or CR; a line break at the very end adds no empty line.
// Saving writes every line followed by CR LF in the code page, with no byte-order mark,
// through a temporary file in the target folder that is renamed over the target only once
// it is complete, so a failure never leaves a half-written or truncated target behind.

#include <string>
#include <string_view>

#include "LineBuffer.h"

inline constexpr char DefaultCodePage[] = "CP932";

struct FileResult {
    bool Ok = true;
    // A sentence for the operator, naming the file and, where it applies, the line.
    std::u16string Message;
    // 1-based line the failure applies to; 0 when it concerns the whole file.
    std::size_t Line = 0;
};

FileResult LoadTextLines(std::u16string_view path, const std::string& codePage, LineBuffer& lines);
FileResult SaveTextLines(std::u16string_view path, const LineBuffer& lines, const std::string& codePage);

// Whether iconv knows the code page, in both directions.
bool IsKnownCodePage(const std::string& codePage);
