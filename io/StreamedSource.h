#pragma once
// Reading a plain ASCII program from its file a piece at a time, so that a run over a long
// program holds a piece of it rather than the whole.
//
// Open checks the file as loading does (SourceFile.h) and reads it through once, counting
// its lines (CR LF, LF and CR; a break at the very end adds no empty line). A program that is
// not all ASCII without a NUL, standard input, and a file that does not open or is refused do
// not stream: the caller loads them whole (TextFile.h), which finds and reports any fault.
// Readers then go through the lines from the start of any line. The file is read again for
// each pass; Unchanged tells whether it still is what Open read, so that a result made of
// several reads is never one of a program that changed between them.

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FileResult.h"
#include "TextFile.h"

class StreamedSource {
public:
    StreamedSource() = default;
    ~StreamedSource() { Close(); }
    StreamedSource(const StreamedSource&) = delete;
    StreamedSource& operator=(const StreamedSource&) = delete;

    // True where the program streams.
    bool Open(std::u16string_view path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    std::size_t Count() const { return count_; }
    // The file's first line break (CR LF where it has none), as a whole load finds it.
    LineEnding Ending() const { return ending_; }
    std::uint64_t Bytes() const { return size_; }
    const FileIdentity& Identity() const { return identity_; }
    // Where readers may start apart from one another without knowing whether a comment was
    // open before them: after each of the first Parts - 1 of Parts equal shares of the file's
    // bytes, the start of the first line there that holds no '(' or ')', and its index, in
    // order and each once (none where no such line follows a share).
    static constexpr std::size_t Parts = 8;
    // From this size on, Open reads the shares at once (RunInParts); below it, one after
    // the other.
    static constexpr std::uint64_t BytesReadInShares = std::uint64_t{1} << 20;
    struct LineStart {
        std::uint64_t Offset = 0;
        std::size_t Line = 0;
    };
    const std::vector<LineStart>& PartStarts() const { return partStarts_; }
    // Where a reader may begin to come to line index (below Count()): the start of a line at
    // most LineOffsetStep - 1 lines before it, or of the line itself.
    static constexpr std::size_t LineOffsetStep = 256;
    LineStart StartBefore(std::size_t index) const;
    // Whether the file has the size and modification time it had at Open, and every read got
    // the bytes it asked for.
    bool Unchanged() const;

    // The piece a reader keeps by default, and the one for a reader that reads a share once.
    static constexpr std::size_t PieceBytes = std::size_t{1} << 20;
    static constexpr std::size_t SmallPieceBytes = std::size_t{1} << 16;

    // Reads lines one after the other, from a piece of the file it keeps (pieceBytes, or as
    // long as its longest line).
    class Reader {
    public:
        explicit Reader(const StreamedSource& source, std::size_t pieceBytes = PieceBytes)
            : source_(&source), pieceBytes_(pieceBytes) {}
        // The next line read is the one starting at offset, line index (0-based) of the file.
        void Seek(std::uint64_t offset, std::size_t index);
        // The next line, without its break; the view holds until the next call. False at the end.
        bool Next(std::string_view& line);
        // Where the next line starts, and its index.
        std::uint64_t Offset() const { return offset_; }
        std::size_t Index() const { return index_; }

    private:
        // Reads more of the file after what the piece holds; false at the file's end.
        bool Fill();

        const StreamedSource* source_;
        std::size_t pieceBytes_;
        std::string piece_;
        std::size_t begin_ = 0, end_ = 0;  // the part of piece_ not yet given out
        std::uint64_t read_ = 0;           // the file offset of piece_[end_]
        std::uint64_t offset_ = 0;
        std::size_t index_ = 0;
    };

private:
    // The first line's break, from the line's length and where the second line starts.
    LineEnding FirstBreak(std::size_t length, std::uint64_t next) const;
    // The lines that start in a share of the file's bytes, found by Open.
    struct PartLines {
        std::uint64_t First = 0;  // where the first of them starts (the size: none)
        std::size_t Lines = 0;
        bool Plain = true;  // every byte ASCII and none NUL
        LineEnding Ending = LineEnding::CrLf;  // the first line's break, in the first share
        // Where every LineOffsetStep-th of them starts, counted from the first.
        std::vector<std::uint64_t> Offsets;
        // The first line from the share's start that holds no '(' or ')', its index counted
        // from the share's first line.
        bool Found = false;
        LineStart Start;
    };
    // The bytes [at, at + bytes) of the file into into; false, and the short read noted for
    // Unchanged, where the file gives fewer.
    bool ReadBytes(char* into, std::size_t bytes, std::uint64_t at) const;
    // Where the first line that starts at or after from starts (the size: none).
    std::uint64_t FirstLineStart(std::uint64_t from) const;
    // The lines of the share [begin, end); where findStart, its PartStarts entry.
    PartLines CountLines(std::uint64_t begin, std::uint64_t end, bool findStart) const;
    // Reads the bytes [from, to) a piece at a time and calls visit(at, bits) for each 64 of
    // them from at (BitsOfBlock); a file that ends short is noted for Unchanged.
    template <typename Visit>
    void ScanBlocks(std::uint64_t from, std::uint64_t to, Visit&& visit) const;

    int fd_ = -1;
    FileIdentity identity_;
    std::uint64_t size_ = 0;
    std::int64_t mtimeSec_ = 0, mtimeNsec_ = 0;
    std::size_t count_ = 0;
    LineEnding ending_ = LineEnding::CrLf;
    std::vector<LineStart> partStarts_;
    std::vector<LineStart> lineStarts_;  // in order, every LineOffsetStep-th line of each share
    // Set by any reader, on whichever thread reads.
    mutable std::atomic<bool> shortRead_ = false;
};
