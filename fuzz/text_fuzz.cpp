// The CP932 codec and the width helpers: decoding never fails, what decodes without a
// replacement character encodes to the same text again, widths count the encoded bytes, and
// the fixed-width helpers give exactly the width asked.
//
// Input: start, length and width bytes, an 8-byte double, a format pattern ended by 0x01, then
// the bytes.

#include <cstring>
#include <string>

#include "core/text/cp932.h"
#include "core/text/dates.h"
#include "core/text/fixed_width.h"
#include "core/text/vb_format.h"
#include "core/text/width_conv.h"
#include "fuzz_support.h"

using namespace velbrook;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int start = in.pick(0, 80);
    const int length = in.pick(0, 80);
    const int width = in.pick(0, 80);
    double number = 0;
    unsigned char raw[sizeof number];
    for (unsigned char& b : raw) b = in.byte();
    std::memcpy(&number, raw, sizeof number);
    const std::string pattern(in.until('\x01'));
    const std::string_view bytes = in.rest();

    // Decoding is total; a text without replacements survives a round trip.
    const std::string text = decodeCp932(bytes);
    if (text.find("\xEF\xBF\xBD") == std::string::npos && decodeCp932(encodeCp932(text)) != text)
        fuzz::fail("decoded text does not survive encoding", text);
    std::string into = "x";
    decodeCp932Into(bytes, into);
    if (into != "x" + text) fuzz::fail("decodeCp932Into differs from decodeCp932");
    (void)encodeCp932(bytes);  // any bytes as UTF-8, broken sequences included
    (void)isAscii(bytes);

    // Widths count the encoded bytes.
    const int len = SjisLen(text);
    if (len != static_cast<int>(encodeCp932(text).size())) fuzz::fail("SjisLen is not the encoded length", text);
    const std::string mid = SjisMid(text, start, length);
    const int expected = start < 1 ? 0 : std::max(0, std::min(length, len - start + 1));
    if (SjisLen(mid) != expected) fuzz::fail("SjisMid width", text);
    const std::string trimmed = Trim(text);
    for (const std::string& fixed : {FixLeft(text, width), FixRight(text, width)}) {
        if (SjisLen(fixed) != width) fuzz::fail("fixed width", text);
    }
    (void)FixNumber(text, width);
    (void)SjisLen(bytes);
    (void)SjisMid(bytes, start, length);
    (void)TrimAscii(bytes);

    // Narrow and wide forms.
    const std::string wide = ToWide(text);
    (void)ToNarrow(text);
    (void)ToNarrow(wide);
    (void)ToWide(bytes);
    (void)ToNarrow(bytes);

    // Numbers, dates and the other display helpers.
    (void)LeadingNumber(bytes);
    (void)VbFormat(number, pattern);
    (void)VbFormat(LeadingNumber(bytes), pattern);
    (void)RoundHalfEven(number, start - 40);
    (void)parseDate(bytes);
    (void)PairText(bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2));
    (void)TrioText(pattern, bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2));
    (void)IntervalText(pattern, bytes);
    (void)SortedKey3(start, length, width);
    return 0;
}
