/*
 * Checks what an actor passes on and what it leaves behind when it is transformed, saved, split or
 * disposed. A new body takes over from the old one through turnGameSprite, and running buffers
 * travel between actors as a saved record. Split copies and disposal are judged by the world's
 * lists and the count of pending timers. The buffer and frame-jump tests depend on the exact time
 * advanced between calls.
 */
#include <gmock/gmock.h>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class LifetimeTest : public ActorTest {
public:
    /// A fighter of the second body, which is taller.
    Ref<ZGameSprite> beast() {
        const Value lib = provideLibrary(
            "野兽", "person", actorLibrary(ActorClip::standard().property("personCM", 220), "yeshou"));
        return Util::newPerson(lib);
    }
};

TEST_F(LifetimeTest, ATransformedHeroKeepsItsPlaceListenersAndRecordAndCanChangeBack) {
    const auto hero = addFighter(ActorClip::standard(), 420);
    hero->setFightData(json::parse(R"({"hp": 300, "group": "-1"})"));
    hero->name = "hero";
    hero->turnLeft(true);
    RoleInfo::getInstance()->setUser(hero);
    int heardHits = 0;
    // This listener is added to the first body only. The count must still rise when the second and
    // third bodies are hit, which shows that the listener moves along with each change.
    hero->addEventListener2(ZGameSprite::EVENT_MODIFY_HP, [&] { ++heardHits; });
    listen(hero, {ZGameSprite::EVENT_TURN_GAME_SPRITE});

    const auto body = beast();
    // The call is made on the new body with the old one as its argument, and the old one is
    // disposed by it. Code that holds the old reference has to switch to the new body, as
    // RoleInfo's user does.
    body->turnGameSprite(hero);
    EXPECT_TRUE(hero->isDispose());
    EXPECT_THAT(heard, ElementsAre("EVENT_TURN_GAME_SPRITE"));
    EXPECT_EQ(RoleInfo::getInstance()->user(), body);
    EXPECT_EQ(body->x(), 420);
    EXPECT_EQ(body->gameDirection(), -1);
    EXPECT_EQ(body->name, "hero");
    EXPECT_EQ(body->group(), "-1");
    EXPECT_EQ(body->maxHP, 300);
    EXPECT_TRUE(body->isSetWorld);
    // The world must list the new body once, neither missing nor entered twice.
    EXPECT_EQ(std::ranges::count(world->persons, body.as<BasicPerson>()), 1);
    body->modifyHP(-10);
    EXPECT_EQ(heardHits, 1);

    // The first body is gone for good, so changing back means another transformation into a newly
    // made fighter.
    const auto back = Util::newPerson(actorLibrary());
    back->turnGameSprite(body);
    EXPECT_TRUE(body->isDispose());
    EXPECT_EQ(RoleInfo::getInstance()->user(), back);
    EXPECT_EQ(back->x(), 420);
    back->modifyHP(-10);
    EXPECT_EQ(heardHits, 2);
    advance(1000);
}

