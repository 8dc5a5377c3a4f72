/*
 * Cuts 1-based fields out of a raw record, returning nothing when the field runs past the record's
 * end, and decodes them from CP932. It also formats a date field as yyyy/MM/dd and can insert a
 * decimal point after a given number of leading bytes.
 */
#include "core/records/field_format.h"

#include "core/text/cp932.h"

namespace velbrook {

std::optional<std::string_view> wholeField(std::string_view record, Field f) {
    // The position is 1-based, so a position of 0 or a non-positive length gives no field.
    if (f.pos < 1 || f.len <= 0) return std::nullopt;
    const auto start = static_cast<std::size_t>(f.pos - 1);
    const auto len = static_cast<std::size_t>(f.len);
    if (start + len > record.size()) return std::nullopt;
    return record.substr(start, len);
}

std::string fieldDate(std::string_view record, int pos) {
    auto d = wholeField(record, Field{pos, 8});
    if (!d) return {};
    // Sliced as bytes before decoding, so a garbled byte cannot shift the separators.
    return decodeCp932(d->substr(0, 4)) + "/" + decodeCp932(d->substr(4, 2)) + "/" + decodeCp932(d->substr(6, 2));
}

std::string fieldPointed(std::string_view record, Field f, int whole) {
    auto b = wholeField(record, f);
    // For example, whole = 2 on the bytes "550" gives "55.0". A value of whole above the field
    // length gives "".
    if (!b || whole < 0 || whole > f.len) return {};
    const auto w = static_cast<std::size_t>(whole);
    return decodeCp932(b->substr(0, w)) + "." + decodeCp932(b->substr(w));
}

}  // namespace velbrook
