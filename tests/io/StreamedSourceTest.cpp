// Reading a plain ASCII program a piece at a time gives the lines loading it whole gives.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "StreamedSource.h"
#include "TempFolder.h"
#include "TextFile.h"

namespace {

std::vector<std::string> Loaded(const std::u16string& path) {
    LineBuffer buffer;
    EXPECT_TRUE(LoadTextLines(path, DefaultCodePage, buffer).Ok);
    std::vector<std::string> lines;
    std::string_view line;
    for (std::size_t i = 0; i < buffer.Count(); ++i) {
        EXPECT_TRUE(buffer.NarrowLine(i, line));
        lines.emplace_back(line);
    }
    return lines;
}

std::vector<std::string> Streamed(StreamedSource::Reader& reader) {
    std::vector<std::string> lines;
    for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
    return lines;
}

// Lines of every length up to 40 bytes, ended by CR LF, LF, CR and, now and then, nothing more
// than a break (empty lines), up to at least bytes bytes.
std::string MixedBreaks(std::uint64_t bytes) {
    static const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\n", "\r\r"};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += "G01X" + std::string(i % 37, '1');
        text += breaks[i % 6];
    }
    return text + "M30";
}

}  // namespace

// Line breaks of every kind, lines that run across the pieces the file is read in (a CR LF
// split between two, a line longer than a piece), and a program read on from a line's start.
TEST(StreamedSourceTest, GivesTheLinesOfTheWholeLoadFromAnyLine) {
    const std::string piece(std::size_t{1} << 20, 'X');
    struct Row {
        const char* shows;
        std::string text;
    } rows[] = {
        {"empty", ""},
        {"one_line_without_break", "G00X1."},
        {"break_at_the_end_adds_no_line", "G00X1.\r\n"},
        {"empty_lines_kept", "\r\n\r\nX1.\n\n"},
        {"every_break", "A\rB\nC\r\nD\r\rE"},
        {"cr_lf_across_pieces", piece.substr(1) + "\r\nY1.\r\n"},
        {"cr_at_a_piece_end_alone", piece.substr(1) + "\rY1."},
        {"line_longer_than_a_piece", "G90\r\n" + piece + piece + "Z\r\nM30\r\n"},
        // Breaks found sixteen and eight bytes at a time, and in the bytes after those.
        // Above the size read in shares at once, with every kind of break where shares meet.
        {"breaks_of_every_kind_read_in_shares", MixedBreaks(StreamedSource::BytesReadInShares)},
        {"breaks_past_sixteen_and_eight_bytes",
         "G01X123.456Y789.012Z-3.5F1200.\rG01X123.456Y789.0\nG01X123.456Y789.012Z-3\r\nG01X123.4\r\nX"},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        TempFolder::Write(folder / "PART.NC", row.text);
        const std::vector<std::string> whole = Loaded(folder.U16("PART.NC"));
        StreamedSource source;
        ASSERT_TRUE(source.Open(folder.U16("PART.NC"))) << row.shows;
        EXPECT_EQ(source.Count(), whole.size()) << row.shows;
        EXPECT_EQ(source.Bytes(), row.text.size()) << row.shows;
        StreamedSource::Reader reader(source);
        EXPECT_EQ(Streamed(reader), whole) << row.shows;
        EXPECT_EQ(reader.Index(), whole.size()) << row.shows;
        EXPECT_EQ(reader.Offset(), row.text.size()) << row.shows;
        // Where a reader may start for each line, and the first line's break, as reading line
        // by line finds them.
        std::vector<std::uint64_t> starts;
        StreamedSource::Reader stepping(source);
        for (std::string_view skipped; starts.push_back(stepping.Offset()), stepping.Next(skipped);) {
        }
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const StreamedSource::LineStart start = source.StartBefore(i);
            ASSERT_LE(start.Line, i) << row.shows;
            EXPECT_LT(i - start.Line, StreamedSource::LineOffsetStep) << row.shows << " line " << i;
            EXPECT_EQ(start.Offset, starts[start.Line]) << row.shows << " line " << i;
        }
        TextFileInfo info;
        LineBuffer loaded;
        ASSERT_TRUE(LoadTextLines(folder.U16("PART.NC"), DefaultCodePage, loaded, &info).Ok) << row.shows;
        EXPECT_EQ(source.Ending(), info.Encoding.Ending) << row.shows;
        if (whole.size() < 2) continue;
        // From the second line's start, as a reader looking ahead begins.
        StreamedSource::Reader first(source), ahead(source);
        std::string_view line;
        ASSERT_TRUE(first.Next(line));
        ahead.Seek(first.Offset(), first.Index());
        EXPECT_EQ(Streamed(ahead), std::vector<std::string>(whole.begin() + 1, whole.end())) << row.shows;
        EXPECT_TRUE(source.Unchanged()) << row.shows;
    }
}

