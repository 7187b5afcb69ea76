#pragma once

namespace quorin::test {

/// Lets an `EngineTest` load the packed sample game, as if it had been installed.
void useSampleContent();

}  // namespace quorin::test
