#pragma once

#include <string>
#include <vector>

#include "package/Workshop.h"

namespace quorin::pack {

/// Delivers all designer tables. They are installed together, since one may build on another.
void packTables(Workshop& workshop, const std::vector<std::string>& paths);
void packBook(Workshop& workshop, const std::vector<std::string>& paths);

}  // namespace quorin::pack
