#pragma once
// A buffer that one thread fills and another reads next, written with stores that go past the
// writing core's caches straight to memory. Refilling a buffer the reading thread has just
// read otherwise waits, store after store, for each of its lines to come back from that
// thread's core (a good part of a microsecond where the two share no cache); a streamed store
// takes no line from anywhere. The reader sees the words once the writer has called
// Published() and then handed the buffer over as threads do (a mutex, or an atomic with
// release and acquire).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class StreamedWords {
public:
    // Room for words words without growing.
    void Reserve(std::size_t words);
    void Clear() { used_ = 0; }
    std::size_t Size() const { return used_; }
    // The words written, to be read once the buffer has been published and handed over (bytes
    // written into them copied back out, as memcpy does).
    const std::uint64_t* Data() const { return words_.get(); }

    // Room for words more at the end, each of which is then written with the calls below, in
    // order, before the buffer is published.
    std::uint64_t* Add(std::size_t words) { return Extend(words); }
    // The words bytes take, the last one padded with zeros.
    static constexpr std::size_t WordsOf(std::size_t bytes) { return (bytes + 7) / 8; }
    // Each writes at at and returns where the words after it go: a word; bytes in whole words;
    // a value of a trivially copyable type whose size is a whole number of words.
    static std::uint64_t* Stream(std::uint64_t* at, std::uint64_t word) {
        Store(at, word);
        return at + 1;
    }
    static std::uint64_t* StreamBytes(std::uint64_t* at, const void* data, std::size_t bytes) {
        const std::size_t whole = bytes / 8, tail = bytes % 8;
        const auto* in = static_cast<const char*>(data);
        for (std::size_t k = 0; k < whole; ++k) {
            std::uint64_t word;
            std::memcpy(&word, in + 8 * k, sizeof word);
            Store(at + k, word);
        }
        if (tail == 0) return at + whole;
        // The last bytes four, two and one at a time: copies of a known size, made in place.
        const char* last = in + 8 * whole;
        std::uint64_t word = 0;
        std::size_t done = 0;
        if ((tail & 4) != 0) {
            std::uint32_t part;
            std::memcpy(&part, last, sizeof part);
            word = part;
            done = 4;
        }
        if ((tail & 2) != 0) {
            std::uint16_t part;
            std::memcpy(&part, last + done, sizeof part);
            word |= std::uint64_t{part} << (8 * done);
            done += 2;
        }
        if ((tail & 1) != 0) word |= std::uint64_t{static_cast<unsigned char>(last[done])} << (8 * done);
        Store(at + whole, word);
        return at + whole + 1;
    }
    template <typename Value>
    static std::uint64_t* StreamValue(std::uint64_t* at, const Value& value) {
        static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) % 8 == 0);
        return StreamBytes(at, &value, sizeof value);
    }

    // Orders the streamed stores so far before the stores that follow (the hand-over's).
    static void Published() {
#if defined(__SSE2__)
        _mm_sfence();
#endif
    }

private:
    static void Store(std::uint64_t* at, std::uint64_t word) {
#if defined(__SSE2__)
        _mm_stream_si64(reinterpret_cast<long long*>(at), static_cast<long long>(word));
#else
        *at = word;
#endif
    }
    // Where the next words go, the buffer grown where it has no room for them.
    std::uint64_t* Extend(std::size_t words) {
        if (used_ + words > capacity_) Reserve(used_ + words > 2 * capacity_ ? used_ + words : 2 * capacity_);
        std::uint64_t* at = words_.get() + used_;
        used_ += words;
        return at;
    }

    std::unique_ptr<std::uint64_t[]> words_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

inline void StreamedWords::Reserve(std::size_t words) {
    if (words <= capacity_) return;
    // Left uninitialised: every word is written before it is read.
    std::unique_ptr<std::uint64_t[]> grown(new std::uint64_t[words]);
    // The streamed stores so far reach memory before they are copied.
    Published();
    if (used_ > 0) std::memcpy(grown.get(), words_.get(), used_ * sizeof(std::uint64_t));
    words_ = std::move(grown);
    capacity_ = words;
}
