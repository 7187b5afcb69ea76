/*
 * Checks the texts that describe effects: comma-separated keys with values, and lists of such
 * texts divided by semicolons. showEffectByString either starts the effect and answers with ret,
 * or hands back what the caller must still decide. playEffectDAPE runs the list on a hit box, and
 * playEffectByStr spawns separate actors in the world. Timing is checked by moving the clock, and
 * spawned actors are found by searching the world's layers.
 */
#include <gmock/gmock.h>

#include "game/combat/ExecBufferLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {
namespace {

class EffectStringsTest : public ActorTest {
public:
    EffectStringsTest() {
        // Both lasting clips are built from this record. Its loop lets them run until something
        // ends them.
        const Value aura = ClipRecord(4).layer({keyframe("", 4)}).label("循环", 0, 2).label("结束", 2, 4);
        provideLibrary("effect", "other",
                       ClipLibrary("effect")
                           .clip("空Buffer效果", aura)
                           .clip("持续炎", aura)
                           .clip("火花", ClipRecord(3).layer({keyframe("", 3)}).label("开始", 0, 3)));
    }

    /// The actors of the world other than those given.
    std::vector<Ref<ZGameSprite>> spawned(std::initializer_list<Ref<ZGameSprite>> known) const {
        std::vector<Ref<ZGameSprite>> found;
        for (const auto& layer : {world->mosterSp, world->mosterSp2, world->floorSp}) {
            for (const auto& child : layer->children()) {
                const auto actor = child.as<ZGameSprite>();
                if (actor && std::ranges::count(known, actor) == 0) found.push_back(actor);
            }
        }
        return found;
    }
};

TEST_F(EffectStringsTest, AnEffectTextSortsItsKeysAndLeavesWhatTheCallerMustDecide) {
    const auto actor = addActor();
    // Only properties: the effect library's empty clip carries them.
    const Value pending = actor->showEffectByString("霸体:20,混乱,持续时间:3000", 1);
    EXPECT_EQ(pending["mcStr"], "空Buffer效果");
    EXPECT_EQ(pending["keepTime"], 3000);
    EXPECT_TRUE(pending["property"].has("混乱"));
    EXPECT_TRUE(pending["property"]["混乱"].isNull());
    // A key with an empty value is a clip of the actor's own library.
    EXPECT_EQ(actor->showEffectByString("待机:,持续时间:100", 1)["mcStr"], "待机");
    EXPECT_EQ(actor->showEffectByString("effect:持续炎", 1)["mcStr"], "持续炎");

    // Without a condition, a second pass starts nothing, and a stun is left to the caller.
    EXPECT_EQ(actor->showEffectByString("effect:持续炎", 2)["ret"], false);
    const Value stun = actor->showEffectByString("眩晕:1000", 1);
    EXPECT_EQ(stun["眩晕"], "1000");
    EXPECT_FALSE(stun.has("ret"));
}

using SharedEffectLibraryTest = ActorTest;

// Built on the plain ActorTest, because the other fixture provides the library in its constructor
// and would leave nothing to fetch.
TEST_F(SharedEffectLibraryTest,
       ATextThatNamesTheSharedLibraryBeforeItArrivesFetchesItFromWhereTheWorldKeepsIt) {
    installFileHooks();
    writeLibrary("effect", "other",
                 ClipLibrary("effect").clip("持续炎", ClipRecord(4).layer({keyframe("", 4)})));
    const auto actor = addActor();
    ASSERT_TRUE(ZAssetManager::getInstance()->getLibObj("effect").isAbsent());
    // The answer is true straight away, though the effect starts only once the library has been
    // read.
    EXPECT_EQ(actor->showEffectByString("effect:持续炎,持续时间:1000")["ret"], true);
    EXPECT_TRUE(advanceUntil([&] { return actor->getIsBufferIng("持续炎"); }, 100));
}

TEST_F(EffectStringsTest, AReflectedProjectileDoublesTheChance) {
    const auto actor = addActor();
    const auto arrow = addActor();
    arrow->turnBackZGS = addActor();
    // Doubled, 50 becomes 100, so no try may fail. At a plain 50, twenty passes in a row would
    // happen about once in a million runs. A chance of 0 stays 0 when doubled.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(actor->showEffectByString("概率:50,effect:持续炎", 1, arrow).has("mcStr"));
    EXPECT_EQ(actor->showEffectByString("概率:0,effect:持续炎", 1, arrow)["ret"], false);
}

TEST_F(EffectStringsTest, ABoxsEffectListRunsFromItsEndAndAConditionedHitSwitchesItToConditionedItems) {
    const auto actor = addActor();
    actor->addKeepProperty("湿");
    // From the end: the stun waits as the candidate, the conditioned burn starts, and then only conditioned
    // items run, so the first item never acts and the candidate is dropped.
    const Value box = Value::record(
        {{"dape", "effect:持续炎,持续时间:500;条件:属性湿,effect:持续炎,持续时间:2000;眩晕:800"}});
    actor->playEffectDAPE(box);
    ASSERT_TRUE(actor->ebl);
    EXPECT_EQ(actor->ebl->delayIdCatch().size(), 1u);
    EXPECT_TRUE(actor->getIsBufferIng("持续炎"));

    // Without the condition the candidate nearest the start acts.
    const auto dry = addActor();
    dry->playEffectDAPE(box);
    ASSERT_TRUE(dry->ebl);
    ASSERT_EQ(dry->ebl->delayIdCatch().size(), 1u);
    // Tells the two candidates apart by length: the burn lasts 500 and is over by now, while the
    // stun of 800 would still be running.
    advance(700);
    EXPECT_TRUE(dry->ebl->delayIdCatch().empty());
}

TEST_F(EffectStringsTest, ASpawnTextSpreadsItsEffectsOverTimeAndKeepsTheLaneItWasReadOn) {
    const auto actor = addActor(ActorClip::standard(), 300);
    actor->playEffectByStr("effect:火花,num:3,s:0.5_1.5");
    // One at once, the others at random within half a second.
    advance(20);
    EXPECT_GE(spawned({actor}).size(), 1u);
    advance(500);
    const auto sparks = spawned({actor});
    // By now 520 have passed, more than the half second over which the three are spread.
    ASSERT_EQ(sparks.size(), 3u);
    for (const auto& spark : sparks) {
        EXPECT_GE(spark->scale(), 0.5);
        EXPECT_LE(spark->scale(), 1.5);
        EXPECT_EQ(spark->prop_user, actor);
    }

    const auto other = addActor(ActorClip::standard(), 600);
    other->playEffectByStr("effect:火花,延迟:500,时间:300");
    // Changing the lane after the text was read but before the delay ends must not move the spawn,
    // which still appears on lane 1.
    other->assignLine(2);
    advance(520);
    const auto late = spawned({actor, other});
    ASSERT_EQ(late.size(), 4u);
    EXPECT_EQ(late.back()->line(), 1);
    EXPECT_EQ(late.back()->y(), kLine1);
    // That makes 920 since the text was read. The spawn appeared at about 500 and lasts 300, so it
    // has ended.
    advance(400);
    EXPECT_TRUE(late.back()->isDispose());
}

TEST_F(EffectStringsTest, AnAttachedEffectFollowsTheActorAndGoesWithIt) {
    const auto actor = addActor(ActorClip::standard(), 300);
    const auto aura = make<ZClip>("effect", "持续炎");
    // The clip joins the actor's parent and not the actor itself, so it has to be moved along with
    // it. With true it gets a lower child index and is drawn behind.
    actor->addEffect(aura, true);
    EXPECT_EQ(aura->parent(), actor->parent());
    EXPECT_LT(actor->parent()->getChildIndex(aura), actor->parent()->getChildIndex(actor));
    actor->moveToX(360);
    advance(50);
    EXPECT_NEAR(aura->x(), 360, 1);

    // A clip that ends by itself must leave addEffectCatch, or the actor would go on holding a
    // disposed clip.
    aura->dispose();
    EXPECT_TRUE(actor->addEffectCatch.empty());
    const auto second = make<ZClip>("effect", "持续炎");
    actor->addEffect(second);
    // In the other direction, an actor that goes takes its still attached clips with it, although
    // they are its siblings in the layer.
    actor->dispose();
    EXPECT_TRUE(second->isDispose());
}

}  // namespace
}  // namespace quorin::test
