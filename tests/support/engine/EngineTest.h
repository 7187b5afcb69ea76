#pragma once

#include <string>
#include <string_view>

#include "platform/display/Screen.h"
#include "support/GameTest.h"

namespace quorin::test {

/// The base of tests of the engine: a running screen with its root, measured by `Util`, and `Util`'s folders
/// inside the test's own. The default screen gives a `powerScale` of 0.5.
class EngineTest : public GameTest {
public:
    explicit EngineTest(double width = 1024, double height = 768);

    /// These write a file such as "/res/config.txt" among those that came with the game, or among the updated
    /// ones, and give its whole path.
    static std::string writeAppFile(std::string_view path, std::string_view bytes);
    static std::string writeCacheFile(std::string_view path, std::string_view bytes);

    Ref<Screen> screen;
    Ref<Sprite> root;
};

}  // namespace quorin::test
