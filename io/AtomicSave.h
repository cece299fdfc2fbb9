#pragma once
// Replacing a file in one step, as careful editors save: the new content goes to a temporary
// file in the folder of the file itself, which is renamed over it once it is complete and on
// disk. A failure, or a signal (TemporaryFiles.h), leaves the folder as it was.
//
// The target is looked at before anything is written:
// - a symbolic link is followed to the file it names, which is written in its own folder (the
//   link stays a link);
// - what is not a regular file (a folder, a FIFO, a device) is refused, as is the source
//   itself under any name, and an existing file that may not be written (no write permission
//   for anyone, or none for this user);
// - an existing file keeps its permissions (and its owner and group where the system lets the
//   program set them); a new one gets those the umask gives.
// The path StandardStream ("-") is standard output: the content goes to a file that has no
// name and is copied out at the commit, so that a failure writes nothing there either.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "FileResult.h"

struct SaveOptions {
    // The source the content was made from: never written over.
    FileIdentity Source;
    // An existing target is kept: the save fails with TargetKept, also when the target
    // appears while the content is written.
    bool KeepExisting = false;
    // The target and its folder are looked at as for a save, and nothing is written (for a
    // text writer, every line is encoded as a save would): a check that the program converts,
    // its result can be encoded and could be saved there.
    bool WriteNothing = false;
};

// The permissions (0777 bits) a replaced file gets, where its group could be kept or not (the
// new file then belongs to the program's group).
mode_t ModeForReplacement(mode_t mode, bool groupKept);

class AtomicSave {
public:
    AtomicSave() = default;
    ~AtomicSave() { Discard(); }
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    // Checks the target and opens the temporary file (none where nothing is to be written).
    FileResult Open(std::u16string_view path, const SaveOptions& options);
    // Where the content is written, after a successful Open.
    int Descriptor() const { return descriptor_; }
    // The next bytes of the content have been written at the descriptor: their way to disk
    // begins now rather than at the commit, whose fsync then finds little left to wait for.
    void Written(std::size_t bytes);
    // Puts the written content in place of the target.
    FileResult Commit();
    // Removes the temporary file, if any.
    void Discard();

private:
    FileResult Failed(MessageCode code, int error);
    FileResult CopyToStandardOutput();

    std::u16string name_;  // the path as given, for messages
    std::string file_;     // the file itself, links followed
    std::string temporary_;
    int descriptor_ = -1;
    off_t written_ = 0;
    int noted_ = -1;
    bool toStandardOutput_ = false;
    bool keepExisting_ = false;
    bool existed_ = false;
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
};
