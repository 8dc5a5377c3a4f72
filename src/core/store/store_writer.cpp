/*
 * Turns downloaded records into one-line files of the local store and reports each step as a
 * StoreOutcome. Each public store method cuts the record with cutRecord, builds a path with the
 * layout builders, then deletes it through remove for class "0" or writes it through storeOne.
 * storeOne compares the creation date of the incoming record with that of the stored file's last
 * line. Every errno failure goes through fail, which builds the user message, reports it to the
 * observer and returns Failed; storeDownloaded chains storeStored and storeHorseRun and skips the
 * second after a failure.
 */
#include "core/store/store_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/records/atomic_file.h"
#include "core/store/store_layout.h"

namespace velbrook {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The record proper: up to its first CR LF. Empty when it holds nothing storable; a record
// with a stray line break or NUL would break the one-record-per-line layout of the files.
std::string_view cutRecord(std::string_view record, std::string& why) {
    // Anything after the first CR LF is dropped, so "AB\r\nCD" keeps "AB".
    const std::size_t end = record.find(kCrLf);
    if (end != std::string_view::npos) record = record.substr(0, end);
    if (record.empty()) {
        why = "empty record";
        return {};
    }
    // Checked after the cut, so a lone CR, a lone LF or a NUL in the kept part refuses the whole
    // record. The explicit length 3 is needed because a literal holding \0 would otherwise end at
    // it.
    if (record.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        why = "record holds a line break or NUL byte";
        return {};
    }
    return record;
}

// Reads a whole file. Returns 0 (exists set accordingly) or the errno of the failure.
// The last non-empty line of a file's contents, without its line break.
std::string_view lastLine(std::string_view contents) {
    while (!contents.empty() && (contents.back() == '\n' || contents.back() == '\r')) contents.remove_suffix(1);
    // Trailing CR and LF bytes go first, so "X\r\nY\r\n" yields "Y" rather than an empty line;
    // with no LF left, the whole contents are the line.
    const std::size_t nl = contents.rfind('\n');
    return nl == std::string_view::npos ? contents : contents.substr(nl + 1);
}

// Eight bytes from position 4, compared by storeOne as strings; for fixed-width digits, string
// order is numeric order. A short record gives a shorter field.
std::string_view creationDate(std::string_view record) { return RecordField(record, 4, 8); }
// Byte 3: "0" means delete, and the other values steer each rule's store-or-skip choice.
std::string_view dataClass(std::string_view record) { return RecordField(record, 3, 1); }

StoreOutcome outcome(StoreStatus status, std::string path = {}, std::string detail = {}) {
    return StoreOutcome{status, std::move(path), std::move(detail)};
}

}  // namespace

StoreError StoreErrorFromErrno(int err) {
    // A failure that left errno at 0 is still reported, as a device I/O error.
    if (err == 0) err = EIO;
    StoreError e;
    switch (err) {
        case EIO:
            e = {57, "デバイス I/O エラーです。ファイルを読み書きできません。"};
            break;
        case EROFS:  // also what a file system with errors is remounted as
            e = {57, "デバイス I/O エラーです。ファイルシステムが読み取り専用です。"};
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // a file-size limit is, to the user, no more room
            e = {61, "ディスクがいっぱいです。"};
            break;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            e = {70, "書き込みできません。"};
            break;
        case ENOENT:
        case ENOTDIR:
            e = {76, "パスが見つかりません。"};
            break;
        default:
            e = {75, "パス名またはファイル名が無効です。"};
            break;
    }
    // Adds the system's own text for the errno, so the same number can still be told apart, e.g.
    // EDQUOT from ENOSPC.
    e.description += " (" + std::generic_category().message(err) + ")";
    return e;
}

std::string StoreWriteErrorMessage(std::string_view path, const StoreError& error) {
    std::string message(path);
    message.append(kCrLf).append("Err ").append(std::to_string(error.number)).append(" ").append(error.description);
    // Of StoreErrorFromErrno's results, only the EIO, EROFS and default descriptions contain ファイル,
    // so only these get the disk-check advice. It yields no 52, so that test matters only for a
    // StoreError made some other way.
    if (error.description.find("ファイル") != std::string::npos || error.number == 52) {
        message.append(kCrLf).append(kCrLf);
        message.append("ハードディスクの異常が考えられます").append(kCrLf);
        message.append("ファイルシステムエラーを自動修復をチェック").append(kCrLf);
        message.append("不良セクタをスキャンし回復するをチェック").append(kCrLf);
        message.append("ハードディスクのプロパティ－エラーチェックを実行してください");
    }
    return message;
}

bool IsSupplementarySpec(std::string_view dataSpec) { return dataSpec == "TCVN" || dataSpec == "RCVN"; }

StoreOutcome StoreWriter::storeStored(std::string_view record) {
    std::string why;
    const std::string_view rec = cutRecord(record, why);
    if (rec.empty()) return outcome(StoreStatus::Refused, {}, why);
    const std::string_view kind = RecordField(rec, 1, 2);
    StorePath path;
    if (IsRaceKeyedKind(kind)) {
        path = RaceRecordPath(m_folders, RaceArea::Race, rec);
    } else if (IsMasterKind(kind)) {
        path = MasterRecordPath(m_folders, rec);
    } else {
        return outcome(StoreStatus::NotStored, {}, "kind \"" + std::string(kind) + "\" is not stored");
    }
    if (!path) return outcome(StoreStatus::Refused, {}, path.error);
    const std::string_view cls = dataClass(rec);
    // Deletion is decided before the class "1" test, so a class "0" RA or SE still removes its
    // file.
    if (cls == "0") return remove(path.path);
    if ((kind == "RA" || kind == "SE") && cls == "1") {
        return outcome(StoreStatus::NotStored, path.path, "class 1 " + std::string(kind) + " records are not stored");
    }
    return storeOne(path.path, rec, Replace::WhenLater);
}

