/*
 * Covers how an actor is bound by a clip, what sets it free again, and how skills run by id apply
 * their buffers. A binding ties together the bound actor, the clip in its bindZG and, where there
 * is one, the binder, whose current label can decide how long it lasts. The tests therefore put
 * the binder on its label first, bind next, and then let time pass or change the label.
 */
#include <gmock/gmock.h>

#include "game/combat/ExecBufferLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class BindingTest : public ActorTest {
public:
    /// A binding clip of that size, with the labels of a binding.
    static Value vines(double width, double height) {
        // The three labels split the six frames in pairs: 开始 as the binding begins, 循环 while it
        // holds and 销毁 when it withers.
        return ClipLibrary("traps")
            .picture("vine", width, height)
            .clip("藤", ClipRecord(6)
                            .layer({keyframe("vine", 6)})
                            .label("开始", 0, 2)
                            .label("循环", 2, 4)
                            .label("销毁", 4, 6));
    }
};

TEST_F(BindingTest, ABindingHoldsTheActorForItsTimeAndTheClipWithers) {
    const Value lib = vines(60, 200);
    const auto actor = addActor();
    // The record names no duration, so the default applies; the checks at 4900 and 5100 place its
    // end between them.
    actor->bindLogicByObj(Value::record({{"束缚逻辑", "藤"}}), make<ZGameSprite>(lib, "藤"));
    ASSERT_TRUE(actor->isBinding);
    const auto clip = actor->bindZG;
    EXPECT_EQ(clip->currPlayLabel(), "开始");
    EXPECT_FALSE(clip->isCheckBorder());
    // The standard clip has no 击落.
    EXPECT_EQ(actor->currPlayLabel(), "击倒落地");

    advance(4900);
    EXPECT_TRUE(actor->isBinding);
    advance(200);
    EXPECT_FALSE(actor->isBinding);
    EXPECT_EQ(clip->currPlayLabel(), "销毁");
}

TEST_F(BindingTest, TheBindingClipIsSizedToTheActorWithinBounds) {
    const struct {
        // Heights before powerScale: a clip 20 high is brought up to 150, and one 600 high is
        // brought down to 500.
        double clipHeight;
        double bound;
    } cases[] = {{20, 150}, {600, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipHeight);
        const auto actor = addActor();
        actor->bindLogic(Value(vines(actor->waitHeight(), c.clipHeight)), "藤", nullptr, 1000);
        ASSERT_TRUE(actor->bindZG);
        EXPECT_NEAR(actor->bindZG->height(), c.bound * Util::powerScale, 1);
    }
}

TEST_F(BindingTest, AnActorImmuneToBindingStaysFree) {
    const auto actor = addActor();
    actor->ebl = make<ExecBufferLogic>(actor);
    actor->isZuandiIng = true;
    // The effect has to be running before the bind is tried. The bind is then refused outright,
    // not cut short, since no time passes before the check.
    actor->ebl->playEffectLogic("effect", "x", Value::record({{"束缚免疫", nullptr}}), 0, 5000);
    actor->bindLogic(Value(vines(60, 200)), "藤", nullptr, 1000);
    EXPECT_FALSE(actor->isBinding);
}

TEST_F(BindingTest, ABindingThatFollowsTheBindersLabelEndsWithItAndABinderLeftHoldingNothingPlaysOn) {
    // The lp entry makes a binding follow this label, and the part after the colon names the label
    // the binder goes to if its victim is freed early.
    const Value clip = ActorClip::standard().label("缠绕", 4, {{"lp", "束缚跟随:挨打"}});
    const auto binder = addActor(clip, 200);
    binder->gotoPlayLabel("缠绕");
    const auto actor = addActor();
    // Given a record, the clip is looked up by name in the binder's own library, so a missing clip
    // means no binding at all; bindLogic below is handed the library instead.
    actor->bindLogicByObj(Value::record({{"束缚逻辑", "藤"}}), binder);
    EXPECT_FALSE(actor->isBinding) << "the binder's library has no clip 藤";

    const Value lib = vines(60, 200);
    actor->bindLogic(lib, "藤", binder, 1000);
    ASSERT_TRUE(actor->isBinding);
    EXPECT_TRUE(binder->isBinded);
    // Twice the 1000 given above, so a binding that ran by time would have ended by now.
    advance(2000);
    EXPECT_TRUE(actor->isBinding) << "the time does not count";

    // The binder's own next label ends the binding, and the binder keeps it.
    advance(50);
    binder->gotoPlayLabel("待机");
    EXPECT_FALSE(actor->isBinding);
    EXPECT_FALSE(binder->isBinded);
    // The binder stays on the label it was sent to; the 挨打 of its lp entry is not played when the
    // binder itself ends the binding.
    EXPECT_EQ(binder->currPlayLabel(), "待机");

    // Freed while the binder still holds it, the binder goes on to the label that its own names.
    advance(50);
    binder->gotoPlayLabel("缠绕");
    actor->bindLogic(lib, "藤", binder, 1000);
    ASSERT_TRUE(binder->isBinded);
    actor->unBind();
    EXPECT_FALSE(binder->isBinded);
    EXPECT_EQ(binder->currPlayLabel(), "挨打");
    advance(50);
    // With the binding over, a change of label must no longer set off anything left from it, or
    // the binder would be pulled off 待机 again.
    binder->gotoPlayLabel("待机");
    EXPECT_EQ(binder->currPlayLabel(), "待机") << "no longer heard";
}

TEST_F(BindingTest, SkillsByIdRunFromTheLastAndTheirBuffersStartAtOnceOrWait) {
    // Both hp rows have countType 3 and act at once, while the atk row of b2 has none and is kept
    // for later. The table has to be in place before a skill is looked up.
    provideTable("技能表", json::parse(R"({"技能": {
        "s1": [{"id": "s1", "buffer": "b1"}], "s2": [{"id": "s2", "buffer": "b2"}]},
        "技能功能": {"b1": [{"id": "b1", "var": "hp", "val": "-1", "countType": "3"}],
                     "b2": [{"id": "b2", "var": "hp", "val": "-2", "countType": "3"}, {"id": "b2", "var": "atk", "val": "5"}]}})"));
    const auto actor = addActor();
    const Value used = actor->execSkillById("s1|s2");
    ASSERT_TRUE(used.isList());
    EXPECT_THAT(std::vector<std::string>({used[0]["id"].str(), used[1]["id"].str()}),
                ElementsAre("s2", "s1"));
    // Both hp rows, -1 and -2, have landed although no time has passed.
    EXPECT_EQ(actor->hp, 97);
    // The waiting atk row is filed under its buffer id with "_prop" added.
    EXPECT_TRUE(actor->bufferCatch.opt("b2_prop").isPresent());
    EXPECT_TRUE(actor->execSkillById("").isAbsent());
}

}  // namespace
}  // namespace quorin::test
