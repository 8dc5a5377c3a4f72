#include "record_dump.h"

namespace velbrook::cli {

std::vector<KindDumper> oddsDumpers() { return {}; }

}  // namespace velbrook::cli
