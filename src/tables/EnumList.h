#pragma once

#include <algorithm>
#include <vector>

/** An ordered list of values of one enumeration; a value given twice is held twice. */
template <typename T>
struct EnumList
{
    EnumList() = default;
    explicit EnumList (std::vector<T> entries) : values (std::move (entries)) {}

    bool contains (T value) const noexcept { return std::find (values.begin(), values.end(), value) != values.end(); }
    bool isEmpty() const noexcept { return values.empty(); }

    std::vector<T> values;
};
