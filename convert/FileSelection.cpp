#include "FileSelection.h"

#include "Utility.h"

namespace {

constexpr char16_t FolderProgramName[] = u"NcFile.NC";
constexpr char16_t TargetSuffix[] = u"-G91";
constexpr char16_t Separator = u'/';

// The folder part of a path without a trailing separator ("." for a bare name).
std::u16string FolderOf(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    if (slash == std::u16string_view::npos) return u".";
    if (slash == 0) return std::u16string(1, Separator);
    return std::u16string(path.substr(0, slash));
}

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (path.empty() || (path.back() != u'/' && path.back() != u'\\')) path.push_back(Separator);
    path.append(name);
    return path;
}

}  // namespace

std::u16string TargetNameFor(std::u16string_view sourcePath) {
    return GetFileTitle(sourcePath) + TargetSuffix + GetFileExt(sourcePath);
}

FileSelection SelectSource(std::u16string_view droppedPath) {
    FileSelection s;
    if (IsDirectory(droppedPath)) {
        s.WorkFolder = droppedPath;
        while (s.WorkFolder.size() > 1 && (s.WorkFolder.back() == u'/' || s.WorkFolder.back() == u'\\'))
            s.WorkFolder.pop_back();
        s.SourceName = FolderProgramName;
        s.SourcePath = Join(s.WorkFolder, s.SourceName);
    } else {
        s.SourcePath = droppedPath;
        s.WorkFolder = FolderOf(droppedPath);
        s.SourceName = GetFileName(droppedPath);
    }
    s.TargetName = TargetNameFor(s.SourcePath);
    s.TargetPath = Join(s.WorkFolder, s.TargetName);
    return s;
}
