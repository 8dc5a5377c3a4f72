#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/records/folders.h"

namespace velbrook {

// Layout of the local store: which folder and file name each record kind lives under.
//
// Every key that becomes part of a path is checked first (digits where the data has digits,
// real dates, two-character venue codes), so a garbled or hostile record can never name a
// file outside the store. Builders return the reason instead of a path when a key is bad.
//
// Folders are the strings of Folders (each ending in '/'); a path is folder + relative name.

// File-name prefix of a record kind: the odds and H1/H6 kinds take their own prefix, every
// other kind keeps its two letters, an empty kind gives an empty prefix.
std::string FilePrefix(std::string_view kind);

// Creates folder and its missing parents. Failures are ignored (the write that follows reports
// them with the file's path), so this always returns true.
bool MakeDirectory(const std::filesystem::path& folder);

// A path built from key fields, or why the keys cannot name a file.
struct StorePath {
    std::string path;   // empty when refused
    std::string error;  // empty when built
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// The two folders that share the race-keyed tree YYYY/YYYYMMDD/.
enum class RaceArea { Race, Odds };  // RaceDir, OddsDir

enum class RaceFileExt { Txt, Odz, Jra };

// Key checks.
bool IsStoreDate(std::string_view s);  // YYYYMMDD, a real calendar date
bool IsVenueCode(std::string_view s);  // two characters, digits or capital letters
bool IsDigits(std::string_view s, std::size_t count);
bool IsRaceKey(std::string_view s);         // date + venue + race number (12 characters)
bool IsPedigreeNumber(std::string_view s);  // ten digits

// Kinds filed by race key below RaceDir/OddsDir as one-record files (RA, SE, HR, H1, H6,
// O1..O6, TK, WH, AV, JC, TC, CC, DM). SE, AV and JC also carry the horse number.
bool IsRaceKeyedKind(std::string_view kind);
bool IsPerHorseKind(std::string_view kind);
// Master kinds with a file of their own below MasterDir (UM, KS, CH, BR, BN, RC, CK).
bool IsMasterKind(std::string_view kind);

// ---- From key values -------------------------------------------------------------------

// YYYY/YYYYMMDD/ below the area's folder.
StorePath RaceDayFolder(const Folders& folders, RaceArea area, std::string_view date);
// YYYY/YYYYMMDD/ + prefix + race key (+ horse number), no folder and no extension: what the
// readers receive. horseNumber is empty or two digits.
StorePath RelativeRacePath(std::string_view kind, std::string_view raceKey, std::string_view horseNumber = {});
// Folder + relative race path + extension. ".odz" is for O1..O6 only, ".jra" for O1 and O2.
StorePath RaceFilePath(const Folders& folders, RaceArea area, std::string_view kind, std::string_view raceKey,
                       std::string_view horseNumber = {}, RaceFileExt ext = RaceFileExt::Txt);
// WE + YYYYMMDD + venue + ".txt": weather and going of one day and venue.
StorePath WeatherFilePath(const Folders& folders, RaceArea area, std::string_view date, std::string_view venue);

// UM/<birth year>/<pedigree>/ below MasterDir. The pedigree "0000000000" names no horse and
// is refused.
StorePath HorseFolder(const Folders& folders, std::string_view pedigree);
StorePath HorseMasterPath(const Folders& folders, std::string_view pedigree);  // .../UM<pedigree>.txt
// .../SE<pedigree><race key><horse number>.txt: one past run of the horse.
StorePath HorseRunPath(const Folders& folders, std::string_view pedigree, std::string_view raceKey,
                       std::string_view horseNumber);
// .../CK<pedigree><race key>.txt
StorePath HorseSnapshotPath(const Folders& folders, std::string_view pedigree, std::string_view raceKey);
StorePath JockeyPath(const Folders& folders, std::string_view code5);        // KS/KS<code>.txt
StorePath TrainerPath(const Folders& folders, std::string_view code5);       // CH/CH<code>.txt
StorePath BreederPath(const Folders& folders, std::string_view code6);       // BR/BR<code>.txt
StorePath OwnerPath(const Folders& folders, std::string_view code6);         // BN/BN<code>.txt
StorePath OwnerColoursPath(const Folders& folders, std::string_view code6);  // BN/BN<code>.bmp
// RC/<venue>/<distance>/RC<venue><distance><track>.txt
StorePath CourseRecordPath(const Folders& folders, std::string_view venue, std::string_view distance,
                           std::string_view track);

// "Jvinfo.txt" in the program's folder (programFolder may or may not end in '/').
std::string MeetingFilePath(std::string_view programFolder);

// ---- From a record (CP932 bytes, key fields at their 1-based byte positions) -----------

// The race-keyed file of a record: one-record kinds by race key (+ horse number for SE, AV,
// JC), WE by date and venue; ".odz"/".jra" for the odds kinds.
StorePath RaceRecordPath(const Folders& folders, RaceArea area, std::string_view record,
                         RaceFileExt ext = RaceFileExt::Txt);
// The master file of a UM, KS, CH, BR, BN, RC or CK record.
StorePath MasterRecordPath(const Folders& folders, std::string_view record);
// The past-run file of an SE record in its horse's folder.
StorePath HorseRunRecordPath(const Folders& folders, std::string_view seRecord);

// The 1-based byte field of a record; shorter or empty when the record is short.
std::string_view RecordField(std::string_view record, std::size_t pos, std::size_t len);

}  // namespace velbrook
