/*
 * Reads and edits an INI file while keeping every untouched byte. The whole file is parsed into
 * Line records that hold raw bytes, a line ending and a classification. Lookups scan those records
 * for the first matching section and then the first matching key. A stat-based Stamp lets
 * load(false) reuse the parsed lines until the file changes on disk. Edits go through Apply: it
 * takes the file lock, re-reads the file, applies each IniEdit to a copy of the lines with
 * applyTo, and joins raw text and line endings back together. It then writes the result
 * atomically, and adopts the copy and a fresh stamp only after that write succeeds.
 */
#include "core/app/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/records/atomic_file.h"
#include "core/text/cp932.h"

namespace velbrook {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Only space, tab and CR count as blanks, so a full-width space stays part of a name or value.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

// The first kMaxValueChars characters of a UTF-8 text, stopping at a NUL.
std::string cutValue(std::string_view v) {
    // Example: 300 ASCII characters give the first 254 bytes. A value made entirely of three-byte
    // characters is cut after 762 bytes.
    std::size_t nul = v.find('\0');
    if (nul != std::string_view::npos) v = v.substr(0, nul);
    int chars = 0;
    std::size_t i = 0;
    while (i < v.size()) {
        if (chars == IniFile::kMaxValueChars) return std::string(v.substr(0, i));
        ++i;
        while (i < v.size() && (static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return std::string(v);
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile::IniFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool IniFile::exists() const { return currentStamp().present; }

IniFile::Stamp IniFile::currentStamp() const {
    Stamp s;
    struct stat st {};
    // A failed stat, for example on a missing file, leaves present false, and the file is treated
    // as empty.
    if (::stat(m_path.c_str(), &st) != 0) return s;
    s.present = true;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    // Nanoseconds since the epoch, so two writes within the same second still give different
    // stamps when the file system records the difference.
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

std::string IniFile::decode(std::string_view bytes) const { return m_utf8 ? std::string(bytes) : decodeCp932(bytes); }

std::string IniFile::encode(std::string_view text) const { return m_utf8 ? std::string(text) : encodeCp932(text); }

bool IniFile::fail(std::string message) {
    m_error = std::move(message);
    return false;
}

bool IniFile::load(bool force) {
    Stamp now = currentStamp();
    // A cached view is reused only when the size, inode and mtime all match the last read.
    if (!force && m_loaded && now == m_stamp) return true;
    // The cache is reset before reading, so a failed read leaves m_loaded false and the next call
    // tries again instead of serving stale lines.
    m_loaded = false;
    m_lines.clear();
    m_utf8 = false;
    if (now.present) {
        std::string bytes;
        if (!readWholeFile(m_path, bytes)) {
            return fail("cannot read " + m_path.string() + ": " + FileErrorText(errno));
        }
        parseInto(bytes, m_lines, m_utf8);
    }
    m_stamp = now;
    m_loaded = true;
    return true;
}

void IniFile::parseInto(std::string_view bytes, std::vector<Line>& lines, bool& utf8) const {
    // The UTF-8 flag is set here, before classification. classify decodes with m_utf8, and load
    // passes that member in as utf8.
    utf8 = bytes.starts_with(kUtf8Bom);
    if (utf8) bytes.remove_prefix(kUtf8Bom.size());
    while (!bytes.empty()) {
        Line line;
        // Lines end in CR LF, LF, or CR alone (as old Macintosh editors write them).
        const std::size_t nl = bytes.find_first_of("\r\n");
        if (nl == std::string_view::npos) {
            line.raw = bytes;
            bytes = {};
        } else {
            line.raw = bytes.substr(0, nl);
            // A CR followed by LF is one ending; any other CR or LF ends the line alone. Example:
            // "a\r\rb" gives "a" with CR, an empty line with CR, and "b" with no ending.
            line.eol = bytes.substr(nl, bytes.compare(nl, 2, "\r\n") == 0 ? 2 : 1);
            bytes.remove_prefix(nl + line.eol.size());
        }
        lines.push_back(std::move(line));
    }
    for (Line& l : lines) classify(l);
}

void IniFile::classify(Line& line) const {
    line.kind = Kind::Other;
    line.name.clear();
    line.value.clear();
    // Names are taken from the decoded text, while raw keeps the bytes as they are on disk.
    std::string text = decode(line.raw);
    std::string_view t = trimBlanks(text);
    if (t.empty() || t.front() == ';') return;
    if (t.front() == '[') {
        // The last ']' closes the header, so "[a]b]" names section "a]b". A '[' line with no ']'
        // stays Other.
        std::size_t close = t.rfind(']');
        if (close == std::string_view::npos) return;
        line.kind = Kind::Section;
        line.name = trimBlanks(t.substr(1, close - 1));
        return;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view name = trimBlanks(t.substr(0, eq));
    if (name.empty()) return;
    std::string_view value = trimBlanks(t.substr(eq + 1));
    // Example: "x" in matching double or single quotes gives x. A lone quote character, or
    // mismatched quotes, is kept as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    line.kind = Kind::Key;
    line.name = name;
    line.value = value;
}

const IniFile::Line* IniFile::find(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const Line& l : m_lines) {
        if (l.kind == Kind::Section) {
            // Once the first section of the name has been passed, later sections of the same name
            // are not searched.
            if (inSection) return nullptr;  // only the first section of the name counts
            inSection = sameName(l.name, section);
        } else if (inSection && l.kind == Kind::Key && sameName(l.name, key)) {
            return &l;
        }
    }
    return nullptr;
}

std::string IniFile::ReadIni(std::string_view section, std::string_view key) {
    // When the load fails, the reason is in lastError.
    if (!load(false)) return "";
    const Line* l = find(section, key);
    return l ? cutValue(l->value) : std::string();
}

bool IniFile::HasKey(std::string_view section, std::string_view key) {
    return load(false) && find(section, key) != nullptr;
}

std::string IniFile::defaultEol() const {
    for (const Line& l : m_lines) {
        if (!l.eol.empty()) return l.eol;
    }
    // An empty file, or one whose only line has no ending, gets CR LF.
    return "\r\n";
}

bool IniFile::applyTo(std::vector<Line>& lines, const IniEdit& edit) {
    std::string_view section = trimBlanks(edit.section);
    std::string_view key = trimBlanks(edit.key);
    // A section name may be empty, but not padded with blanks, and it must not contain a line
    // break, ']' or NUL. Any of these would make it parse back under a different name.
    if (section.size() != edit.section.size() || hasLineBreak(section) || section.find(']') != std::string_view::npos ||
        section.find('\0') != std::string_view::npos) {
        return fail("unusable section name '" + edit.section + "'");
    }
    // A key starting with '[' or ';' would be read back as a header or a comment.
    if (key.empty() || key.size() != edit.key.size() || hasLineBreak(key) || key.find('=') != std::string_view::npos ||
        key.front() == '[' || key.front() == ';' || key.find('\0') != std::string_view::npos) {
        return fail("unusable key name '" + edit.key + "'");
    }

    if (!edit.value) {
        bool inSection = false;
        // Every section header switches the flag, so matching key lines are dropped under every
        // section of that name, not just the first.
        std::erase_if(lines, [&](const Line& l) {
            if (l.kind == Kind::Section) inSection = sameName(l.name, section);
            return inSection && l.kind == Kind::Key && sameName(l.name, key);
        });
        return true;
    }

    std::string_view value = *edit.value;
    // find gives npos when there is no NUL, and substr then keeps the whole value.
    value = value.substr(0, value.find('\0'));
    if (hasLineBreak(value)) return fail("a value of [" + edit.section + "] " + edit.key + " holds a line break");

    const std::string eol = defaultEol();
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Kind::Section && sameName(lines[i].name, section)) {
            header = i;
            break;
        }
    }
    Line fresh;
    fresh.raw = encode(std::string(key) + "=" + std::string(value));
    fresh.eol = eol;
    classify(fresh);

    if (header == lines.size()) {
        // Gives an unterminated last line an ending, so the new header does not join it on the
        // same line.
        if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol;
        Line head;
        head.raw = encode("[" + std::string(section) + "]");
        head.eol = eol;
        classify(head);
        lines.push_back(std::move(head));
        lines.push_back(std::move(fresh));
        return true;
    }
    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i) {
        if (lines[i].kind != Kind::Key) continue;
        if (sameName(lines[i].name, key)) {
            // Keep the key as spelled in the file; '=' is never a CP932 trail byte.
            Line& l = lines[i];
            // The text after '=' is replaced whole. Old quotes and padding go, and the key's
            // spelling and any blanks before '=' stay.
            l.raw = l.raw.substr(0, l.raw.find('=') + 1) + encode(value);
            classify(l);
            return true;
        }
        // New keys go after the section's last key line, not at its end. In "[S]", "a=1", ";
        // note", "[T]", the new key lands between "a=1" and "; note".
        insertAt = i + 1;
    }
    // insertAt is at least header + 1, so the line before it is either the header or the last key.
    if (lines[insertAt - 1].eol.empty()) lines[insertAt - 1].eol = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(fresh));
    return true;
}

bool IniFile::Apply(std::span<const IniEdit> edits) {
    if (edits.empty()) return true;
    // Read, change and write under the file's lock, so that a change another program makes at
    // the same moment is not written over.
    std::string why;
    const FileLock lock = FileLock::acquire(m_path, kFileLockTimeout, &why);
    if (!lock.held()) return fail(why);
    // Always start from the file as it is now, never from a stale view.
    if (!load(true)) return false;
    // Edits work on a copy, so an invalid edit or a failed write leaves m_lines as just loaded.
    // Nothing is written unless every edit passes.
    std::vector<Line> lines = m_lines;
    for (const IniEdit& e : edits) {
        if (!applyTo(lines, e)) return false;
    }
    std::string out;
    if (m_utf8) out += kUtf8Bom;
    for (const Line& l : lines) {
        out += l.raw;
        out += l.eol;
    }
    if (!writeFileAtomic(m_path, out, &why)) return fail(why);
    m_lines = std::move(lines);
    // Stamping after the write keeps the next load(false) from re-parsing the file just written.
    m_stamp = currentStamp();
    m_loaded = true;
    return true;
}

bool IniFile::WriteIni(std::string_view section, std::string_view key, std::string_view value) {
    IniEdit e{std::string(section), std::string(key), std::string(value)};
    return Apply(std::span<const IniEdit>(&e, 1));
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
    IniEdit e{std::string(section), std::string(key), std::nullopt};
    return Apply(std::span<const IniEdit>(&e, 1));
}

bool IniFile::CreateWithSections(std::span<const std::string_view> sections) {
    // An existing file is left as it is and not loaded here.
    if (exists()) return true;
    std::string out;
    for (std::string_view s : sections) {
        // New files are always CP932 with CR LF endings. An empty span creates an empty file.
        out += encodeCp932("[" + std::string(s) + "]");
        out += "\r\n";
    }
    std::string why;
    int err = 0;
    // Another program creating it at the same moment wins; its file is the one kept.
    if (!writeFileExclusive(m_path, out, &why, &err) && err != EEXIST) return fail(why);
    return load(true);
}

}  // namespace velbrook
