#pragma once
// The names a dropped file or folder gives: the source, its folder, and the converted file
// beside it, named after the source's title with "-G91" before its extension.

#include <string>
#include <string_view>

struct FileSelection {
    std::u16string SourcePath;
    std::u16string WorkFolder;
    std::u16string SourceName;
    std::u16string TargetName;
    std::u16string TargetPath;
};

// A folder stands for the program "NcFile.NC" in it. Nothing checks that the source exists.
FileSelection SelectSource(std::u16string_view droppedPath);
// The converted file's name for a source name: PART.NC -> PART-G91.NC, PROG -> PROG-G91.
std::u16string TargetNameFor(std::u16string_view sourcePath);
