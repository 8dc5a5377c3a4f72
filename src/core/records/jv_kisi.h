#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/records/field_format.h"
#include "core/records/jv_record.h"

namespace velbrook {

// Field positions shared by the jockey (KS) and trainer (CH) masters.
struct PersonLayout {
    std::size_t length;
    Field kanaMyoji;
    Field kanaName;
    Field ryaku;
    Field tozai;
    Field syotai;
    Field chok;         // KS only (len 0 for CH)
    int jusyo;          // first of the three graded-race wins
    FieldArray honnen;  // flat-race finishes this year, places 1..6
    FieldArray zennen;  // last year
    FieldArray ruikei;  // career
};

extern const PersonLayout kKisiLayout;
extern const PersonLayout kChokLayout;

// A person's master record. Year, Month, Day and JvDate are the record's creation date.
// Jv_Open loads the first record of the file.
class PersonMaster : public JvRecord {
  public:
    bool Jv_Open(const std::filesystem::path& path) { return loadFirst(path); }

    std::string Year() const { return text(Field{4, 4}); }
    std::string Month() const { return text(Field{8, 2}); }
    std::string Day() const { return text(Field{10, 2}); }
    std::string JvDate() const;  // yyyy/mm/dd of the creation date

    std::string BirthDate() const;  // yyyy/mm/dd
    std::string BirthYear() const;
    std::string Tozai() const;   // TozaiName
    std::string Syotai() const;  // trimmed

    // The i-th most recent graded-race win, i = 1..3.
    std::string Jusyo_Year(int i) const;
    std::string Jusyo_Month(int i) const;
    std::string Jusyo_Day(int i) const;
    std::string Jusyo_Ryaku10(int i) const;  // trimmed
    std::string Jusyo_Bamei(int i) const;    // trimmed

    // Flat-race finishes in place c = 1..6, FixNumber with width 6.
    std::string ChakuKaisuHeichi_Honnen(int c) const;
    std::string ChakuKaisuHeichi_Zennen(int c) const;
    std::string ChakuKaisuHeichi_Ruikei(int c) const;

    static constexpr int kJusyoCount = 3;

  protected:
    explicit PersonMaster(const PersonLayout& layout) : JvRecord(layout.length), m_layout(&layout) {}
    const PersonLayout& layout() const { return *m_layout; }

  private:
    Field jusyo(int i, int offset, int len) const;
    std::string finishes(const FieldArray& a, int c) const;

    const PersonLayout* m_layout;
};

// Jockey master (KS).
class JvKisi : public PersonMaster {
  public:
    static constexpr std::size_t kLength = 4173;
    JvKisi() : PersonMaster(kKisiLayout) {}

    std::string KisiKanaMyoji() const;
    std::string KisiKanaName() const;
    std::string KisiRyaku() const;
    std::string Chok() const;  // the jockey's trainer, short name
};

// Trainer master (CH).
class JvChok : public PersonMaster {
  public:
    static constexpr std::size_t kLength = 3862;
    JvChok() : PersonMaster(kChokLayout) {}

    std::string ChokKanaMyoji() const;
    std::string ChokKanaName() const;
    std::string ChokRyaku() const;
};

}  // namespace velbrook
