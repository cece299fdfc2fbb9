#include "AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "TemporaryFiles.h"
#include "Utf.h"

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int MostLinks = 40;
// The temporary file's name: "." NAME "." and six characters mkstemp chooses.
constexpr std::size_t TemporaryExtra = 8;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file path names once every symbolic link at its end is followed: the link's text,
// taken from the link's folder when it is relative. A link to nothing names the file it
// would create. Returns 0 or the error.
int FollowLinks(std::string& path) {
    for (int links = 0; links <= MostLinks; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode)) return 0;
        std::string text(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) return errno;
        text.resize(static_cast<std::size_t>(length));
        path = text.starts_with('/') ? text : FolderOf(path) + text;
    }
    return ELOOP;
}

// The temporary file's template beside file: its name shortened where the name with the
// extra characters would be longer than the folder takes, so that the temporary name fits
// wherever the file's own does.
std::string TemporaryTemplate(const std::string& file) {
    const std::string folder = FolderOf(file);
    const std::string name = file.substr(folder.size());
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
    const std::size_t kept = name.size() + TemporaryExtra <= room ? name.size() : room - TemporaryExtra;
    return folder + "." + name.substr(0, kept) + ".XXXXXX";
}

// A file without a name for standard output's content, in the temporary folder.
int AnonymousFile() {
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder == '\0') folder = "/tmp";
    const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // A file system without O_TMPFILE: a named file, unlinked at once.
    std::string name = std::string(folder) + "/.pelorin-stdout.XXXXXX";
    const int named = ::mkstemp(name.data());
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

// rename that fails with EEXIST where to is taken; by a hard link where the file system does
// not know the flag.
int RenameUnlessTaken(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

FileResult AtomicSave::Failed(MessageCode code, int error) {
    Discard();
    return error != 0 ? SystemFileFailure(code, name_, error) : FileFailure(code, name_);
}

FileResult AtomicSave::Open(std::u16string_view path, const SaveOptions& options) {
    Discard();
    keepExisting_ = options.KeepExisting;
    toStandardOutput_ = path == StandardStream;
    if (toStandardOutput_) {
        name_ = StandardOutputName;
        if (options.WriteNothing) return {};
        descriptor_ = AnonymousFile();
        return descriptor_ < 0 ? Failed(MessageCode::FileCannotCreate, errno) : FileResult{};
    }
    name_ = path;
    file_ = PathToBytes(path);
    if (const int error = FollowLinks(file_); error != 0) return Failed(MessageCode::FileCannotCreate, error);

    struct stat info {};
    existed_ = ::lstat(file_.c_str(), &info) == 0;
    if (!existed_ && errno != ENOENT) return Failed(MessageCode::FileCannotCreate, errno);
    if (existed_) {
        if (!S_ISREG(info.st_mode)) {
            FileResult result = Failed(MessageCode::TargetNotRegular, 0);
            result.Problem.Count = KindOf(info.st_mode);
            return result;
        }
        if (options.Source.Same(info)) return Failed(MessageCode::TargetIsSource, 0);
        if (keepExisting_) return Failed(MessageCode::TargetKept, 0);
        // Root may write any file: a file that no one may write is read-only for root too.
        if ((info.st_mode & 0222) == 0 || ::access(file_.c_str(), W_OK) != 0)
            return Failed(MessageCode::TargetReadOnly, 0);
        mode_ = info.st_mode & 0777;
        owner_ = info.st_uid;
        group_ = info.st_gid;
    } else {
        // The umask is the process's: read once, as setting it to read it back would race a
        // save on another thread (several programs converted at once).
        static const mode_t mask = [] {
            const mode_t current = ::umask(0);
            ::umask(current);
            return current;
        }();
        mode_ = 0666 & ~mask;
    }

    if (options.WriteNothing) {
        // The folder must let the result be made in it, as the temporary file would find.
        const std::string folder = FolderOf(file_);
        if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
            return Failed(MessageCode::FileCannotCreate, errno);
        return {};
    }
    temporary_ = TemporaryTemplate(file_);
    const SignalsHeld held;
    descriptor_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        temporary_.clear();
        return Failed(MessageCode::FileCannotCreate, errno);
    }
    noted_ = NoteTemporaryFile(temporary_.c_str());
    return {};
}

void AtomicSave::Discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    written_ = 0;
    // Forgotten first, so that the signal handler never reads a name that is gone, and removed
    // before a signal may end the program.
    const SignalsHeld held;
    ForgetTemporaryFile(noted_);
    noted_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

FileResult AtomicSave::CopyToStandardOutput() {
    if (::lseek(descriptor_, 0, SEEK_SET) != 0) return Failed(MessageCode::FileCannotCreate, errno);
    char chunk[1 << 16];
    while (true) {
        const ssize_t got = ::read(descriptor_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failed(MessageCode::FileCannotCreate, errno);
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(STDOUT_FILENO, chunk + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return Failed(MessageCode::FileCannotCreate, errno);
            done += put;
        }
    }
    Discard();
    return {};
}

mode_t ModeForReplacement(mode_t mode, bool groupKept) {
    if (groupKept) return mode;
    // What the file let its group do was meant for that group, not for the program's own: the
    // group may do what anybody may, as editors keep it.
    return static_cast<mode_t>((mode & ~static_cast<mode_t>(S_IRWXG)) | ((mode & S_IRWXO) << 3));
}

void AtomicSave::Written(std::size_t bytes) {
    // Standard output's file is copied out, never synced. A system that cannot start the
    // writing early (or a file system that has nothing to write) leaves it all to fsync.
    if (descriptor_ >= 0 && !toStandardOutput_)
        (void)::sync_file_range(descriptor_, written_, static_cast<off_t>(bytes), SYNC_FILE_RANGE_WRITE);
    written_ += static_cast<off_t>(bytes);
}

FileResult AtomicSave::Commit() {
    if (descriptor_ < 0) return Failed(MessageCode::FileCannotCreate, EBADF);
    if (toStandardOutput_) return CopyToStandardOutput();
    // The owner and group as they were, where the system lets the program set them: root
    // may, a user may keep a group of the user's own. The permissions follow (set-ID bits
    // are not kept), as far as they mean the same for the new group.
    bool groupKept = true;
    if (existed_ && ::fchown(descriptor_, owner_, group_) != 0)
        groupKept = ::fchown(descriptor_, static_cast<uid_t>(-1), group_) == 0;
    if (::fchmod(descriptor_, ModeForReplacement(mode_, groupKept)) != 0 || ::fsync(descriptor_) != 0) return Failed(MessageCode::FileCannotCreate, errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) return Failed(MessageCode::FileCannotCreate, errno);
    // Kept targets are never replaced, not even one that appeared while the content was written.
    const int renamed = keepExisting_ ? RenameUnlessTaken(temporary_, file_) : ::rename(temporary_.c_str(), file_.c_str());
    if (renamed != 0) {
        const int error = errno;
        return Failed(error == EEXIST && keepExisting_ ? MessageCode::TargetKept : MessageCode::FileCannotCreate,
                      error == EEXIST && keepExisting_ ? 0 : error);
    }
    ForgetTemporaryFile(noted_);
    noted_ = -1;
    temporary_.clear();
    return {};
}
