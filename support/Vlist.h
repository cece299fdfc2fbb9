#pragma once
// Growable value lists that never fail on a read: an index outside the list is clamped to
// the nearest entry, and an empty list answers with a fixed marker.

#include <cstdint>

#include "PagedValues.h"

// What an empty list answers, and what a word records for a block that lacks its letter.
inline constexpr double ListEmptyValue = -99991.999;

template <typename T>
class qValueList {
public:
    qValueList() = default;
    qValueList(qValueList&&) noexcept = default;
    qValueList& operator=(qValueList&&) noexcept = default;
    virtual ~qValueList() = default;

    // Appends the value and returns the new count.
    std::int32_t Add(T value) { return Items.Add(value); }

    // Clamped read: a negative index reads the first entry, an index past the end the last.
    T Get(std::int32_t index) const {
        const std::int32_t count = Items.Count();
        if (count == 0) return static_cast<T>(ListEmptyValue);  // -99991 for integers
        if (index < 0) index = 0;
        if (index >= count) index = count - 1;
        return Items.At(index);
    }

    std::int32_t Count() const { return Items.Count(); }
    // Entries before index will not be read again; their storage is given back.
    void ForgetBefore(std::int32_t index) { Items.DropBefore(index); }

protected:
    PagedValues<T> Items;
};

class qDoubleList : public qValueList<double> {};
class qIntList : public qValueList<std::int32_t> {};
