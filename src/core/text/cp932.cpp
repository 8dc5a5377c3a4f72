#include "core/text/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velbrook {
namespace {

// One converter per thread and direction; iconv descriptors are not thread-safe.
class Converter {
  public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns false with errno set on the first failure.
    // in/inLeft and out/outLeft advance past what was converted.
    bool convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        char* src = const_cast<char*>(in);
        size_t r = iconv(m_cd, &src, &inLeft, &out, &outLeft);
        in = src;
        return r != static_cast<size_t>(-1);
    }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t m_cd;
};

Converter& encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence that starts with lead byte c (1 for a stray byte).
size_t utf8SequenceLength(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

// Packs up to three UTF-8 bytes and their count into one word; 0 is "no character".
constexpr std::uint32_t packUtf8(const char* p, size_t n) {
    std::uint32_t e = static_cast<std::uint32_t>(n) << 24;
    for (size_t i = 0; i < n; ++i) e |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return e;
}

constexpr std::uint32_t kReplacementEntry = packUtf8(kReplacement.data(), kReplacement.size());

// Every character of the code page, looked up instead of converted: records are decoded field by
// field, and a converter call per field costs more than the field. The table is filled once from
// the system's converter, so both give the same text.
struct DecodeTable {
    std::array<std::uint32_t, 256> single{};  // a byte that is a character by itself
    std::array<int, 256> leadIndex{};         // a byte that starts a two-byte character: its row
    std::vector<std::uint32_t> pairs;         // row * 256 + trail byte

    DecodeTable() {
        leadIndex.fill(-1);
        Converter cv("UTF-8", "CP932");
        // The one character the bytes make, packed; 0 when they make none or more than one.
        auto decodeOne = [&cv](const char* in, size_t n) -> std::uint32_t {
            char buf[8];
            const char* src = in;
            size_t srcLeft = n;
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            cv.reset();
            if (!cv.convert(src, srcLeft, dst, dstLeft) || srcLeft != 0) return 0;
            const size_t len = static_cast<size_t>(dst - buf);
            if (len == 0 || len > 3 || utf8SequenceLength(static_cast<unsigned char>(buf[0])) != len) return 0;
            return packUtf8(buf, len);
        };
        int rows = 0;
        for (int b = 0x80; b < 0x100; ++b) {
            const char one = static_cast<char>(b);
            single[static_cast<size_t>(b)] = decodeOne(&one, 1);
            if (single[static_cast<size_t>(b)] != 0) continue;
            std::vector<std::uint32_t> row(256);
            bool any = false;
            for (int t = 0; t < 0x100; ++t) {
                const char two[2] = {one, static_cast<char>(t)};
                row[static_cast<size_t>(t)] = decodeOne(two, 2);
                any = any || row[static_cast<size_t>(t)] != 0;
            }
            if (!any) continue;
            leadIndex[static_cast<size_t>(b)] = rows++;
            pairs.insert(pairs.end(), row.begin(), row.end());
        }
    }
};

const DecodeTable& decodeTable() {
    static const DecodeTable table;
    return table;
}

}  // namespace

bool isAscii(std::string_view bytes) {
    for (unsigned char c : bytes) {
        if (c >= 0x80) return false;
    }
    return true;
}

void decodeCp932Into(std::string_view bytes, std::string& out) {
    if (isAscii(bytes)) {
        out.append(bytes);
        return;
    }
    const DecodeTable& table = decodeTable();
    // A CP932 byte never becomes more than three UTF-8 bytes (U+FFFD included).
    const size_t start = out.size();
    out.resize(start + bytes.size() * 3);
    char* dst = out.data() + start;
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = src + bytes.size();
    auto put = [&dst](std::uint32_t e) {
        const unsigned n = e >> 24;
        dst[0] = static_cast<char>(e);
        dst[1] = static_cast<char>(e >> 8);
        dst[2] = static_cast<char>(e >> 16);
        dst += n;
    };
    while (src < end) {
        const unsigned char c = *src;
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            ++src;
            continue;
        }
        if (const std::uint32_t e = table.single[c]) {
            put(e);
            ++src;
            continue;
        }
        const int lead = table.leadIndex[c];
        if (lead >= 0 && src + 1 < end) {
            if (const std::uint32_t e = table.pairs[static_cast<size_t>(lead) * 256 + src[1]]) {
                put(e);
                src += 2;
                continue;
            }
        }
        // Undecodable byte (or a lead byte cut off at the end): replace it and carry on.
        put(kReplacementEntry);
        ++src;
    }
    out.resize(static_cast<size_t>(dst - out.data()));
}

std::string decodeCp932(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    decodeCp932Into(bytes, out);
    return out;
}

std::string encodeCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    std::string out(utf8.size() + 4, '\0');  // CP932 is never longer than UTF-8
    char* dst = out.data();
    size_t dstLeft = out.size();
    const char* src = utf8.data();
    size_t srcLeft = utf8.size();
    Converter& cv = encoder();
    while (srcLeft > 0) {
        if (cv.convert(src, srcLeft, dst, dstLeft)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            *dst++ = '?';
            --dstLeft;
            size_t skip = utf8SequenceLength(static_cast<unsigned char>(*src));
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
            cv.reset();
        } else {
            break;
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

}  // namespace velbrook
