// An ordered list read by 1-based positions, as every list the program shows the user is counted.
#pragma once

#include <cstdint>
#include <vector>

#include "text/text.h"

namespace text {

template <typename Item>
class OneBasedList {
public:
    std::int64_t count() const { return static_cast<std::int64_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    bool has(std::int64_t position) const { return position >= 1 && position <= count(); }

    // Callers check has() first; a position outside the list is a programming error.
    const Item& at(std::int64_t position) const { return items_.at(static_cast<std::size_t>(position - 1)); }

    void append(Item item) { items_.push_back(std::move(item)); }
    void clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Item> items_;
};

using TextList = OneBasedList<Text>;

}  // namespace text
