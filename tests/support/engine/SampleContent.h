#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin::test {

/// Lets an `EngineTest` load the packed sample game, as if it had been installed.
void useSampleContent();

/// Loads a library of the sample game and gives it back once it is there, as a stage's load list would.
Value loadSampleLibrary(std::string_view name, std::string_view dir);

}  // namespace quorin::test
