// The settings file with odd values: loading never fails, every folder comes out usable, the
// numbers stay in range, legacy credentials leave the file once moved, and window placements
// keep their limits and survive a save.
//
// Input: the settings file.

#include <string>

#include "core/app/credentials.h"
#include "core/app/settings.h"
#include "core/app/window_placement.h"
#include "core/records/atomic_file.h"
#include "fuzz_support.h"

using namespace velbrook;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto path = fuzz::scratch() / "prog" / std::string(kSettingsFileName);
    if (!fuzz::writeBytes(path, file)) fuzz::fail("cannot write a scratch file");

    IniFile ini(path);
    MemoryCredentialStore store(true);
    LoadReport report;
    const Settings s = LoadSettings(ini, store, "/home/rider", &report);
    for (const std::string& dir : s.Dir)
        if (dir.empty() || dir.front() != '/' || dir.back() != '/') fuzz::fail("unusable folder", dir);
    for (auto v : {s.OdzTime, s.OdzHour, s.OdzMinute, s.OdzStart})
        if (v < 0) fuzz::fail("negative odds-time setting");
    if (report.migratedCredentials > 0) {
        // Moved credentials are no longer in the file.
        IniFile again(path);
        for (std::size_t i = 0; i < kCredentialKeys.size(); ++i)
            if (!s.Private[i].empty() && store.load(kCredentialKeys[i]) == s.Private[i] &&
                again.HasKey("Private", kCredentialKeys[i]))
                fuzz::fail("moved credential still in the file");
    }

    const SoftwareRegistration reg = LoadRegistration(ini);
    if (reg.sa.size() != 6 || reg.sd.size() != 6) fuzz::fail("registration number not six digits");
    (void)MakeAppIdentity(reg);
    (void)IniInt16(ini.ReadIni("Option", "OpenRACE"));

    for (std::string_view prefix : {placement_keys::kMain, placement_keys::kOdds, placement_keys::kFuku}) {
        const WindowPlacement p = LoadPlacement(ini, prefix);
        const WindowLimits limits = WindowLimitsFor(prefix);
        if (p.top < 0 || p.left < 0 || p.width < limits.minWidth || p.height < limits.minHeight ||
            (limits.maxWidth > 0 && p.width > limits.maxWidth))
            fuzz::fail("placement outside its limits");
        if (SavePlacement(ini, prefix, p, WindowShowState::Normal) && !(LoadPlacement(ini, prefix) == p))
            fuzz::fail("placement does not survive a save");
    }
    return 0;
}
