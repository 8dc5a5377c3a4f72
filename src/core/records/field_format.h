#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/jv_record.h"

namespace velbrook {

// A table of repeated fields: entry (i, j), 1-based, at pos + rowStride * (i - 1) + colStride * (j - 1).
// An index outside the table gives an empty field.
struct FieldGrid {
    int pos = 0;
    int len = 0;
    int rowStride = 0;
    int colStride = 0;
    int rows = 0;
    int cols = 0;
    constexpr bool has(int i, int j) const { return i >= 1 && i <= rows && j >= 1 && j <= cols; }
    constexpr Field operator()(int i, int j) const {
        return has(i, j) ? Field{pos + rowStride * (i - 1) + colStride * (j - 1), len} : Field{};
    }
};

// The first n bytes of a field (prize money kept with fewer digits than stored).
constexpr Field headOf(Field f, int n) { return Field{f.pos, std::min(n, f.len)}; }

// The field when the record holds all of it; nullopt for an empty field or a cut record.
std::optional<std::string_view> wholeField(std::string_view record, Field f);

// yyyy/mm/dd from the 8-byte date at pos; empty when the record ends inside it.
std::string fieldDate(std::string_view record, int pos);

// A number written with a point after the first `whole` characters ("550", 2 -> "55.0").
// Empty for an empty field or when the record ends inside it.
std::string fieldPointed(std::string_view record, Field f, int whole);

}  // namespace velbrook
