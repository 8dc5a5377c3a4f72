#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velbrook {

class Clock;
class JvLink;

// What the start-up asks of the main window.
struct JvStartupHost {
    // A message box with an OK button only; returns when it was closed.
    std::function<void(const std::string& text)> showMessage;
};

// How the start-up ended.
struct JvStartupResult {
    bool endProgram = false;     // the service probe found a service-key failure
    std::int32_t initCode = 0;   // the second JVInit's answer
    std::int32_t probeCode = 0;  // JVRTOpen's answer
    int settingsShown = 0;       // times JV-Link's own settings dialog was opened
};

// The JV-Link start-up at the end of the main window's load: JVInit (its settings dialog on a
// service-key failure or a missing save folder), JVInit again (a failure is reported and the
// program goes on), then a real-time probe whose service-key failure ends the program.
JvStartupResult RunJvLinkStartup(JvLink& link, const std::string& softwareId, const Clock& clock,
                                 const JvStartupHost& host);

// The probe's key: the current year and "01010101".
std::string JvProbeKey(const Clock& clock);

}  // namespace velbrook