// Unlike storeStored, master kinds are not stored here and no class is skipped.
StoreOutcome StoreWriter::storeLive(std::string_view record) {
    std::string why;
    const std::string_view rec = cutRecord(record, why);
    if (rec.empty()) return outcome(StoreStatus::Refused, {}, why);
    const std::string_view kind = RecordField(rec, 1, 2);
    if (!IsRaceKeyedKind(kind)) {
        return outcome(StoreStatus::NotStored, {}, "kind \"" + std::string(kind) + "\" is not stored");
    }
    const StorePath path = RaceRecordPath(m_folders, RaceArea::Odds, rec);
    if (!path) return outcome(StoreStatus::Refused, {}, path.error);
    if (dataClass(rec) == "0") return remove(path.path);
    return storeOne(path.path, rec, Replace::WhenLaterOrEqual);
}

StoreOutcome StoreWriter::storeHorseRun(std::string_view record, std::string_view dataSpec) {
    std::string why;
    const std::string_view rec = cutRecord(record, why);
    if (rec.empty()) return outcome(StoreStatus::Refused, {}, why);
    // The spec is checked here too, so a direct call keeps the same limit as storeDownloaded.
    if (RecordField(rec, 1, 2) != "SE" || !IsSupplementarySpec(dataSpec)) {
        return outcome(StoreStatus::NotStored, {}, "only SE records of TCVN or RCVN go to the horse's folder");
    }
    const StorePath path = HorseRunRecordPath(m_folders, rec);
    if (!path) return outcome(StoreStatus::Refused, {}, path.error);
    const std::string_view cls = dataClass(rec);
    if (cls == "0") return remove(path.path);
    if (cls == "7" || cls == "9" || cls == "A" || cls == "B") return storeOne(path.path, rec, Replace::WhenLater);
    return outcome(StoreStatus::NotStored, path.path,
                   "class \"" + std::string(cls) + "\" leaves the horse's past run alone");
}

DownloadStoreResult StoreWriter::storeDownloaded(std::string_view record, std::string_view dataSpec) {
    DownloadStoreResult result;
    result.main = storeStored(record);
    // Only a Failed main outcome blocks the horse's copy; Refused, NotStored or KeptOlder still
    // let it be written.
    if (!result.main.stop() && RecordField(record, 1, 2) == "SE" && IsSupplementarySpec(dataSpec)) {
        result.horseRun = storeHorseRun(record, dataSpec);
    }
    return result;
}

StoreOutcome StoreWriter::storeOne(const std::string& path, std::string_view record, Replace rule) {
    // The folder's leftovers of a killed writer go even when this record replaces nothing there.
    SweepTemporariesOnce(std::filesystem::path(path).parent_path());
    std::string contents;
    bool exists = false;
    // A read error stops before any write. A missing file leaves exists false and skips the date
    // check.
    if (const int err = readFileIfExists(path, contents, exists); err != 0) return fail(path, err);
    if (exists) {
        // Only the last line's date counts. With stored "12345678" and incoming "12345678",
        // WhenLater keeps the file (KeptOlder) and WhenLaterOrEqual rewrites it.
        const std::string_view stored = creationDate(lastLine(contents));
        const std::string_view incoming = creationDate(record);
        const bool newer = rule == Replace::WhenLater ? incoming > stored : incoming >= stored;
        if (!newer) return outcome(StoreStatus::KeptOlder, path);
    }
    // The result is ignored; a folder that cannot be made shows up as the write's error for this
    // path.
    MakeDirectory(std::filesystem::path(path).parent_path());
    std::string line(record);
    line.append(kCrLf);
    int err = 0;
    // The no-flush variant is used only for a file that did not exist, and only while deferral is
    // on; a replacement always uses writeFileAtomic.
    const bool written = exists || !m_deferNewFileFlush ? writeFileAtomic(path, line, nullptr, &err)
                                                        : writeNewFileAtomic(path, line, nullptr, &err);
    if (!written) return fail(path, err);
    return outcome(exists ? StoreStatus::Replaced : StoreStatus::Stored, path);
}

StoreOutcome StoreWriter::remove(const std::string& path) {
    // unlink removes only the file; its emptied folder stays.
    if (::unlink(path.c_str()) == 0) return outcome(StoreStatus::Deleted, path);
    const int err = errno;
    // ENOTDIR also covers a path part that is a file rather than a folder, so neither case is a
    // failure.
    if (err == ENOENT || err == ENOTDIR) return outcome(StoreStatus::NothingToDelete, path);
    return fail(path, err);
}

StoreOutcome StoreWriter::fail(const std::string& path, int err) {
    std::string message = StoreWriteErrorMessage(path, StoreErrorFromErrno(err));
    // Reported before returning, so each failing call reaches the observer once, and the same text
    // becomes the outcome's detail.
    m_observer.reportWriteError(message);
    return outcome(StoreStatus::Failed, path, std::move(message));
}

}  // namespace velbrook
