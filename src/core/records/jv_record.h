#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/records/record_file.h"

namespace velbrook {

// Flags are 16-bit: -1 true, 0 false.
using Flag = std::int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

// A field of a record layout: 1-based byte position and length.
struct Field {
    int pos = 0;
    int len = 0;
};

// A repeated field: entry i (1-based, 1..count) at pos + stride * (i - 1). An index outside
// 1..count gives an empty field, so every member built on it returns an empty text.
struct FieldArray {
    int pos = 0;
    int len = 0;
    int stride = 0;
    int count = 0;
    constexpr bool has(int i) const { return i >= 1 && i <= count; }
    constexpr Field operator[](int i) const { return has(i) ? Field{pos + stride * (i - 1), len} : Field{}; }
};

// One current record of a fixed-length JV-Data kind, read from a record file.
// Members decode their field from the kept record bytes when asked.
class JvRecord {
  public:
    explicit JvRecord(std::size_t recordLength) : m_length(recordLength) {}
    virtual ~JvRecord() = default;
    JvRecord(const JvRecord&) = delete;
    JvRecord& operator=(const JvRecord&) = delete;
    JvRecord(JvRecord&&) = default;
    JvRecord& operator=(JvRecord&&) = default;

    // -1 when the last open found its file and loaded a record, else 0.
    Flag File() const { return m_fileFlag; }
    // Whole records in the file last opened.
    int Count() const { return m_count; }
    std::size_t recordLength() const { return m_length; }

    std::string id() const { return field(1, 2); }
    std::string DataKubun() const { return field(3, 1); }
    std::string MakeDate() const { return field(4, 8); }

    // The record bytes (CP932, CR LF included).
    const std::string& bytes() const { return m_buf; }
    // Replaces the current record with the given bytes (fixtures, downloads).
    void setBytes(std::string record);

    // Loading helpers shared by the open operations. Each sets File and Count; when the file
    // is missing File becomes 0 and the current record is kept.
    bool loadLast(const std::filesystem::path& path);
    bool loadFirst(const std::filesystem::path& path);
    bool loadIndex(const std::filesystem::path& path, int n);

    // A file kept open between calls (KS_Open, Jv_Open_Loop of WE, Jv_Read ...).
    bool openKept(const std::filesystem::path& path);
    bool readKept(int n);
    void closeKept();

  protected:
    // The bytes of a 1-based field; shorter (or empty) when the record is shorter.
    std::string_view raw(int pos, int len) const;
    // The field's bytes as a string (for ASCII codes and digits; no decoding).
    std::string field(int pos, int len) const { return std::string(raw(pos, len)); }
    // The field decoded to UTF-8.
    std::string text(int pos, int len) const;
    // The field decoded and trimmed of spaces.
    std::string trimmed(int pos, int len) const;
    // True when every byte of the field is a space (or the field is empty).
    bool blank(int pos, int len) const;
    // The numeric value of a digit field; 0 when it holds no number.
    int number(int pos, int len) const;

    // The same helpers over a layout field.
    std::string_view raw(Field f) const { return raw(f.pos, f.len); }
    std::string field(Field f) const { return field(f.pos, f.len); }
    std::string text(Field f) const { return text(f.pos, f.len); }
    std::string trimmed(Field f) const { return trimmed(f.pos, f.len); }
    bool blank(Field f) const { return blank(f.pos, f.len); }
    int number(Field f) const { return number(f.pos, f.len); }

    void setFileFlag(Flag f) { m_fileFlag = f; }
    void setCount(int c) { m_count = c; }
    void clearBuffer() { m_buf.assign(m_length, '\0'); }
    // For kinds whose files come in more than one record length (chosen per file before loading).
    void setRecordLength(std::size_t length) { m_length = length; }

  private:
    std::size_t m_length;
    std::string m_buf;
    Flag m_fileFlag = kFalse;
    int m_count = 0;
    RecordFile m_kept;
};

// A race-bound record: the common header continues with the race key.
class RaceRecord : public JvRecord {
  public:
    using JvRecord::JvRecord;

    std::string Year() const { return field(12, 4); }
    std::string Month() const { return field(16, 2); }
    std::string Day() const { return field(18, 2); }
    std::string BabaNo() const { return field(20, 2); }
    std::string Kaiji() const { return field(22, 2); }
    std::string Nichi() const { return field(24, 2); }
    std::string Race() const { return field(26, 2); }

    std::string Baba() const;          // course name
    std::string xDate() const;         // yyyymmdd
    std::string JvDate() const;        // yyyy/mm/dd
    std::string DateBabaRace() const;  // yyyymmdd + course + race
    std::string Week() const;          // weekday character, empty for an unreadable date
};

}  // namespace velbrook
