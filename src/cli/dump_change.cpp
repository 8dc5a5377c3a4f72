#include "record_dump.h"

namespace velbrook::cli {

std::vector<KindDumper> changeDumpers() { return {}; }

}  // namespace velbrook::cli