TEST_F(LifetimeTest, RunningBuffersAreCarriedWithTheTimeTheyHaveLeftCountedFromTheirFirstStart) {
    // The two rows cover both kinds of buffer: atk5 lasts for a time of 5000, while hp3 is applied
    // 3 times, 1000 apart.
    provideTable("技能表", json::parse(R"({"技能功能": {
        "atk5": [{"id": "atk5", "var": "atk", "val": "20%", "numTime": 5000}],
        "hp3": [{"id": "hp3", "var": "hp", "val": "-1", "num": 3, "numTime": 1000}]}})"));
    const auto first = addActor();
    first->execBuffer(RoleInfo::getSkillContent("atk5")[0]);
    advance(3000);
    // A saved record is keyed by the row's id, "atk5", whereas the running buffers are keyed by
    // its var, "atk".
    const Value saved = first->getSaveBufferCatchObj();
    ASSERT_TRUE(saved["atk5"].isRecord());

    const auto second = addActor();
    second->setSaveBufferCatchObj(saved);
    const Value restored = second->getBufferCatchObj()["atk"];
    // 3000 of the 5000 have passed, so 2000 are left. The full length stays beside it in
    // srcNumTime, and after another 1000 the third actor gets 5000 - 4000 = 1000.
    EXPECT_EQ(restored["numTime"], 2000);
    EXPECT_EQ(restored["srcNumTime"], 5000);

    // Carried again a second later, it has a second left, not two.
    advance(1000);
    const auto third = addActor();
    third->setSaveBufferCatchObj(second->getSaveBufferCatchObj());
    EXPECT_EQ(third->getBufferCatchObj()["atk"]["numTime"], 1000);

    // One that has run out stays behind; one counted by applications goes whatever its age.
    const Value old = Value::record({{"atk5", Value::record({{"st", ZSetTimeout::getNow() - 6000}})},
                                     {"hp3", Value::record({{"st", ZSetTimeout::getNow() - 60000}})}});
    const auto fourth = addActor();
    // At an age of 6000 the atk5 entry is past its 5000 and is dropped. The hp3 entry is far older
    // but still starts, and its first -1 lands within this call, before any time is advanced.
    fourth->setSaveBufferCatchObj(old);
    EXPECT_TRUE(fourth->getBufferCatchObj().opt("atk").isAbsent());
    EXPECT_EQ(fourth->hp, 99);
    advance(3000);
}

TEST_F(LifetimeTest, AFrameJumpInARunOfQuickOnesIsRefused) {
    const auto actor = addActor();
    // Three jumps at the same instant all pass and only the fourth is refused, so the guard looks
    // at a run of calls and not at a single short gap. A pause of 20 is enough to end the run.
    for (const int frame : {1, 2, 3}) actor->gotoPlay2(frame);
    EXPECT_EQ(actor->currentFrame(), 3);
    actor->gotoPlay2(0);
    EXPECT_EQ(actor->currentFrame(), 3);
    EXPECT_TRUE(takeError("连续调用时间间隔过短，忽略:"));

    advance(20);
    actor->gotoPlay2(1);
    EXPECT_EQ(actor->currentFrame(), 1);
}

TEST_F(LifetimeTest, AFrameThatNamesASplitPointSplitsOffACopyOnce) {
    const auto actor = addFighter(ActorClip::standard(), 300);
    actor->setFightData(json::parse(R"({"hp": 80, "group": "2"})"));
    // The point's name carries the label for the copy: the text after 标签 is 走, which the copy is
    // then found playing.
    const Value points = Value::record({{"a_mcroot_标签走", Value::record({{"x", 40}, {"y", 0}})}});
    const size_t before = world->persons.size();
    actor->checkPosition(points);
    // The same point is reported again, as happens when a frame is checked more than once, and
    // must not make a second copy.
    actor->checkPosition(points);
    ASSERT_EQ(world->persons.size(), before + 1);

    const auto copy = world->persons.back();
    EXPECT_EQ(copy->sepLine, 1);
    EXPECT_EQ(copy->group(), "2");
    EXPECT_EQ(copy->hp, copy->maxHP);
    EXPECT_EQ(copy->currPlayLabel(), "走");
    // A name without a split-off part is a plain point.
    actor->checkPosition(Value::record({{"mcroot", Value::record({{"x", 1}, {"y", 1}})}}));
    EXPECT_EQ(world->persons.size(), before + 1);
}

TEST_F(LifetimeTest, DisposalTakesTheActorOutOfTheWorldAndEndsItsEffects) {
    // The count is taken before the actor exists, so any timer that the actor, its effect or
    // flushPastPosition leaves running would show up as a difference at the end.
    const int before = ZSetTimeout::timeoutLen();
    const auto actor = addActor();
    const auto effect = make<ZClip>();
    actor->addEffect(effect);
    actor->flushPastPosition();
    actor->dispose();
    EXPECT_TRUE(effect->isDispose());
    EXPECT_TRUE(actor->addEffectCatch.empty());
    EXPECT_EQ(std::ranges::count(world->worldSprites, actor), 0);
    EXPECT_EQ(ZSetTimeout::timeoutLen(), before);
    // Disposing an actor a second time has to pass without an error.
    actor->dispose();
}

}  // namespace
}  // namespace quorin::test
