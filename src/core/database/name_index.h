#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/grid/grid.h"
#include "core/records/folders.h"
#include "core/text/clock.h"

namespace velbrook {

enum class NameKind { Horse, Jockey, Trainer, Owner };

// "馬", "騎手", "調教師", "馬主".
std::string NameKindText(NameKind kind);

// A name as the search compares it: narrow letters, digits and kana made wide, hiragana made
// katakana, Latin letters upper case, spaces (narrow and wide) left out. So "ｷﾀｻﾝ", "きたさん"
// and "キタ サン" all read "キタサン".
std::string FoldForSearch(std::string_view text);

// One horse, jockey, trainer or owner of the store, with the latest race it ran in (for a
// jockey: rode; trainer: trained a runner; owner: owned one).
struct NameEntry {
    NameKind kind = NameKind::Horse;
    std::string code;        // pedigree number, jockey, trainer or owner code
    std::string name;        // as the records give it
    std::string kana;        // the master's kana reading, when the store has it
    std::string latestRace;  // race key yyyymmddJJRR, empty when no run is stored
    std::string folded;      // FoldForSearch(name + kana)
};

// Every name of the store, searched by part of a name. Built once (in the background: the build
// reads every runner file) and then answered from memory.
class NameIndex {
  public:
    // Reads the runner files of the race and odds folders and of the horses' folders, and the
    // jockey, trainer and owner masters. A set stop ends the build early with what it has.
    static NameIndex Build(const Folders& folders, const std::atomic<bool>* stop = nullptr);

    // The entries whose name or kana holds the text (folded), horses first, then jockeys,
    // trainers and owners; within a kind names that start with the text first, then the latest
    // race first. At most `limit`; nothing for a text that folds to nothing.
    std::vector<const NameEntry*> Find(std::string_view text, std::size_t limit = 200) const;

    std::size_t size() const { return m_entries.size(); }
    const std::vector<NameEntry>& entries() const { return m_entries; }

    // Adds a name seen in a record (fixtures; Build uses it): the entry of (kind, code) keeps the
    // first non-empty name and the latest race.
    void add(NameKind kind, const std::string& code, const std::string& name, const std::string& raceKey,
             const std::string& kana = {});
    // Folds every entry and sorts them: once after the adds.
    void finish();

  private:
    std::vector<NameEntry> m_entries;
    std::unordered_map<std::string, std::size_t> m_byKey;  // kind + code -> entry, while adding
};

// The search's list: kind, name, latest race (date, course and race number), code; one row per
// entry, in the order given.
Grid NameSearchGrid(const std::vector<const NameEntry*>& found);

// What opening a found entry shows: a horse's all runs; a jockey's rides or a trainer's runners
// on the day of their latest race, with the master's profile (seven lines). Owners have no list
// here (the owners' colours window lists them): an empty grid.
struct NameView {
    std::string title;
    Grid grid;
    std::string profile;
};
NameView ShowNameEntry(const Folders& folders, const NameEntry& entry, const Clock& clock);

// "2026/12/13 中山11R" for a race key; empty for an empty key.
std::string RaceKeyText(std::string_view raceKey);

}  // namespace velbrook
