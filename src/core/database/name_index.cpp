/*
 * Builds an in-memory index of horse, jockey, trainer and owner names from the store's master
 * files and runner (SE) files, and answers part-name searches from it. Build adds the masters
 * first, then walks the race, odds and horses' folders. Each record goes through add, which merges
 * sightings of the same kind and code through m_byKey. finish then drops entries with no name,
 * folds each entry's search text and sorts by kind, latest race and code. Find depends on that
 * sort to group matches by kind, and ShowNameEntry, NameSearchGrid and RaceKeyText turn found
 * entries into what the windows show.
 */
#include "core/database/name_index.h"

#include <algorithm>
#include <filesystem>

#include "core/database/export_values.h"
#include "core/race/day_runners.h"
#include "core/race/horse_history.h"
#include "core/records/code_tables.h"
#include "core/records/jv_kisi.h"
#include "core/records/jv_sei.h"
#include "core/records/record_file.h"
#include "core/records/v_banusi.h"
#include "core/store/folder_walk.h"
#include "core/text/utf8.h"
#include "core/text/width_conv.h"

namespace velbrook {

namespace {

// True only when s has exactly n characters, all ASCII digits. It tells year folders (4 digits)
// and day folders (8 digits) apart from any other name.
bool allDigits(std::string_view s, std::size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty code also counts as nobody, since find_first_not_of then finds nothing. add skips such
// codes, so a record without a jockey or owner adds no entry.
bool noCode(std::string_view code) {
    return code.find_first_not_of("0 ") == std::string_view::npos;  // blank or zeros: nobody
}

// Direct entries of folder that are folders (folders true) or files (false), sorted so that years
// and days are visited in ascending order.
std::vector<std::string> names(const std::string& folder, bool folders) {
    std::vector<std::string> out;
    WalkFolder(folder, [&](std::string_view name, bool isFolder) {
        if (isFolder == folders) out.emplace_back(name);
        return true;
    });
    std::sort(out.begin(), out.end());
    return out;
}

// A null stop means the build cannot be stopped. The flag is only polled between folders, so
// relaxed ordering is used.
bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Reads the file's last complete record (completeCount is passed as the record number) and adds
// the four people it names, each tagged with the race key so add can keep the latest race. A file
// that fails to open or read adds nothing.
void addRun(NameIndex& index, const std::string& path) {
    JvSei se;
    RecordFile f;
    if (!f.open(path, JvSei::kLength)) return;
    std::string buf;
    if (!f.read(f.completeCount(), buf)) return;
    se.setBytes(std::move(buf));
    // A race key is yyyymmddJJRR, so comparing two keys as strings orders them by date first.
    const std::string key = se.DateBabaRace();
    index.add(NameKind::Horse, se.KettoNo(), se.Bamei(), key);
    index.add(NameKind::Jockey, se.KisiCode(), se.Kisi(), key);
    index.add(NameKind::Trainer, se.ChokCode(), se.Chok(), key);
    index.add(NameKind::Owner, se.BanusiCode(), se.Banusi(), key);
}

// Walks root/yyyy/yyyymmdd/ and adds every SE*.txt file. root must end with '/' because paths are
// joined by plain concatenation. The stop flag is checked once per day folder, and a stop returns
// with what has been added so far.
void addRaceTree(NameIndex& index, const std::string& root, const std::atomic<bool>* stop) {
    if (root.empty()) return;
    for (const std::string& year : names(root, true)) {
        if (!allDigits(year, 4)) continue;
        for (const std::string& day : names(root + year + "/", true)) {
            if (stopped(stop)) return;
            if (!allDigits(day, 8)) continue;
            const std::string dir = root + year + "/" + day + "/";
            for (const std::string& name : names(dir, false))
                if (name.starts_with("SE") && name.ends_with(".txt")) addRun(index, dir + name);
        }
    }
}

// Follows the enum order Horse, Jockey, Trainer, Owner. finish sorts by it, so Find sees each kind
// as one contiguous run in that order.
bool kindOrder(NameKind a, NameKind b) { return static_cast<int>(a) < static_cast<int>(b); }

}  // namespace

// A value outside the four enumerators gives an empty text.
std::string NameKindText(NameKind kind) {
    switch (kind) {
        case NameKind::Horse:
            return "馬";
        case NameKind::Jockey:
            return "騎手";
        case NameKind::Trainer:
            return "調教師";
        case NameKind::Owner:
            return "馬主";
    }
    return {};
}

// ToWide runs first. Each code point is then decoded in turn, and spaces and tabs are dropped
// while kana and letters are mapped. For example, narrow "ab" becomes wide "ａｂ" after ToWide and
// then "ＡＢ" after the wide-letter step.
std::string FoldForSearch(std::string_view text) {
    const std::string wide = ToWide(text);
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size();) {
        const utf8::Char c = utf8::decodeAt(wide, i);
        i += c.size;
        char32_t cp = c.cp;
        if (cp == U' ' || cp == U'\u3000' || cp == U'\t') continue;
        // The hiragana block U+3041 to U+3096 shifted by 0x60 lands on katakana U+30A1 to U+30F6.
        // For example, U+3042 becomes U+30A2.
        if (cp >= U'\u3041' && cp <= U'\u3096') cp += 0x60;  // hiragana -> katakana
        // The hiragana iteration marks U+309D and U+309E become the katakana marks U+30FD and
        // U+30FE.
        if (cp == U'\u309D' || cp == U'\u309E') cp += 0x60;  // iteration marks
        if (cp >= U'\uFF41' && cp <= U'\uFF5A') cp -= 0x20;  // wide a-z -> A-Z
        if (cp >= U'a' && cp <= U'z') cp -= 0x20;            // narrow left by ToWide
        utf8::append(out, cp);
    }
    return out;
}

// The map key is the kind's digit followed by the code, so the same code under two kinds stays two
// entries. A first sighting appends an entry. Later sightings only fill an empty name or kana and
// raise latestRace. An empty race key, as the masters pass, never beats a stored key, because it
// compares lowest.
void NameIndex::add(NameKind kind, const std::string& code, const std::string& name, const std::string& raceKey,
                    const std::string& kana) {
    if (noCode(code)) return;
    std::string key(1, static_cast<char>('0' + static_cast<int>(kind)));
    key += code;
    // The index stored is m_entries.size() before the push_back, which is exactly the index the
    // new entry receives.
    auto [it, fresh] = m_byKey.try_emplace(std::move(key), m_entries.size());
    if (fresh) {
        m_entries.push_back(NameEntry{kind, code, name, kana, raceKey, {}});
        return;
    }
    NameEntry& e = m_entries[it->second];
    // Build adds the masters before any runs, so a master's name and kana are the ones kept.
    if (e.name.empty()) e.name = name;
    if (e.kana.empty()) e.kana = kana;
    if (raceKey > e.latestRace) e.latestRace = raceKey;
}

// Call this once, after every add. It clears m_byKey, so a later add of a known code would append
// a second entry. folded joins the two folded texts with '\n', which lets Find tell a match at the
// start of the kana. The sort orders by kind, then newest latestRace first (empty keys sort last),
// then code.
void NameIndex::finish() {
    m_byKey.clear();
    std::erase_if(m_entries, [](const NameEntry& e) { return e.name.empty() && e.kana.empty(); });
    for (NameEntry& e : m_entries) e.folded = FoldForSearch(e.name) + "\n" + FoldForSearch(e.kana);
    std::sort(m_entries.begin(), m_entries.end(), [](const NameEntry& a, const NameEntry& b) {
        if (a.kind != b.kind) return kindOrder(a.kind, b.kind);
        if (a.latestRace != b.latestRace) return a.latestRace > b.latestRace;
        return a.code < b.code;
    });
}

// Order matters: masters first so their spellings win, then the race and odds trees, then the
// horses' UM folders. KS and CH codes are the five characters after the two-letter file prefix.
// Owner codes come from the record itself.
NameIndex NameIndex::Build(const Folders& folders, const std::atomic<bool>* stop) {
    NameIndex index;
    // Masters first: their names and readings stand; the runs add the latest races.
    if (!folders.master.empty()) {
        for (const std::string& name : names(folders.master + "KS/", false)) {
            if (!name.starts_with("KS") || !name.ends_with(".txt")) continue;
            JvKisi ks;
            // A record is only taken when File() equals kTrue. The kana is the family and given
            // readings run together with no space.
            if (ks.Jv_Open(folders.master + "KS/" + name) && ks.File() == kTrue)
                index.add(NameKind::Jockey, name.substr(2, 5), ks.KisiRyaku(), {},
                          ks.KisiKanaMyoji() + ks.KisiKanaName());
        }
        for (const std::string& name : names(folders.master + "CH/", false)) {
            if (!name.starts_with("CH") || !name.ends_with(".txt")) continue;
            JvChok ch;
            if (ch.Jv_Open(folders.master + "CH/" + name) && ch.File() == kTrue)
                index.add(NameKind::Trainer, name.substr(2, 5), ch.ChokRyaku(), {},
                          ch.ChokKanaMyoji() + ch.ChokKanaName());
        }
        for (const std::string& name : names(folders.master + "BN/", false)) {
            if (!name.starts_with("BN") || !name.ends_with(".txt")) continue;
            vBanusi bn;
            if (bn.Jv_Open(folders.master + "BN/" + name) && bn.File() == kTrue)
                index.add(NameKind::Owner, bn.BanusiCode(), Trimmed(bn.BanusiName()), {}, Trimmed(bn.BanusiNameKana()));
        }
    }
    // Race-folder runs come before odds-folder runs. For a name no master gave, the race folder's
    // spelling is therefore kept.
    addRaceTree(index, folders.race, stop);
    addRaceTree(index, folders.odds, stop);
    // The horses' own folders hold runs older than the race folder keeps.
    if (!folders.master.empty()) {
        // Covers UM/yyyy/<horse>/SE*.txt. Horse folder names are not checked here, and stop is
        // checked once per horse folder.
        const std::string um = folders.master + "UM/";
        for (const std::string& year : names(um, true)) {
            if (!allDigits(year, 4)) continue;
            for (const std::string& horse : names(um + year + "/", true)) {
                if (stopped(stop)) break;
                const std::string dir = um + year + "/" + horse + "/";
                for (const std::string& name : names(dir, false))
                    if (name.starts_with("SE") && name.ends_with(".txt")) addRun(index, dir + name);
            }
        }
    }
    // finish runs even after a stop, so a partial index is still folded and sorted.
    index.finish();
    return index;
}

// Walks the entries in finish order. A match at the start of the name or kana goes to out at once.
// A match inside a name waits in later until the kind changes, when flush appends it while room is
// left. With limit 3 and horses A (start), B (inside), C (start), out becomes A, C, then B. Only
// the first occurrence in folded decides where an entry goes.
std::vector<const NameEntry*> NameIndex::Find(std::string_view text, std::size_t limit) const {
    std::vector<const NameEntry*> out;
    const std::string q = FoldForSearch(text);
    // A text made only of spaces folds to nothing and finds nothing.
    if (q.empty() || limit == 0) return out;
    std::vector<const NameEntry*> later;  // matches inside a name, after the names that start with it
    NameKind kind = NameKind::Horse;
    auto flush = [&] {
        for (const NameEntry* e : later) {
            if (out.size() >= limit) break;
            out.push_back(e);
        }
        later.clear();
    };
    for (const NameEntry& e : m_entries) {
        if (e.kind != kind) {
            flush();
            kind = e.kind;
        }
        // Once out is full, no further entries are checked. The final flush then adds nothing
        // more.
        if (out.size() >= limit) break;
        const std::size_t at = e.folded.find(q);
        if (at == std::string::npos) continue;
        // A '\n' just before the match means it begins the kana part.
        const bool starts = at == 0 || e.folded[at - 1] == '\n';
        if (starts)
            out.push_back(&e);
        else
            later.push_back(&e);
    }
    flush();
    return out;
}

// Needs a 12-character key with digits in the race-number place; any other key, including an empty
// one, gives an empty text. The race number loses its leading zero: "01" becomes "1R". The course
// name comes from BabaName of characters 8 and 9.
std::string RaceKeyText(std::string_view raceKey) {
    if (raceKey.size() != 12 || !allDigits(raceKey.substr(10, 2), 2)) return {};
    std::string out(raceKey.substr(0, 4));
    out += '/';
    out += raceKey.substr(4, 2);
    out += '/';
    out += raceKey.substr(6, 2);
    out += ' ';
    out += BabaName(raceKey.substr(8, 2));
    const std::string_view race = raceKey.substr(10, 2);
    out += std::to_string((race[0] - '0') * 10 + (race[1] - '0'));
    out += 'R';
    return out;
}

// A horse gets all its runs by pedigree number. A jockey or trainer gets the runners of the day of
// its latest race, from the first eight characters (yyyymmdd) of latestRace. An owner gets only
// the title.
NameView ShowNameEntry(const Folders& folders, const NameEntry& entry, const Clock& clock) {
    NameView v;
    v.title = NameKindText(entry.kind) + "　" + entry.name;
    switch (entry.kind) {
        case NameKind::Horse:
            v.grid = FillAllRuns(folders, entry.code, "");
            break;
        case NameKind::Jockey:
        case NameKind::Trainer: {
            // min keeps substr within a key shorter than eight characters, such as an empty one.
            const std::string day = entry.latestRace.substr(0, std::min<std::size_t>(8, entry.latestRace.size()));
            const DayUma runners = LoadDayRunners(folders, day);
            StaffView s = entry.kind == NameKind::Jockey ? ShowJockey(folders, runners, entry.code, clock)
                                                         : ShowTrainer(folders, runners, entry.code, clock);
            v.grid = std::move(s.grid);
            v.profile = std::move(s.profile);
            // The first ten characters of RaceKeyText are the date "yyyy/mm/dd".
            if (!day.empty()) v.title += "　" + RaceKeyText(entry.latestRace).substr(0, 10);
            break;
        }
        case NameKind::Owner:
            break;
    }
    return v;
}

// Column widths are in the Grid's own units. A row falls back to the kana when the name is empty;
// finish keeps only entries that have at least one of the two.
Grid NameSearchGrid(const std::vector<const NameEntry*>& found) {
    Grid g({{"種別", 900, Align::Center},
            {"名前", 3000, Align::Left},
            {"最終出走", 2400, Align::Left},
            {"コード", 1500, Align::Left}});
    for (const NameEntry* e : found) {
        const std::size_t r = g.addRow();
        g.cell(r, 0).text = NameKindText(e->kind);
        g.cell(r, 1).text = e->name.empty() ? e->kana : e->name;
        g.cell(r, 2).text = RaceKeyText(e->latestRace);
        g.cell(r, 3).text = e->code;
    }
    return g;
}

}  // namespace velbrook
