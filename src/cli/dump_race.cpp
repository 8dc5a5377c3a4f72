#include "record_dump.h"

namespace velbrook::cli {

std::vector<KindDumper> raceDumpers() { return {}; }

}  // namespace velbrook::cli
