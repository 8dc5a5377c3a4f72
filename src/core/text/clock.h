#pragma once

#include <ctime>
#include <string>

#include "core/text/dates.h"

namespace velbrook {

// A local date and time of day, to the second.
struct LocalDateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;

    CivilDate date() const { return CivilDate{year, month, day}; }
    auto operator<=>(const LocalDateTime&) const = default;
};

// Where "now" comes from. Everything that depends on today's date or the time of day asks a
// Clock, so tests can pin the moment.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
  public:
    LocalDateTime now() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

// A clock that shows the moment it was given until told otherwise.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalDateTime at) : m_at(at) {}
    LocalDateTime now() const override { return m_at; }
    void set(LocalDateTime at) { m_at = at; }

  private:
    LocalDateTime m_at;
};

// Today as yyyymmdd.
std::string TodayText(const Clock& clock);

}  // namespace velbrook
