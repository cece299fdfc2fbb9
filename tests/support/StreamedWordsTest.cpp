// A buffer written past the caches reads back, once published, what was written into it:
// bytes in whole words with the last one padded, values, across the buffer growing.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "StreamedWords.h"

namespace {

std::vector<std::uint64_t> WordsOf(const StreamedWords& words) {
    StreamedWords::Published();
    return {words.Data(), words.Data() + words.Size()};
}

}  // namespace

TEST(StreamedWordsTest, ReadsBackBytesAndValuesAcrossGrowing) {
    // Without room reserved, with too little, and with enough: growing copies what was written.
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{3}, std::size_t{4096}}) {
        StreamedWords words;
        words.Reserve(reserved);
        std::vector<std::uint64_t> expected;
        const std::string text = "G01X-59.669Y-60.000Z-9.966F1200.";
        // Every length from none to more than two words: the tail's padding is zeros. An entry
        // a time, as the check's hand-over writes them: a word, the bytes, a value.
        for (std::size_t length = 0; length <= text.size(); ++length) {
            const std::array<double, 3> value{1.5, -2.25, static_cast<double>(length)};
            std::uint64_t* at = words.Add(1 + StreamedWords::WordsOf(length) + sizeof value / 8);
            at = StreamedWords::Stream(at, length);
            at = StreamedWords::StreamBytes(at, text.data(), length);
            StreamedWords::StreamValue(at, value);
            expected.push_back(length);
            for (std::size_t k = 0; k < length; k += 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, text.data() + k, std::min<std::size_t>(8, length - k));
                expected.push_back(word);
            }
            for (const double part : value) {
                std::uint64_t word = 0;
                std::memcpy(&word, &part, sizeof word);
                expected.push_back(word);
            }
        }
        EXPECT_EQ(WordsOf(words), expected) << reserved << " words reserved";
        // Cleared, the buffer is filled again from its start.
        words.Clear();
        StreamedWords::Stream(words.Add(1), 42);
        EXPECT_EQ(WordsOf(words), std::vector<std::uint64_t>{42}) << reserved << " words reserved";
    }
}
