/*
 * Runs JV-Link's start-up sequence. It opens the library's settings dialog when initialisation
 * reports a service-key code or the save folder is missing, then initialises again. It then opens
 * a real-time stream as a probe whose outcome decides whether the program must end. Results and
 * counts are collected in a JvStartupResult, and messages go through the host callback.
 */
#include "core/app/jv_startup.h"

#include <filesystem>
#include <system_error>

#include "core/acquisition/jv_error_text.h"
#include "core/acquisition/jv_link.h"
#include "core/text/clock.h"

namespace velbrook {
namespace {

// These three codes count as service-key failures, both after the first JVInit and after the
// probe.
bool isServiceKeyFailure(std::int32_t r) { return r == -301 || r == -302 || r == -303; }

bool folderExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::string p = path;
    // An empty path counts as missing, so the settings dialog opens.
    if (!p.ends_with('/')) p += '/';
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::string JvProbeKey(const Clock& clock) {
    std::string year = std::to_string(clock.now().year);
    while (year.size() < 4) year.insert(year.begin(), '0');
    return year + "01010101";
}

JvStartupResult RunJvLinkStartup(JvLink& link, const std::string& softwareId, const Clock& clock,
                                 const JvStartupHost& host) {
    JvStartupResult result;
    auto show = [&](const std::string& text) {
        if (host.showMessage) host.showMessage(text);
    };

    // The first result only decides whether the dialog opens. The folder check is separate, so
    // settingsShown can reach 2.
    std::int32_t r = link.JVInit(softwareId);
    if (isServiceKeyFailure(r)) {
        link.JVSetUIProperties();
        ++result.settingsShown;
    }
    if (!folderExists(link.m_savepath())) {
        link.JVSetUIProperties();
        ++result.settingsShown;
    }
    r = link.JVInit(softwareId);
    result.initCode = r;
    if (r != 0) show("JvInitエラー:" + std::to_string(r));

    // Only -413 and the service-key codes end the program. Any other probe result still closes the
    // stream and carries on.
    r = link.JVRTOpen("0B30", JvProbeKey(clock));
    result.probeCode = r;
    if (r == -413 || isServiceKeyFailure(r)) {
        show("JvInitエラー:" + JvErrorText(r) + "　終了します。");
        result.endProgram = true;
        return result;
    }
    link.JVClose();
    return result;
}

}  // namespace velbrook
