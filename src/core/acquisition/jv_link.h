#pragma once

#include <cstdint>
#include <string>

namespace velbrook {

// The data service's control, as the program uses it. One data stream (JVOpen or JVRTOpen ...
// JVClose) is open at a time per instance; calls are sequential.
//
// Records travel as the service delivers them: CP932 bytes ending in CR LF. Texts passed in
// (software id, colours description, paths) are UTF-8.
class JvLink {
  public:
    virtual ~JvLink() = default;

    // 0 on success; -301..-303 when the service key is invalid, expired or missing.
    virtual std::int32_t JVInit(const std::string& softwareId) = 0;
    // Shows the control's own settings (service key, save path).
    virtual std::int32_t JVSetUIProperties() = 0;
    // Folder where the control keeps downloaded files.
    virtual std::string m_savepath() const = 0;

    // Opens a stored-data stream. fromTime is YYYYMMDDhhmmss.
    virtual std::int32_t JVOpen(const std::string& dataSpec, const std::string& fromTime, std::int32_t option,
                                std::int32_t& readCount, std::int32_t& downloadCount,
                                std::string& lastFileTimestamp) = 0;
    // Opens a real-time stream for a race key YYYYMMDDJJRR or a date YYYYMMDD.
    virtual std::int32_t JVRTOpen(const std::string& dataSpec, const std::string& key) = 0;
    // Files downloaded so far (>= 0), or a negative error.
    virtual std::int32_t JVStatus() = 0;
    // > 0: one record in buffer (its length in size); 0: end; -1: a new file begins;
    // -3: still downloading; -402/-403: fileName is damaged; other negatives: errors.
    virtual std::int32_t JVRead(std::string& buffer, std::int32_t& size, std::string& fileName) = 0;
    virtual std::int32_t JVSkip() = 0;
    virtual std::int32_t JVFiledelete(const std::string& fileName) = 0;
    virtual std::int32_t JVClose() = 0;
    // Writes a bitmap of an owner's racing colours; the program ignores the result.
    virtual std::int32_t JVFukuFile(const std::string& description, const std::string& outputPath) = 0;
};

// The size of the read buffer the program hands to JVRead.
constexpr std::int32_t kJvReadBufferSize = 120000;

}  // namespace velbrook
