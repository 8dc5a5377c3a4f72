// The settings-file reader and writer: after a write or a removal the file reads back what was
// written (as the reading rules leave it), other keys keep their values, a second reader of the
// file agrees with the first, and a refused edit leaves the file as it was.
//
// Input: flags byte, then section, key, value, a second section and key, each ended by 0x01, then
// the file.

#include <optional>
#include <string>

#include "core/app/ini_file.h"
#include "core/records/atomic_file.h"
#include "core/text/cp932.h"
#include "fuzz_support.h"

using namespace velbrook;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// What ReadIni gives back for a value written in a file of this encoding.
std::string readBack(std::string_view value, bool utf8) {
    value = value.substr(0, value.find('\0'));
    std::string v = utf8 ? std::string(value) : decodeCp932(encodeCp932(value));
    std::string_view t = trimBlanks(v);
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
        t = t.substr(1, t.size() - 2);
    int chars = 0;
    std::size_t i = 0;
    while (i < t.size() && chars < IniFile::kMaxValueChars) {
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return std::string(t.substr(0, i));
}

// A name the file can hold as given.
bool survives(std::string_view name, bool utf8) { return utf8 || decodeCp932(encodeCp932(name)) == name; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.byte();
    const std::string section(in.until('\x01'));
    const std::string key(in.until('\x01'));
    const std::string value(in.until('\x01'));
    const std::string section2(in.until('\x01'));
    const std::string key2(in.until('\x01'));
    const std::string_view file = in.rest();
    const bool remove = flags & 1;

    const auto path = fuzz::scratch() / "Velbrookjv.ini";
    if (!fuzz::writeBytes(path, file)) fuzz::fail("cannot write a scratch file");
    IniFile ini(path);
    const bool utf8 = file.starts_with("\xEF\xBB\xBF");
    const std::string other = ini.ReadIni(section2, key2);
    (void)ini.HasKey(section, key);

    const bool ok = remove ? ini.RemoveKey(section, key) : ini.WriteIni(section, key, value);
    std::string after;
    if (!readWholeFile(path, after)) fuzz::fail("settings file gone");
    if (!ok) {
        if (after != file) fuzz::fail("a refused edit changed the file");
        return 0;
    }

    IniFile fresh(path);
    for (IniFile* f : {&ini, &fresh}) {
        const bool sameKey = sameName(trimBlanks(section), trimBlanks(section2)) && sameName(key, trimBlanks(key2));
        if (!sameKey && f->ReadIni(section2, key2) != other) fuzz::fail("another key changed", key2);
        if (!survives(section, utf8) || !survives(key, utf8)) continue;
        if (remove) {
            if (f->HasKey(section, key)) fuzz::fail("removed key still there", key);
        } else if (f->ReadIni(section, key) != readBack(value, utf8)) {
            fuzz::fail("value does not read back", f->ReadIni(section, key));
        }
    }
    if (ini.ReadIni(section2, key2) != fresh.ReadIni(section2, key2)) fuzz::fail("two readers disagree");
    return 0;
}
