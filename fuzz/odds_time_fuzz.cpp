// Jv_Open_Time on an ".odz" series: the snapshot it picks for a time must be the last one
// announced at or before that time (the first when all are later), and Jv_Read must reach every
// snapshot of the series.
//
// Input: kind byte (O1..O6), where the series lies (odds folder, race folder or both), 12 bytes
// of time, then the file.

#include <memory>
#include <string>

#include "core/records/odds_file.h"
#include "core/records/odds_readers.h"
#include "fuzz_support.h"

using namespace velbrook;

namespace {

std::unique_ptr<OddsRecord> reader(int kind) {
    switch (kind) {
        case 1:
            return std::make_unique<vWak>();
        case 2:
            return std::make_unique<vUma>();
        case 3:
            return std::make_unique<vWide>();
        case 4:
            return std::make_unique<vTan>();
        case 5:
            return std::make_unique<vFuk>();
        default:
            return std::make_unique<vTan3>();
    }
}

void touchMembers(const OddsRecord& r) {
    (void)r.OddsTime();
    (void)r.GetOddsDate();
    (void)r.tosu();
    (void)r.Week();
    if (const auto* c = dynamic_cast<const ComboOddsRecord*>(&r)) {
        for (int k = 0; k <= c->entries() + 1; ++k) {
            (void)c->zOdds(k);
            (void)c->zUma1(k);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int kind = in.pick(1, 6);
    const int where = in.pick(0, 2);  // 0 odds folder, 1 race folder, 2 both (the .odz wins)
    std::string time;
    for (int i = 0; i < 12; ++i) time += static_cast<char>(in.byte());
    const std::string_view file = in.rest();

    fuzz::clearScratch();
    const Folders folders{(fuzz::scratch() / "RACE").string() + "/", (fuzz::scratch() / "MASTER").string() + "/",
                          (fuzz::scratch() / "ODDS").string() + "/", "", ""};
    const std::string name = "2024/20240608/O" + std::to_string(kind) + "202406080511";
    const std::string odz = folders.odds + name + ".odz";
    if (where != 1) {
        if (!fuzz::writeBytes(odz, file)) fuzz::fail("cannot write a scratch file");
    }
    if (where != 0) {
        if (!fuzz::writeBytes(folders.race + name + ".txt", where == 2 ? std::string_view("garbage") : file))
            fuzz::fail("cannot write a scratch file");
    }

    auto r = reader(kind);
    const bool loaded = r->Jv_Open_Time(folders, name, time);

    // The same choice made by hand over the series.
    OddsFile series;
    if (!series.read(where == 1 ? folders.race + name + ".txt" : odz, r->recordLength(), r->readsTextLines()))
        fuzz::fail("series unreadable");
    if (loaded != (series.snapshots() > 0)) fuzz::fail("loaded although the series holds no snapshot");
    if (!loaded) return 0;
    if (r->Count() != series.count()) fuzz::fail("Count differs from the series");
    const int picked = series.snapshotAt(time);
    if (series.snapshot(picked) != std::string_view(r->bytes())) fuzz::fail("picked another snapshot");
    // Every snapshot before the picked one is at or before the time; the one after it is later,
    // unless even the first is later (then the first is taken).
    for (int i = 1; i < picked; ++i)
        if (std::string_view(series.oddsDate(i)) > time) fuzz::fail("skipped a later snapshot");
    const bool firstIsLater = std::string_view(series.oddsDate(1)) > time;
    if (picked > 1 && firstIsLater) fuzz::fail("first snapshot is later but another was picked");
    if (!firstIsLater && picked < series.snapshots() && std::string_view(series.oddsDate(picked + 1)) <= time)
        fuzz::fail("a later snapshot is still current");
    touchMembers(*r);

    for (int n : {0, 1, series.snapshots(), series.snapshots() + 1}) {
        const bool read = r->Jv_Read(n);
        if (read != (n >= 1 && n <= series.snapshots())) fuzz::fail("Jv_Read reach");
        if (read && series.snapshot(n) != std::string_view(r->bytes())) fuzz::fail("Jv_Read gave another snapshot");
        touchMembers(*r);
    }
    return 0;
}
