#include "SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Resident.h"
#include "Utf.h"

namespace {

// What standard input holds, a pipe or a terminal, is read in steps of this size.
constexpr std::size_t StreamStep = std::size_t{1} << 16;

bool SameContent(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

FileResult TooLarge(std::u16string_view name) {
    FileResult result = FileFailure(MessageCode::FileTooLarge, name);
    result.Problem.Count = static_cast<std::int32_t>(MaxProgramBytes >> 20);
    return result;
}

// Closes a descriptor of its own when it goes.
struct Descriptor {
    int fd;
    bool owned;
    ~Descriptor() {
        if (owned && fd >= 0) ::close(fd);
    }
};

}  // namespace

FileResult ReadSourceBytes(std::u16string_view path, std::string& bytes, FileIdentity& identity) {
    identity = {};
    bytes.clear();
    const bool standardInput = path == StandardStream;
    const std::u16string_view name = SourceName(path);
    // Not blocking: a FIFO without a writer opens at once, and is then refused as a FIFO.
    const Descriptor in{standardInput ? STDIN_FILENO
                                      : ::open(PathToBytes(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK),
                        !standardInput};
    if (in.fd < 0) return SystemFileFailure(MessageCode::FileCannotOpen, name, errno);
    struct stat before {};
    if (::fstat(in.fd, &before) != 0) return SystemFileFailure(MessageCode::FileCannotOpen, name, errno);
    const bool regular = S_ISREG(before.st_mode);
    if (!regular && !standardInput) {
        FileResult result = FileFailure(MessageCode::FileNotRegular, name);
        result.Problem.Count = KindOf(before.st_mode);
        return result;
    }
    if (regular) {
        if (static_cast<std::size_t>(before.st_size) > MaxProgramBytes) return TooLarge(name);
        identity = {true, before.st_dev, before.st_ino};
    }

    // A regular file: one byte more than its size, to see its end at once, made resident in
    // one step before the read fills it.
    std::size_t capacity = regular ? static_cast<std::size_t>(before.st_size) + 1 : StreamStep;
    bytes.reserve(capacity);
    MakeResident(bytes.data(), capacity);
    bytes.resize(capacity);
    std::size_t size = 0;
    while (true) {
        if (size == bytes.size()) {
            // A file that holds more than its size grew while it was read; a stream grows up
            // to the bound.
            if (regular || size > MaxProgramBytes) break;
            bytes.resize(std::min(2 * bytes.size(), MaxProgramBytes + 1));
        }
        const ssize_t got = ::read(in.fd, bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.clear();
            return SystemFileFailure(MessageCode::FileCannotOpen, name, error);
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
    if (regular) {
        struct stat after {};
        if (::fstat(in.fd, &after) != 0 || size != static_cast<std::size_t>(before.st_size) ||
            !SameContent(before, after)) {
            bytes.clear();
            return FileFailure(MessageCode::FileChangedWhileRead, name);
        }
    } else if (size > MaxProgramBytes) {
        bytes.clear();
        return TooLarge(name);
    }
    return {};
}
