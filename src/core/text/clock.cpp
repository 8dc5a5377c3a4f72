/*
 * Formats a Clock's current local date as yyyymmdd.
 */
#include "core/text/clock.h"

#include <cstdio>

namespace velbrook {

std::string TodayText(const Clock& clock) {
    const LocalDateTime now = clock.now();
    char buf[40];
    // The modulos keep each field within its width.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", now.year % 10000, now.month % 100, now.day % 100);
    return buf;
}

}  // namespace velbrook
