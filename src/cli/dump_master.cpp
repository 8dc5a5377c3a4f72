#include "record_dump.h"

namespace velbrook::cli {

std::vector<KindDumper> masterDumpers() { return {}; }

}  // namespace velbrook::cli
