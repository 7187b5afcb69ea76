#pragma once

#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {

/// A world built from the sample's fight stage, on a screen of the design size, with the sample's night
/// watchmen to put in it.
class WorldTest : public EngineTest {
public:
    static constexpr double kWidth = 1280;
    static constexpr double kHeight = 720;

    WorldTest();

    /// A library of the sample, loaded.
    static Value library(std::string_view name, std::string_view folder);
    /// The world of that scene, added at the bottom of the root.
    Ref<ZWorld> makeWorld(std::string_view scene = "灰谷战场");
    /// A watchman standing at `x` on a lane.
    Ref<BasicPerson> watchman(double x, int line = 1, std::string_view group = "-1");

    Ref<ZWorld> world;
    Value watchmanLibrary;
};

}  // namespace quorin::test
