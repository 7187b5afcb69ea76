/*
 * Sends hand-built spawn requests through ZGameSprite::propHandle and checks the sprites that
 * result: their side, place, speed, scale, number and end. The fixture places one spawner and
 * gathers what it announces by EVENT_ADDPROP_LISTENER, so tests read the sprites from one list in
 * the order of announcement. Later copies of a volley appear as advance moves the clock, so each
 * step of time matters to the counts. Show conditions are also asked directly through
 * checkShowCon, against state set on the spawner and on Util::pluginObj.
 */
#include <gmock/gmock.h>

#include "game/combat/ZMoveLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class SpawnsTest : public ActorTest {
public:
    SpawnsTest() {
        place(spawner);
        spawner->addEventListener(ZGameSprite::EVENT_ADDPROP_LISTENER, [this](const Event& event) {
            spawned.push_back(event.data.as<ZGameSprite>());
        });
    }

    /// A spawn request of a frame's effect entry for the clip "箭", with the motion record `motion`.
    Value arrowRequest(std::string_view item, std::string_view motion = "{}") const {
        const Value entry = Value::record({{"mcName", "箭"}, {"p", json::parse(motion)}});
        return Value::record({{"libObj", library}, {"cfo", json::parse(item)}, {"e_o", entry}});
    }

    /// A request of a keyframe item of the spawner's clip.
    Value itemRequest(std::string_view item) const {
        // Without an e_o entry there is no motion record, and the item itself has to name its clip
        // by libName.
        return Value::record({{"libObj", library}, {"cfo", json::parse(item)}});
    }

    // Must stay declared before the spawner, which is built from it: members are initialised in
    // order of declaration. The first clip has a flight and an end label, the second none, which
    // the test of the clip's end relies on.
    const Value library =
        actorLibrary()
            .clip("箭", ClipRecord(4).layer({keyframe("body", 4)}).label("飞", 0, 2).label("销毁", 2, 4))
            .clip("火花", ClipRecord(3).layer({keyframe("body", 3)}));
    const Ref<ZGameSprite> spawner = make<ZGameSprite>(library);
    std::vector<Ref<ZGameSprite>> spawned;
};

TEST_F(SpawnsTest, AProjectileFliesForItsOwnerOnItsSide) {
    spawner->setGroup("2");
    spawner->propHandle(arrowRequest(R"({"x": 40, "y": -100, "px": 10})", R"({"px": 10, "hitPowerY": 0})"));
    ASSERT_EQ(spawned.size(), 1u);
    const auto arrow = spawned[0];
    EXPECT_TRUE(arrow->prop_user == spawner);
    EXPECT_EQ(arrow->group(), "2");
    EXPECT_EQ(arrow->shadowType(), -1);
    EXPECT_EQ(arrow->name, "");
    EXPECT_EQ(arrow->zml->xp, 10 * Util::powerScale);
    EXPECT_EQ(arrow->zml->gravity, 0);
    EXPECT_TRUE(arrow->isAutoSkip);
    EXPECT_TRUE(arrow->parent() == spawner->parent());
    EXPECT_EQ(arrow->bodyWeight(), spawner->bodyWeight());
}