// What is not plain ASCII, or not a file whose size is its content, is loaded whole, where
// its encoding is found and any fault reported.
TEST(StreamedSourceTest, LeavesAnythingButAPlainAsciiFileToTheWholeLoad) {
    struct Row {
        const char* shows;
        std::string text;
    } rows[] = {
        {"utf8", "(\xC3\xA9)\r\nX1.\r\n"},
        {"utf8_mark", "\xEF\xBB\xBFX1.\r\n"},
        {"utf16_mark", "\xFF\xFEX\0"},
        {"cp932", "(\x83\x65)\r\n"},
        {"nul", std::string("X1.\0\r\n", 6)},
        // Looked for sixteen and eight bytes at a time, and in the bytes after those.
        {"nul_past_sixteen_bytes", std::string("G01X123.456Y789.012\0Z1.\r\n", 26)},
        {"nul_in_the_last_bytes", std::string("G01X123.456Y789.012Z1.\0\r\n", 26)},
        {"utf8_past_sixteen_bytes", "G01X123.456Y789.0 (\xC3\xA9)\r\n"},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        TempFolder::Write(folder / "PART.NC", row.text);
        StreamedSource source;
        EXPECT_FALSE(source.Open(folder.U16("PART.NC"))) << row.shows;
        EXPECT_FALSE(source.IsOpen()) << row.shows;
    }
    TempFolder folder;
    StreamedSource source;
    EXPECT_FALSE(source.Open(folder.U16("MISSING.NC")));
    EXPECT_FALSE(source.Open(Utf8ToUtf16(folder.Path().string())));
    EXPECT_FALSE(source.Open(StandardStream));
    // The kernel's files say they are empty and then give text.
    if (std::filesystem::exists("/proc/version")) {
        EXPECT_FALSE(source.Open(u"/proc/version"));
    }
}

// A file written after it was opened is no longer the program read: grown, cut short (which
// a reader finds as it reads), or rewritten at the same size.
TEST(StreamedSourceTest, FindsAFileChangedAfterItWasOpened) {
    struct Row {
        const char* shows;
        std::string after;
    } rows[] = {
        {"grown", "G00X1.\r\nG01X2.\r\nG01X3.\r\n"},
        {"cut_short", "G00X1.\r\n"},
        {"same_size", "G00X9.\r\nG01X8.\r\n"},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        TempFolder::Write(folder / "PART.NC", "G00X1.\r\nG01X2.\r\n");
        StreamedSource source;
        ASSERT_TRUE(source.Open(folder.U16("PART.NC"))) << row.shows;
        ASSERT_TRUE(source.Unchanged()) << row.shows;
        // A modification time of its own, on file systems that keep whole seconds only.
        const auto written = std::filesystem::last_write_time(folder / "PART.NC");
        TempFolder::Write(folder / "PART.NC", row.after);
        std::filesystem::last_write_time(folder / "PART.NC", written + std::chrono::seconds(2));
        StreamedSource::Reader reader(source);
        Streamed(reader);
        EXPECT_FALSE(source.Unchanged()) << row.shows;
    }
}

// Where readers may start apart from one another: for every line, a line start at most 255
// lines before it, and after each eighth of the bytes the first line without a comment
// delimiter. A reader that skips ahead goes on from the line it is sent to, whether that lies
// in the piece it holds or past it.
TEST(StreamedSourceTest, GivesWhereReadersMayStartAndReadsOnFromThere) {
    constexpr std::size_t Step = StreamedSource::LineOffsetStep;
    // Lines of 10 bytes with their break; every 256 begin with four lines holding a
    // parenthesis, and one line longer than two shares covers two share starts. A small file,
    // and one large enough for its shares to be read at once.
    for (const std::size_t count : {std::size_t{2048}, std::size_t{131072}}) {
        std::string text;
        std::vector<std::uint64_t> starts;
        for (std::size_t i = 0; i < count; ++i) {
            starts.push_back(text.size());
            std::string line = "G01X" + std::to_string(10000 + i % 10000);
            if (i % 256 < 4 && i > 0) line = "(N" + std::to_string(1000 + i % 1000) + ")";
            if (i == count / 2 + 76) line += std::string(count * 10 / 2, 'Y');
            text += line + "\r\n";
        }
        ASSERT_EQ(count > 2048, text.size() >= StreamedSource::BytesReadInShares);
        TempFolder folder;
        TempFolder::Write(folder / "PART.NC", text);
        StreamedSource source;
        ASSERT_TRUE(source.Open(folder.U16("PART.NC")));
        ASSERT_EQ(source.Count(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const StreamedSource::LineStart start = source.StartBefore(i);
            ASSERT_LE(start.Line, i);
            EXPECT_LT(i - start.Line, Step) << i;
            EXPECT_EQ(start.Offset, starts[start.Line]) << i;
        }

        // After each share's start, the first line that holds no parenthesis, each once.
        std::vector<std::size_t> expected;
        const std::uint64_t share = text.size() / StreamedSource::Parts + 1;
        for (std::size_t k = 1; k < StreamedSource::Parts; ++k) {
            std::size_t i = 0;
            while (i < count && (starts[i] < k * share || i % 256 < 4)) ++i;
            if (i < count && (expected.empty() || expected.back() != i)) expected.push_back(i);
        }
        std::vector<std::size_t> found;
        for (const StreamedSource::LineStart& part : source.PartStarts()) {
            found.push_back(part.Line);
            EXPECT_EQ(part.Offset, starts[part.Line]) << count;
        }
        EXPECT_EQ(found, expected) << count;
        EXPECT_LT(found.size(), StreamedSource::Parts - 1) << "the long line covers a share's start";
        if (count > 2048) continue;

        // Ahead within the piece (the reader holds the whole file), then back, then ahead again.
        const std::vector<std::string> whole = Loaded(folder.U16("PART.NC"));
        StreamedSource::Reader reader(source);
        std::string_view line;
        for (const std::size_t to : {std::size_t{0}, std::size_t{512}, std::size_t{1536}, std::size_t{256}, std::size_t{1792}}) {
            if (to != reader.Index()) {
                const StreamedSource::LineStart start = source.StartBefore(to);
                reader.Seek(start.Offset, start.Line);
                while (reader.Index() < to) ASSERT_TRUE(reader.Next(line)) << to;
            }
            for (std::size_t k = to; k < to + 3; ++k) {
                ASSERT_TRUE(reader.Next(line)) << to;
                EXPECT_EQ(line, whole[k]) << to;
                EXPECT_EQ(reader.Offset(), starts[k + 1]) << to;
            }
        }
    }
}
