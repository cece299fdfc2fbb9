// The log box on its own: it shows the latest lines of a log however long, however the lines
// come between updates, and says so above its text once older lines are gone.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>

#include <string>
#include <vector>

#include "Pelorin_.h"
#include "WindowDriver.h"

namespace {

constexpr std::size_t Limit = 50;

// Line n of the log; line 5 is a switch-over line, two lines in the box.
std::u16string LogLine(int n) {
    std::string text = 'N' + std::to_string(n);
    if (n == 5) text += "\r\nG91";
    return std::u16string(text.begin(), text.end());
}

std::string Joined(const std::vector<std::string>& lines, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i) text += (i > from ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

TEST(LogMemoTest, ShowsTheLatestLinesAndSaysWhenOlderOnesAreGone) {
    struct Row {
        const char* shows;
        std::vector<int> flushes;  // lines added before each update
    } rows[] = {
        {"fewer_than_the_limit", {20}},
        {"exactly_the_limit_with_the_switch_over_line", {49}},
        {"one_over_the_limit", {50}},
        {"over_it_across_updates", {30, 30, 1}},
        {"many_times_the_limit_in_one_update", {237}},
        {"many_times_then_a_few", {180, 3, 0, 120}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        TLogMemo memo(nullptr);
        memo.resize(200, 300);
        memo.show();
        memo.SetLineLimit(static_cast<int>(Limit));

        std::vector<std::string> shown;  // every line the box has been given, as it shows them
        int n = 0;
        for (const int count : row.flushes) {
            for (int i = 0; i < count; ++i) {
                memo.AddLine(LogLine(++n));
                shown.push_back('N' + std::to_string(n));
                if (n == 5) shown.push_back("G91");
            }
            memo.Flush();
        }
        const bool tail = shown.size() > Limit;
        EXPECT_EQ(Text(memo.toPlainText()), Joined(shown, tail ? shown.size() - Limit : 0));
        EXPECT_EQ(memo.ShowsTail(), tail);
        EXPECT_EQ(memo.Note()->isVisible(), tail);
        if (tail) {
            EXPECT_NE(Text(memo.Note()->text()).find(" 50 "), std::string::npos) << Text(memo.Note()->text());
            // The note stands above the text, not over it.
            EXPECT_LE(memo.Note()->geometry().bottom(), memo.viewport()->geometry().top());
        }

        // Clearing the log takes the note away; a short log after it is shown whole.
        memo.ClearLog();
        EXPECT_TRUE(memo.toPlainText().isEmpty());
        EXPECT_FALSE(memo.Note()->isVisible());
        EXPECT_EQ(memo.viewport()->geometry().top(), memo.contentsRect().top());
        for (int i = 1; i <= 3; ++i) memo.AddLine(LogLine(i));
        memo.Flush();
        EXPECT_EQ(Text(memo.toPlainText()), "N1\nN2\nN3");
        EXPECT_FALSE(memo.ShowsTail());
        EXPECT_FALSE(memo.Note()->isVisible());
    }
}

// A line of thousands of characters is shown by its start; the G91 after a long switch-over
// line stays in view.
TEST(LogMemoTest, ShowsTheStartOfAVeryLongLine) {
    constexpr std::size_t Shown = TLogMemo::LongestLineShown;
    const std::string comment = "(" + std::string(2 * Shown, 'A') + ")";
    struct Row {
        const char* shows;
        std::string line;
        std::string shown;
    } rows[] = {
        {"as_long_as_is_shown", std::string(Shown, 'A'), std::string(Shown, 'A')},
        {"longer", "G01X1." + comment, ("G01X1." + comment).substr(0, Shown) + "…"},
        {"long_switch_over_line", "G00X0Y0Z1." + comment + "\r\nG91",
         ("G00X0Y0Z1." + comment).substr(0, Shown) + "…\nG91"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        TLogMemo memo(nullptr);
        memo.AddLine(std::u16string(row.line.begin(), row.line.end()));
        memo.Flush();
        EXPECT_EQ(Text(memo.toPlainText()), row.shown);
    }
}
