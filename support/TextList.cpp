#include "TextList.h"

#include <algorithm>
#include <cstring>

#include "Resident.h"

namespace {

// Every unit or-ed together, without a branch per unit: nearly every text fits.
bool FitsInOneByte(std::u16string_view text) {
    char16_t all = 0;
    for (const char16_t unit : text) all |= unit;
    return all <= 0xFF;
}

}  // namespace

std::uint64_t TextPool::Reserve(std::size_t bytes) {
    if (bytes <= PageBytes - pageUsed_) {
        const std::uint64_t offset = ((pages_.size() - 1) << PageBits) + pageUsed_;
        pageUsed_ += bytes;
        return offset;
    }
    const std::uint64_t offset = std::uint64_t{pages_.size()} << PageBits;
    if (bytes <= PageBytes) {
        pages_.push_back(std::make_unique_for_overwrite<unsigned char[]>(PageBytes));
        MakeResident(pages_.back().get(), PageBytes);
        pageUsed_ = bytes;
        return offset;
    }
    // A text larger than a page gets a buffer of its own that spans as many page numbers
    // as it needs, so that offsets keep mapping to a page by their high bits.
    pages_.push_back(std::make_unique_for_overwrite<unsigned char[]>(bytes));
    const std::size_t spanned = (bytes + PageBytes - 1) >> PageBits;
    pages_.resize(pages_.size() + spanned - 1);
    pageUsed_ = PageBytes;
    return offset;
}

const unsigned char* TextPool::Bytes(std::uint64_t offset) const {
    std::size_t page = offset >> PageBits;
    std::uint64_t inPage = offset & (PageBytes - 1);
    // Inside an oversized buffer the page slots after the first are empty.
    while (!pages_[page]) {
        --page;
        inPage += PageBytes;
    }
    return pages_[page].get() + inPage;
}

TextPool::Ref TextPool::Store(std::u16string_view text) {
    if (text.empty()) return 0;
    const bool wide = !FitsInOneByte(text);
    const std::size_t bytes = text.size() * (wide ? 2 : 1);
    const std::uint64_t offset = Reserve(bytes);
    unsigned char* out = const_cast<unsigned char*>(Bytes(offset));
    if (wide) {
        std::memcpy(out, text.data(), bytes);
    } else {
        for (std::size_t k = 0; k < text.size(); ++k) out[k] = static_cast<unsigned char>(text[k]);
    }
    std::uint64_t length = text.size();
    if (length >= LongLength) {
        longLengths_.emplace_back(offset, length);
        length = LongLength;
    }
    return (wide ? WideFlag : 0) | (offset << LengthBits) | length;
}

bool TextPool::TrySlice(Ref ref, std::size_t offset, std::size_t length, Ref& slice) const {
    if (length == 0) {
        slice = 0;
        return true;
    }
    if (length >= LongLength || offset + length > Length(ref)) return false;
    const std::uint64_t unit = IsWide(ref) ? 2 : 1;
    slice = (ref & WideFlag) | ((OffsetOf(ref) + offset * unit) << LengthBits) | length;
    return true;
}

std::size_t TextPool::Length(Ref ref) const {
    const std::uint64_t length = ref & LongLength;
    if (length != LongLength) return length;
    const std::uint64_t offset = OffsetOf(ref);
    const auto found = std::lower_bound(longLengths_.begin(), longLengths_.end(), std::make_pair(offset, std::uint64_t{0}));
    return found->second;
}

void TextPool::AppendTo(std::u16string& out, Ref ref) const {
    if (ref == 0) return;
    const std::size_t length = Length(ref);
    const unsigned char* bytes = Bytes(OffsetOf(ref));
    const std::size_t start = out.size();
    out.resize(start + length);
    if (IsWide(ref)) {
        std::memcpy(out.data() + start, bytes, length * 2);
    } else {
        for (std::size_t k = 0; k < length; ++k) out[start + k] = bytes[k];
    }
}

std::u16string TextPool::Text(Ref ref) const {
    std::u16string text;
    AppendTo(text, ref);
    return text;
}

bool TextPool::Equals(Ref ref, std::u16string_view text) const {
    if (Length(ref) != text.size()) return false;
    if (ref == 0) return true;
    const unsigned char* bytes = Bytes(OffsetOf(ref));
    if (IsWide(ref)) return std::memcmp(bytes, text.data(), text.size() * 2) == 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (bytes[k] != text[k]) return false;
    return true;
}

void TextPool::DropBefore(Ref ref) {
    if (ref == 0) return;
    // The page that holds the text's first byte: for a text larger than a page, the head of
    // its buffer, which must stay.
    std::size_t head = OffsetOf(ref) >> PageBits;
    while (head > 0 && !pages_[head]) --head;
    for (std::size_t p = 0; p < head; ++p) pages_[p].reset();
}