TEST_F(SpawnsTest, AVolleySpacesItsCopiesAndShrinksThem) {
    // Copies that stand still, so that their places are those at which they were made.
    spawner->propHandle(arrowRequest(R"({"cNum": 3, "reCreateTime": 200, "creatX": 50, "creatS": 0.5})"));
    EXPECT_EQ(spawned.size(), 1u);
    // The copies are due at 0, 200 and 400 ms; 199 + 1 pins the edge of the interval.
    advance(199);
    EXPECT_EQ(spawned.size(), 1u);
    advance(1);
    EXPECT_EQ(spawned.size(), 2u);
    advance(200);
    ASSERT_EQ(spawned.size(), 3u);
    advance(1000);
    EXPECT_EQ(spawned.size(), 3u);

    // With creatS 0.5 the second copy has 0.5² = 0.25 of the first one's scale and the third 0.5³
    // = 0.125. Each offset shrinks by the same ratio: 50 * 0.25 = 12.5, then 50 * 0.125 = 6.25,
    // before powerScale.
    const double step = 50 * Util::powerScale;
    EXPECT_NEAR(spawned[1]->x() - spawned[0]->x(), step * 0.25, 1e-9);
    EXPECT_NEAR(spawned[2]->x() - spawned[1]->x(), step * 0.125, 1e-9);
    EXPECT_NEAR(spawned[1]->scale() / spawned[0]->scale(), 0.25, 1e-9);
    EXPECT_NEAR(spawned[2]->scale() / spawned[0]->scale(), 0.125, 1e-9);
}

TEST_F(SpawnsTest, ASingleCopyLeavesNoVolleyBehind) {
    spawner->propHandle(arrowRequest(R"({"cNum": 1, "reCreateTime": 100})", R"({"px": 4})"));
    advance(500);
    EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(SpawnsTest, AVolleyStoppedByItsConditionKeepsItsCount) {
    const Value request =
        arrowRequest(R"({"cNum": 3, "reCreateTime": 100})", R"({"px": 4, "showCon": "技能:无技能"})");
    spawner->propHandle(request);
    // The skill needs its cd: a skill record without one still passes 技能:无技能. The 300 ms cover
    // both copies that are left, and neither comes.
    spawner->setCurrSkillObj(Value::record({{"id", "斩"}, {"cd", 100}}));
    advance(300);
    EXPECT_EQ(spawned.size(), 1u);

    spawner->setCurrSkillObj(nullptr);
    // The same request goes on from its first copy: 1 + 2 = 3. A count begun afresh would end at
    // 4.
    spawner->propHandle(request);
    advance(300);
    EXPECT_EQ(spawned.size(), 3u);
}

TEST_F(SpawnsTest, AUniqueSpawnStaysAloneUntilItIsGone) {
    const Value request =
        itemRequest(R"({"libName": "火花", "mcName": "护身唯一", "matrix": {"a": 1, "d": 1}})");
    spawner->propHandle(request);
    spawner->propHandle(request);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_TRUE(spawned[0]->parent() == spawner->parent());

    // The request is unchanged, so what lets the next one through is that the first sprite is
    // gone.
    spawned[0]->dispose();
    spawner->propHandle(request);
    EXPECT_EQ(spawned.size(), 2u);
}

TEST_F(SpawnsTest, ForcedLanesPlaceTheSpriteBetweenOrOnThem) {
    // An odd sum shows the rounding: (601 + 500) / 2 = 550.5, and the sprite between the lanes
    // stands at 550.
    world->line1 = 601;
    world->line2 = 500;
    spawner->propHandle(arrowRequest(R"({"position": "强制中"})", R"({"px": 4})"));
    spawner->propHandle(arrowRequest(R"({"position": "强制下"})", R"({"px": 4})"));
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0]->y(), 550);
    EXPECT_TRUE(spawned[0]->parent() == world->mosterSp2);
    EXPECT_EQ(spawned[1]->y(), 601);
    EXPECT_TRUE(spawned[1]->parent() == world->mosterSp);
}

TEST_F(SpawnsTest, AStillSpriteWithoutLabelsGoesWhenItsClipEnds) {
    spawner->propHandle(itemRequest(R"({"libName": "火花", "matrix": {"a": 1, "d": 1}})"));
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_FALSE(spawned[0]->isCheckFrameCompleteFly);
    // The event is dispatched by hand, so the test does not depend on how fast the three frames
    // play.
    spawned[0]->dispatchEventWith(ZClip::EVENT_FRAME_COMPLETE, false, "");
    EXPECT_TRUE(spawned[0]->isDispose());
}

