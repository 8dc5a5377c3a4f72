#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "feed/feed_jv_link.h"

namespace velbrook::test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("velbrook_feed_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A clock the test moves by hand.
class ManualFeedTime final : public FeedTime {
public:
    std::int64_t steadyMs() const override { return ms; }
    std::string localNow() const override { return local; }
    std::int64_t ms = 1000000;
    std::string local = "20240608120000";
};

}  // namespace velbrook::test
