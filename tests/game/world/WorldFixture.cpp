/*
 * Loads the sample's stage and person libraries and fills a world from them. makeWorld() has to
 * run before watchman(), which puts its fighter into the `world` stored there.
 */
#include "WorldFixture.h"

#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {

WorldTest::WorldTest() : EngineTest(kWidth, kHeight) {
    useSampleContent();
    // The watchmen's voices live in a sound library that these tests do not load.
    allowErrors("声音没有找到");
    allowErrors("没有找到Sound");
}

Value WorldTest::library(std::string_view name, std::string_view folder) {
    Value loaded;
    // The library arrives through a callback, so time is advanced until it has come; if it never
    // does, the expectation fails and the absent value is returned.
    ZAssetManager::load(name, folder, Function([&](const Value& lib) { loaded = lib; }));
    EXPECT_TRUE(advanceUntil([&] { return loaded.isPresent(); })) << name;
    return loaded;
}

Ref<ZWorld> WorldTest::makeWorld(std::string_view scene) {
    world = make<ZWorld>(library(scene, "stage"));
    root->addChildAt(world, 0);
    return world;
}

Ref<BasicPerson> WorldTest::watchman(double x, int line, std::string_view group) {
    // Loaded by the first watchman and shared by the later ones of the same test.
    if (watchmanLibrary.isAbsent()) watchmanLibrary = library("守夜人", "person");
    const auto fighter = Util::newPerson(watchmanLibrary).as<BasicPerson>();
    fighter->setX(x);
    fighter->setGroup(std::string(group));
    world->addPerson(fighter, line);
    world->flushDepth();
    return fighter;
}

}  // namespace quorin::test