TEST_F(SpawnsTest, HitReactionsChangeOnlyWhatTheyName) {
    spawner->propHandle(
        arrowRequest(R"({"hitPowerY": 0, "hitOtherInfo": "延迟缩放:2,100"})", R"({"px": 10, "py": -6})"));
    ASSERT_EQ(spawned.size(), 1u);
    const auto arrow = spawned[0];
    const double xp = arrow->zml->xp;
    const double scale = arrow->scale();

    arrow->propAttackLogic();
    EXPECT_EQ(arrow->zml->yp, 0);
    EXPECT_EQ(arrow->zml->xp, xp);
    advance(200);
    // A second hit must not scale again: after both delays of 100 ms the arrow is at twice its
    // first scale, not four times.
    arrow->propAttackLogic();
    advance(200);
    EXPECT_NEAR(arrow->scale(), scale * 2, 1e-9);
}

TEST_F(SpawnsTest, ShowConditionsTestSkillsGrabsAndHooks) {
    const auto passes = [&](std::string_view condition) {
        return spawner->checkShowCon(Value::record({{"showCon", Value(condition)}}));
    };
    EXPECT_TRUE(passes("技能:无技能"));
    EXPECT_FALSE(passes("技能:斩"));
    EXPECT_FALSE(passes("抓投成功"));
    EXPECT_TRUE(passes("抓投失败:300"));
    EXPECT_TRUE(passes("地面显示"));
    EXPECT_FALSE(passes("击中"));
    // A grab 200 ms ago: a bare key waits 500 ms.
    spawner->pastTime = ZSetTimeout::localNow();
    advance(200);
    EXPECT_TRUE(passes("抓投成功"));
    // At 200 ms the grab is within the bare key's 500 but past limits of 100 and 150, so success
    // and failure swap with the number given.
    EXPECT_FALSE(passes("抓投成功:100"));
    EXPECT_FALSE(passes("抓投失败"));
    EXPECT_TRUE(passes("抓投失败:150"));

    spawner->setCurrSkillObj(Value::record({{"id", "斩"}}));
    // A skill without cd counts as no skill and still matches by its id, where | parts the
    // alternatives. Setting cd on the live record ends the first.
    EXPECT_TRUE(passes("技能:无技能"));
    EXPECT_TRUE(passes("技能:刺|斩"));
    spawner->currSkillObj().set("cd", 300);
    EXPECT_FALSE(passes("技能:无技能"));

    Util::pluginObj.set("checkShowConStage", Function([](const Value& names) { return names == "城"; }));
    EXPECT_TRUE(passes("场景:城"));
    EXPECT_FALSE(passes("场景:野"));
    Util::pluginObj.set("checkShowConStage", Function([]() -> Value { throw Error("坏"); }));
    EXPECT_TRUE(passes("场景:野"));

    Util::pluginObj.set("够高", Function([](const Value&, const Value& height) { return height == "9"; }));
    // The parameters are split at the space, and the script gets the first of them, "9", as its
    // second argument. A name that no plugin has lets the condition hold.
    EXPECT_TRUE(passes("脚本:够高;参数:9 8"));
    EXPECT_FALSE(passes("脚本:够高;参数:8"));
    EXPECT_TRUE(passes("脚本:谁也没写"));
}

TEST_F(SpawnsTest, ASpawnerDisposedByItsOwnListenerEndsTheRequestCleanly) {
    // Added after the fixture's own listener, which has by then stored the first copy. The two
    // copies due at 100 and 200 ms must not follow.
    spawner->addEventListener(ZGameSprite::EVENT_ADDPROP_LISTENER,
                              [this](const Event&) { spawner->dispose(); });
    spawner->propHandle(arrowRequest(R"({"cNum": 3, "reCreateTime": 100})", R"({"px": 4})"));
    advance(500);
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_TRUE(spawner->isDispose());
}

}  // namespace
}  // namespace quorin::test
