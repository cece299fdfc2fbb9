#pragma once
// Storage for one value per NC block, in pages of 256 entries.
//
// Most quantities of an NC program stay the same for long runs of blocks (modes, tool
// words, arc offsets of straight moves), so a page whose entries are all equal keeps just
// that one value. The first different value gives the page its own array. Pages are never
// moved or reallocated, so appending is constant time and resident memory follows the
// number of entries, not the history of growth.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

template <typename T>
class PagedValues {
public:
    static constexpr std::int32_t PageBits = 8;
    static constexpr std::int32_t PageSize = 1 << PageBits;

    // Appends the value and returns the new count.
    std::int32_t Add(T value) {
        const std::int32_t slot = count_ & (PageSize - 1);
        if (slot == 0) {
            pages_.push_back(Page{value, nullptr});
        } else {
            Page& page = pages_.back();
            if (page.values) {
                page.values[slot] = value;
            } else if (!SameBits(page.same, value)) {
                // Entries past the newest are written before they are read.
                page.values = std::make_unique_for_overwrite<T[]>(PageSize);
                for (std::int32_t k = 0; k < slot; ++k) page.values[k] = page.same;
                page.values[slot] = value;
            }
        }
        return ++count_;
    }

    // Appends the newest value once more (the caller keeps Count() > 0); the common case of a
    // modal history, cheaper than comparing the value again.
    std::int32_t Repeat() {
        const std::int32_t slot = count_ & (PageSize - 1);
        if (slot == 0) {
            pages_.push_back(Page{Last(), nullptr});
        } else if (Page& page = pages_.back(); page.values) {
            page.values[slot] = page.values[slot - 1];
        }
        return ++count_;
    }

    // The value at index; the caller keeps 0 <= index < Count().
    T At(std::int32_t index) const {
        assert(index >= 0 && index < count_);
        const Page& page = pages_[static_cast<std::size_t>(index >> PageBits)];
        return page.values ? page.values[index & (PageSize - 1)] : page.same;
    }

    T Last() const { return At(count_ - 1); }

    // Gives back the storage of the pages that hold only entries before index. Those entries
    // must not be read again; the newest ones stay as they are.
    void DropBefore(std::int32_t index) {
        const auto whole = static_cast<std::size_t>(std::max(index, 0) >> PageBits);
        for (std::size_t p = dropped_; p < whole && p + 1 < pages_.size(); ++p) pages_[p].values.reset();
        dropped_ = std::max(dropped_, std::min(whole, pages_.empty() ? 0 : pages_.size() - 1));
    }
    std::int32_t Count() const { return count_; }

private:
    struct Page {
        T same;
        std::unique_ptr<T[]> values;
    };

    // Bit for bit, so that -0.0 and a NaN are kept exactly as added.
    static bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

    std::vector<Page> pages_;
    std::int32_t count_ = 0;
    std::size_t dropped_ = 0;  // pages below this one have given their storage back
};
