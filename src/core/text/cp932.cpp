#include "core/text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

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

Converter& decoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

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
    // A CP932 byte never becomes more than three UTF-8 bytes (U+FFFD included).
    const size_t start = out.size();
    out.resize(start + bytes.size() * 3);
    char* dst = out.data() + start;
    size_t dstLeft = bytes.size() * 3;
    const char* src = bytes.data();
    size_t srcLeft = bytes.size();
    Converter& cv = decoder();
    while (srcLeft > 0) {
        if (cv.convert(src, srcLeft, dst, dstLeft)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Undecodable byte (or a lead byte cut off at the end): replace it and carry on.
            for (char r : kReplacement) *dst++ = r;
            dstLeft -= kReplacement.size();
            ++src;
            --srcLeft;
            cv.reset();
        } else {
            break;  // E2BIG cannot happen with a 3x buffer
        }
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
