/*
 * Takes the stage switcher through whole entries and checks what the chain leaves behind:
 * libraries kept or released, followers placed, music playing, the start signal given once, and a
 * saved stage rebuilt. Anything an entry should pick up, such as an extra library or a follower,
 * has to be registered before enter is called. Most checks then read the world, the stage or the
 * collected starts once the entry has finished.
 */
#include "StageTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "logic/rules/StageHooks.h"
#include "movie/sound/PlaySound.h"
#include "movie/sound/PlayingSound.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

using LoadChainTest = StageTest;

// Background music is recognised by its group, so other sounds playing at the same time do not
// count.
bool isMusicPlaying() {
    for (const auto& playing : PlaySound::PlayingV()) {
        if (playing->group == "bg") return true;
    }
    return false;
}

TEST_F(LoadChainTest, ALibraryOfAnotherStageKindIsLetGoAndForgottenWhenItAsksToBe) {
    // The library is tied to stage kind 1, and the last argument permits its release. Registered
    // before the entry, it is loaded along with the town.
    GameUtil::addInitLoad("1", "UITip", std::string("ui"), true);
    ASSERT_TRUE(enter(std::string("无明之城")));
    EXPECT_TRUE(ZAssetManager::getInstance()->getLibObj("UITip").isPresent());

    // Entering a stage of another kind is what triggers the release, both from the list and from
    // the asset manager.
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    EXPECT_TRUE(GameUtil::initLoadCatch["1"].empty());
    EXPECT_TRUE(ZAssetManager::getInstance()->getLibObj("UITip").isAbsent());
}

TEST_F(LoadChainTest, AStageFollowerIsLoadedByItsFullNameAndStandsBesideTheHero) {
    // The model is given without its extension; the loading completes it to the full library name
    // and writes that back into the same record.
    switcher->currGameStageInfo.set("farr", json::parse(R"([{"name": "小灰", "model": "狼人"}])"));
    ASSERT_TRUE(enter(std::string("无明之城")));
    EXPECT_EQ(switcher->currGameStageInfo["farr"][0]["model"], "狼人.zmc");
    const auto follower = ZWorld::instance->getChildByGameSpriteName("小灰").as<ZGameSprite>();
    ASSERT_TRUE(follower);
    EXPECT_NEAR(follower->x(), stage()->user->x() - 10, 1) << "placed behind the hero while loading";
}

TEST_F(LoadChainTest, TheStagesMusicPlaysAndComesBackAfterAnother) {
    allowErrors("加载资源错误");
    ASSERT_TRUE(enter(std::string("无明之城")));
    advance(500);
    EXPECT_TRUE(isMusicPlaying());
    // The town's own tune was the library loaded on demand; a missing one now is only told.
    stage()->setStageMusic(std::string("无此曲.zmc"));
    EXPECT_TRUE(takeError("没有找到要播放的背景音乐:无此曲.zmc"));
    // An empty name asks for the stage's own music again, whatever was requested in between.
    stage()->setStageMusic({});
    advance(500);
    EXPECT_TRUE(isMusicPlaying());
}

TEST_F(LoadChainTest, OnlyTheFirstMissingMusicOfAStageIsLoadedOnDemand) {
    allowErrors("加载资源错误");
    ASSERT_TRUE(enter(std::string("大地图")));
    // This stage has not yet used its one load on demand, so the missing tune is fetched silently;
    // the next one is reported at once.
    stage()->setStageMusic(std::string("无此曲.zmc"));
    advance(500);
    EXPECT_EQ(logged("没有找到要播放的背景音乐"), 0);
    stage()->setStageMusic(std::string("又无此曲.zmc"));
    EXPECT_TRUE(takeError("没有找到要播放的背景音乐:又无此曲.zmc"));
}

TEST_F(LoadChainTest, TheEntryEndsHalfASecondAfterTheBuildAndStartsTheStageOnce) {
    // The switcher is called directly so that the moment between the built world and the start can
    // be observed.
    switcher->parse(std::string("无明之城"));
    ASSERT_TRUE(advanceUntil([&] { return ZWorld::instance != nullptr; }, 20'000));
    EXPECT_FALSE(switcher->isEffectFin);
    EXPECT_TRUE(starts.empty());
    // At 400 ms the half second is not yet over, so neither the flag nor the start may have come.
    advance(400);
    EXPECT_TRUE(starts.empty());
    ASSERT_TRUE(advanceUntil([&] { return !starts.empty(); }, 1000));
    EXPECT_TRUE(switcher->isEffectFin);
    // Two more seconds leave room for a stray second start to show itself.
    advance(2000);
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(LoadChainTest, ASavedStageComesBackWithItsActorsAndCamera) {
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    const auto passer = Util::newPerson(ZAssetManager::getInstance()->getLibObj("猎户")).as<BasicPerson>();
    passer->name = "路人";
    passer->setGroup("3");
    ZWorld::instance->addPerson(passer, 2);
    passer->setX(900);
    passer->turnLeft(true);
    stage()->saveCurrStatus();
    const Value status = switcher->currGameStageInfo["stageStatus"];
    ASSERT_TRUE(status.isRecord());
    EXPECT_EQ(status["cs"], ZWorld::instance->cameraScaleNum());

    // The flush builds the stage again from the saved status, and the second entry in starts tells
    // when it is ready.
    stage()->flush();
    ASSERT_TRUE(advanceUntil([&] { return starts.size() == 2; }, 20'000));
    const auto back = ZWorld::instance->getChildByGameSpriteName("路人").as<BasicPerson>();
    ASSERT_TRUE(back);
    // A different object proves that the passer-by was rebuilt from the saved record and not
    // carried over.
    EXPECT_NE(back, passer);
    EXPECT_NEAR(back->x(), 900, 0.01);
    EXPECT_EQ(back->line(), 2);
    EXPECT_EQ(back->direction(), -1);
    EXPECT_EQ(back->group(), "3");
}

}  // namespace
}  // namespace quorin::test
