/*
 * Checks how an actor answers commands that change its labels or its running sequence. A test
 * builds a clip with the labels it needs, gives the command, and reads the label table, actArr,
 * currPlayLabel or the events collected in heard. Some commands act at once, while others are held
 * until time passes or the actor is free, so the order of calls and the clock are part of what is
 * tested.
 */
#include <gmock/gmock.h>

#include "game/fighter/BasicPerson.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class CommandsTest : public ActorTest {
public:
    Ref<ZGameSprite> actorWith(std::initializer_list<Key> labels) {
        ActorClip clip = ActorClip::standard();
        for (const Key label : labels) clip.label(label);
        return addActor(clip);
    }
};

TEST_F(CommandsTest, AFrontLabelSetReplacesTheWholeTable) {
    const auto actor = actorWith({"骑_走", "骑_冲"});
    const Value ride = actor->getLabelObj("骑_走");
    // Each "骑_" label now also answers to its name without the prefix, as the same record. "跑" has
    // no such version and drops out, because the table is replaced and not merged.
    actor->turnFrontLabel("骑");

    EXPECT_TRUE(actor->getLabelObj("走").same(ride));
    EXPECT_TRUE(actor->isNoUnderAttack());
    for (const Key label : {Key("冲"), Key("骑_冲"), Key("冲:反向")})
        EXPECT_TRUE(actor->getIsExistLabel(label)) << label.view();
    for (const Key label : {Key("跑"), Key("冲:快")})
        EXPECT_FALSE(actor->getIsExistLabel(label)) << label.view();

    // Disabling the short name also blocks the prefixed one, since both stand for the same label.
    // recoverLabel then brings back the original table, with "跑" in it.
    actor->addDisableLabel("冲");
    EXPECT_FALSE(actor->getIsExistLabel("骑_冲"));
    actor->recoverLabel();
    EXPECT_TRUE(actor->getIsExistLabel("跑"));
}

TEST_F(CommandsTest, CrouchLabelsStandInOnlyForLabelsThatExist) {
    const auto actor = actorWith({"蹲待机", "蹲跳"});
    // "待机" exists and is replaced by its crouch version. There is no plain "跳", so "蹲跳" has
    // nothing to stand in for and creates no new name.
    actor->autoReplaceFrontLabel("蹲");
    EXPECT_TRUE(actor->getLabelObj("待机").same(actor->getLabelObj("蹲待机")));
    EXPECT_FALSE(actor->getIsExistLabel("跳"));
}

TEST_F(CommandsTest, CutsASequenceAtTheFirstStepThatNeverEnds) {
    const auto actor = addActor(ActorClip::standard()
                                    .label("坠", 2, {{"noLoop", true}, {"f_label", "起身"}})
                                    .label("转", 2, {{"loop", 0}}));
    // "坠" does not loop and names a following label, so it may stay. "转" has loop 0 and would
    // never finish, so it and the attack behind it are cut. Its suffix ":速率" must not hide it from
    // the lookup.
    actor->actArr = {"攻击", "坠", "转:速率", "攻击"};
    actor->checkFinActArr();
    EXPECT_THAT(actor->actArr, ElementsAre("攻击", "坠"));
    EXPECT_TRUE(logged("从标签:“转”"));
}

TEST_F(CommandsTest, CancellingEndsTheSequenceAndWhatHungOnIt) {
    const auto actor = addActor();
    actor->actArr = {"攻击"};
    actor->actplayStart = actor->defaultRigidBody = true;
    actor->cameraPX = 40;
    actor->eLabel = "跑";
    actor->addNew<Sprite>()->name = "金_刀光";
    listen(actor, {ZGameSprite::EVENT_PLAY_ACT_FIN, ZGameSprite::EVENT_CANCEL_COMBO});

    actor->cancelAll();
    // The combo is cancelled before the sequence reports its end, so a listener to the second
    // event finds the combo already closed.
    EXPECT_THAT(heard, ElementsAre("EVENT_CANCEL_COMBO", "EVENT_PLAY_ACT_FIN"));
    EXPECT_TRUE(actor->actArr.empty() && actor->eLabel.empty());
    EXPECT_FALSE(actor->defaultRigidBody);
    EXPECT_EQ(actor->cameraPX, 0);
    EXPECT_FALSE(actor->getChildByName("金_刀光"));
}

