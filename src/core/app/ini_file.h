#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velbrook {

// One change to an INI file: a value to write, or nullopt to remove the key.
struct IniEdit {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// A settings file with the rules of the Windows private-profile functions, bound to one path.
//
// - Sections and keys compare ASCII case-insensitively; the first section of a name and the
//   first key of a name in it win, as on Windows.
// - Names and values are trimmed of spaces and tabs; a value wrapped in matching quotes loses them.
// - Lines that are neither a header nor key=value (comments, blank lines, garbage) are kept
//   byte for byte, and so is every line an edit does not touch, line endings included.
// - The file is CP932 on disk (UTF-8 when it starts with a UTF-8 byte-order mark); every string
//   of this interface is UTF-8.
// - Every rewrite is atomic: a failed write leaves the old file and the cached view unchanged.
//
// The file is re-read when it changed on disk since the last look, so edits made by another
// program between two calls are not overwritten.
class IniFile {
  public:
    // The longest value ReadIni returns, in characters (a 255-character buffer with its NUL).
    static constexpr int kMaxValueChars = 254;

    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }
    bool exists() const;

    // The value, cut at its first NUL and after 254 characters; "" when the key is missing.
    std::string ReadIni(std::string_view section, std::string_view key);
    // True when the key is present (even with an empty value).
    bool HasKey(std::string_view section, std::string_view key);

    // Writes or replaces one key, adding the section at the end of the file when missing.
    // The value ends at its first NUL; a name or value that would break the line structure
    // (line breaks, '=' in a key, ']' in a section) is refused.
    bool WriteIni(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in every section of that name, so no duplicate resurfaces.
    bool RemoveKey(std::string_view section, std::string_view key);
    // Applies every edit in order and rewrites the file once.
    bool Apply(std::span<const IniEdit> edits);

    // Creates the file with exactly these section headers when it does not exist yet.
    // True when the file exists afterwards.
    bool CreateWithSections(std::span<const std::string_view> sections);

    // Why the last failing call failed.
    const std::string& lastError() const { return m_error; }

  private:
    enum class Kind : std::uint8_t { Other, Section, Key };
    struct Line {
        std::string raw;  // bytes on disk without the line ending
        std::string eol;  // "\r\n", "\n" or "" (last line)
        Kind kind = Kind::Other;
        std::string name;   // decoded section or key name
        std::string value;  // decoded value of a key line
    };
    struct Stamp {
        bool present = false;
        std::uint64_t size = 0, inode = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    Stamp currentStamp() const;
    bool load(bool force);
    void parseInto(std::string_view bytes, std::vector<Line>& lines, bool& utf8) const;
    void classify(Line& line) const;
    std::string decode(std::string_view bytes) const;
    std::string encode(std::string_view text) const;
    std::string defaultEol() const;
    bool applyTo(std::vector<Line>& lines, const IniEdit& edit);
    const Line* find(std::string_view section, std::string_view key) const;
    bool fail(std::string message);

    std::filesystem::path m_path;
    std::vector<Line> m_lines;
    bool m_utf8 = false;
    bool m_loaded = false;
    Stamp m_stamp;
    std::string m_error;
};

}  // namespace velbrook
