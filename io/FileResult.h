#pragma once
// The outcome of reading or writing a file, and what the operator is told when it fails.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "Messages.h"

struct FileResult {
    bool Ok = true;
    // What went wrong, for the operator: it names the file and, where it applies, the line.
    Message Problem;
    // 1-based line the failure applies to; 0 when it concerns the whole file.
    std::size_t Line = 0;
};

// Which file a path led to, so that a result is never written over its own source, whatever
// links or names lead to both.
struct FileIdentity {
    bool Known = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    bool Same(const struct stat& info) const { return Known && info.st_dev == Device && info.st_ino == Inode; }
};

// The path that stands for standard input when a program is read, and for standard output
// when a result is written; and how messages name the two.
inline constexpr char16_t StandardStream[] = u"-";
inline constexpr char16_t StandardInputName[] = u"<stdin>";
inline constexpr char16_t StandardOutputName[] = u"<stdout>";
inline std::u16string_view SourceName(std::u16string_view path) {
    return path == StandardStream ? std::u16string_view(StandardInputName) : path;
}
inline std::u16string_view TargetName(std::u16string_view path) {
    return path == StandardStream ? std::u16string_view(StandardOutputName) : path;
}

FileResult FileFailure(MessageCode code, std::u16string_view path, std::size_t line = 0);
// A failure that quotes the system's own text for errno error.
FileResult SystemFileFailure(MessageCode code, std::u16string_view path, int error);
// What stands at a path that is not a regular file, for FileNotRegular and TargetNotRegular.
FileKind KindOf(mode_t mode);
