#include "LineBuffer.h"

#include <algorithm>

std::size_t LineBuffer::LineAt(std::size_t offset) const {
    // The first line whose end lies beyond the offset holds it.
    return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), offset) - ends_.begin());
}
