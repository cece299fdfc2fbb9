#pragma once
// Lists of texts for the per-block histories of a program of millions of lines.
//
// A std::u16string per entry would cost several times the text itself. Here every text
// lives once in a shared pool of large pages, and an entry is an 8-byte reference to it.
// Texts whose code units are all below U+0100 (nearly every NC line) are kept at one byte
// per unit. Several lists may share a pool, so that an entry can refer to a stretch of a
// text that another list already holds (the code part of a line is usually the whole line).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PagedValues.h"

class TextPool {
public:
    // 0 is the empty text; any other value names a stored stretch of the pool.
    using Ref = std::uint64_t;

    Ref Store(std::u16string_view text);
    // The stretch [offset, offset + length) of a stored text, without storing it again.
    // Fails (false) only for a text too long for a plain reference.
    bool TrySlice(Ref ref, std::size_t offset, std::size_t length, Ref& slice) const;

    std::size_t Length(Ref ref) const;
    // Gives back the pages that lie wholly before the text of ref; texts stored there must not
    // be read again.
    void DropBefore(Ref ref);
    std::u16string Text(Ref ref) const;
    void AppendTo(std::u16string& out, Ref ref) const;
    bool Equals(Ref ref, std::u16string_view text) const;

private:
    static constexpr int PageBits = 20;
    static constexpr std::uint64_t PageBytes = std::uint64_t{1} << PageBits;
    static constexpr int LengthBits = 23;
    static constexpr std::uint64_t LongLength = (std::uint64_t{1} << LengthBits) - 1;
    static constexpr std::uint64_t WideFlag = std::uint64_t{1} << 63;

    static std::uint64_t OffsetOf(Ref ref) { return (ref & ~WideFlag) >> LengthBits; }
    static bool IsWide(Ref ref) { return (ref & WideFlag) != 0; }
    const unsigned char* Bytes(std::uint64_t offset) const;
    std::uint64_t Reserve(std::size_t bytes);

    std::vector<std::unique_ptr<unsigned char[]>> pages_;
    std::uint64_t pageUsed_ = PageBytes;  // forces a page on the first store
    // Lengths of texts of LongLength units or more, by offset, in the order stored.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> longLengths_;
};

class qTextList {
public:
    explicit qTextList(std::shared_ptr<TextPool> pool = std::make_shared<TextPool>())
        : pool_(std::move(pool)) {}

    // Appends the text and returns the new count.
    std::int32_t Add(std::u16string_view text) { return refs_.Add(pool_->Store(text)); }
    // Appends a text already stored in this list's pool.
    std::int32_t AddRef(TextPool::Ref ref) { return refs_.Add(ref); }

    // The text of entry index, or an empty text outside the list.
    std::u16string Get(std::int32_t index) const {
        return InRange(index) ? pool_->Text(refs_.At(index)) : std::u16string();
    }
    void AppendTo(std::u16string& out, std::int32_t index) const {
        if (InRange(index)) pool_->AppendTo(out, refs_.At(index));
    }
    TextPool::Ref RefAt(std::int32_t index) const { return InRange(index) ? refs_.At(index) : 0; }
    // Entries before index will not be read again (the pool's pages are dropped separately).
    void ForgetBefore(std::int32_t index) { refs_.DropBefore(index); }
    std::int32_t Count() const { return refs_.Count(); }
    const TextPool& Pool() const { return *pool_; }

private:
    bool InRange(std::int32_t index) const { return index >= 0 && index < refs_.Count(); }

    std::shared_ptr<TextPool> pool_;
    PagedValues<TextPool::Ref> refs_;
};
