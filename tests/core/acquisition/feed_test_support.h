#pragma once

#include <string>

#include "feed/feed_jv_link.h"
#include "support/temp_dir.h"

namespace velbrook::test {

// A clock the test moves by hand.
class ManualFeedTime final : public FeedTime {
  public:
    std::int64_t steadyMs() const override { return ms; }
    std::string localNow() const override { return local; }
    std::int64_t ms = 1000000;
    std::string local = "20240608120000";
};

}  // namespace velbrook::test