TEST_F(CommandsTest, AComboPressCountsWhetherItComesBeforeOrInTheWindow) {
    const auto late = addActor();
    late->setClickGotoLabel("跑");
    // A press of another key does not use up the window, as the right key still works afterwards.
    EXPECT_FALSE(late->clickA("keyB"));
    EXPECT_TRUE(late->clickA());
    EXPECT_EQ(late->currPlayLabel(), "跑");

    const auto early = addActor();
    // The press is refused for now but remembered, so opening the window later jumps to the label
    // with no further press.
    EXPECT_FALSE(early->clickA());
    early->setClickGotoLabel("跑");
    EXPECT_EQ(early->currPlayLabel(), "跑");
}

TEST_F(CommandsTest, APullBringsTheTwoPointsTogetherAndEndsBothLabels) {
    // Both runs end the two labels, but the target moves only with the pull box: to 200 + 90 =
    // 290. Without it the target stays at 700.
    for (const bool hasPullBox : {true, false}) {
        ActorClip ownerClip = ActorClip::standard().label("吸", 50).label("吸结束", 50);
        ownerClip.boxes("吸", 0,
                        {borderBox(), box(100, 80, 40, 40, {{"type", 2}, {"areaType", hasPullBox ? 4 : 2}})});
        const auto owner = addActor(ownerClip, 200);
        const auto target = addActor(ActorClip::standard().label("被吸中", 50).label("被吸中结束", 50), 700);
        advance(50);

        owner->hitGotoPlayLabel(target, "吸");
        advance(550);
        // The pull box's middle lies 90 ahead of the middle of the body.
        EXPECT_NEAR(target->x(), hasPullBox ? 290 : 700, 0.01);
        EXPECT_EQ(target->currPlayLabel(), "被吸中结束");
        EXPECT_EQ(owner->currPlayLabel(), "吸结束");
    }
}

TEST_F(CommandsTest, ATransformationWaitsForItsLabelAndLeavesTheLibraryAlone) {
    const Value wolf = provideLibrary("狼", "person", actorLibrary(ActorClip::standard(), "lang"));
    const auto fighter = addFighter(ActorClip::standard().label("变身"));
    advance(50);
    EXPECT_FALSE(fighter->shapeshift("", fighter->libObj()));

    Ref<ZGameSprite> heir;
    const Function finRet = [&](const Ref<ZGameSprite>& made, const std::string& argument) {
        heir = made;
        heard.push_back(argument);
    };
    // Accepting the request does not make the new actor yet. finRet delivers it after the label
    // has played, with the entries of the list as further arguments.
    ASSERT_TRUE(fighter->shapeshift("变身", "狼", "", "", finRet, Value::list({"done"})));
    // The label record belongs to the shared library, so a noLoop written into it would reach
    // other actors made from the same library.
    EXPECT_FALSE(fighter->mcObj()["frameLabels"]["变身"]["noLoop"]);
    EXPECT_FALSE(heir);

    advance(600);
    EXPECT_THAT(heard, ElementsAre("done"));
    EXPECT_TRUE(heir->libObj().same(wolf));
    EXPECT_EQ(heir->className(), fighter->className());
}

TEST_F(CommandsTest, ATransformationLabelWaitsUntilTheActorIsFree) {
    const auto actor = actorWith({"变身"});
    actor->isXuanyuning = true;
    actor->gotoPlayBianshen("变身");
    EXPECT_NE(actor->currPlayLabel(), "变身");

    actor->isXuanyuning = false;
    // The request made while the actor was not free is still held. This call starts it, without a
    // second gotoPlayBianshen.
    actor->setIsUnderAttack(false);
    EXPECT_EQ(actor->currPlayLabel(), "变身");
}

}  // namespace
}  // namespace quorin::test
