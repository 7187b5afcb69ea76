/*
 * Checks the dialogue that puts a portrait beside each line: where portrait and box stand, which
 * side speaks, when taps and ENTER count, and what takes the dialogue away. Lines go in through
 * LargeTalk, and the tests then inspect LargeTalk2::instance, whose talkl and talkr are the left
 * and right boxes. The next function only counts its calls, so an ignored tap shows as an
 * unchanged number. Portraits and boxes fade in and out, so the wait between showing, looking and
 * tapping decides what a test sees.
 */
#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "game/talk/LargeTalk.h"
#include "game/talk/LargeTalk2.h"
#include "game/text/ZTextField.h"
#include "logic/talk/TalkSelectLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The portrait dialogue of the sample over an empty screen of the design size, reached as the talk engine
/// reaches it: through the dialogue box's in-stage form.
class LargeTalk2Test : public EngineTest {
public:
    LargeTalk2Test() : EngineTest(1280, 720) { useSampleContent(); }

    /// Shows a line and lets its portrait and box arrive.
    void say(const Value& line, double waitMs = 0,
             const Value& npc = Value::record({{"name", "老猎人"}, {"tmodel", "猎人像"}})) {
        // The last argument, 1, sends the line to the portrait dialogue; the ordinary box stays
        // unshown.
        LargeTalk::getInstance()->show(line, npc, Function([this] { ++nexts; }), 1);
        advance(waitMs);
    }
    static Ref<LargeTalk2> dialogue() { return LargeTalk2::instance; }
    static std::string textIn(const Ref<ZClip>& box, std::string_view part) {
        const auto tf = LargeTalk::partNamed(box, part).as<ZTextField>();
        // A missing field yields a text that no line uses, so the comparison fails readably
        // instead of reading through null.
        return tf ? tf->text() : "<none>";
    }
    static void tap() {
        Input::tap({640, 360});
        advance(20);
    }

    int nexts = 0;
};

TEST_F(LargeTalk2Test, ALineTakesTapsHalfASecondAfterItsPortraitAndClosesWhenNoLineFollows) {
    say(Value::record({{"cont", "林子里不太平。"}, {"name", "老猎人"}}), 100);
    ASSERT_TRUE(dialogue());
    ASSERT_TRUE(dialogue()->talkl);
    EXPECT_FALSE(LargeTalk::instance->isShowing);
    EXPECT_EQ(textIn(dialogue()->talkl, "名字_txt"), "老猎人");
    EXPECT_EQ(textIn(dialogue()->talkl, "内容_txt"), "林子里不太平。");
    const double shownAt = dialogue()->showTime;
    advance(300);
    // About 400 ms after the line was shown, too early to count. The ENTER below comes at about
    // 620 ms, past the half second.
    tap();
    EXPECT_EQ(nexts, 0);
    advance(200);
    savePng(screenshot(), "portrait-dialogue");
    Input::keyDown(KeyCode::ENTER);
    advance(20);
    EXPECT_EQ(nexts, 1);
    EXPECT_GE(ZSetTimeout::getNow() - shownAt, 500);
    // A second tap finds no next function; the close after 100 ms and its fade of 0.6 s remove it.
    tap();
    EXPECT_EQ(nexts, 1);
    advance(800);
    EXPECT_FALSE(dialogue());
}

TEST_F(LargeTalk2Test, TheSameSpeakerKeepsHisPortraitAndTheOtherSideFadesOutWhenTheRightSpeaks) {
    say(Value::record({{"cont", "第一句。"}}), 700);
    // Child 1 is the left portrait. It stands in the bottom left corner, and the box begins at its
    // right edge.
    const auto portrait = dialogue()->getChildAt(1);
    const auto firstBox = dialogue()->talkl;
    EXPECT_EQ(portrait->x(), 0);
    EXPECT_EQ(portrait->y(), Util::stageH - portrait->height());
    EXPECT_EQ(firstBox->x(), portrait->width());
    tap();
    say(Value::record({{"cont", "第二句。"}}), 100);
    // The same speaker keeps the very same portrait object, while the box is replaced: the old one
    // is disposed and the new one is still fading in after 100 ms.
    EXPECT_EQ(dialogue()->getChildAt(1), portrait);
    EXPECT_NE(dialogue()->talkl, firstBox);
    EXPECT_TRUE(firstBox->isDisposed());
    EXPECT_LT(dialogue()->talkl->alpha(), 1);
    advance(600);
    tap();
    EXPECT_EQ(nexts, 2);

    // The line's own null name counts, although the NPC passed along has one.
    say(Value::record({{"cont", "我在右边。"}, {"faceP", "右"}, {"tmodel", "black"}, {"name", nullptr}}),
        350);
    ASSERT_TRUE(dialogue()->talkr);
    EXPECT_EQ(portrait->alpha(), 0);
    EXPECT_EQ(dialogue()->talkl->alpha(), 0);
    EXPECT_EQ(dialogue()->talkr->alpha(), 1);
    // A speaker without a name shows question marks; the right box stands left of the mirrored portrait.
    EXPECT_EQ(textIn(dialogue()->talkr, "名字_txt"), "????");
    // The new box is the top child and its portrait lies directly below it. Mirrored by a negative
    // scale, the portrait is drawn leftward from the stage's right edge, which is why its x is the
    // full stage width.
    const auto face = dialogue()->getChildAt(dialogue()->numChildren() - 2);
    EXPECT_EQ(face->x(), Util::stageW);
    EXPECT_LT(face->scaleX(), 0);
    EXPECT_EQ(dialogue()->talkr->x(), Util::stageW - face->width());
    savePng(screenshot(), "portrait-dialogue-right");
}

TEST_F(LargeTalk2Test, OnlyTheSideOneOrNoSideIsTheLeftAndTheBoxTopMeetsThePortraits) {
    struct Case {
        Value faceP;
        bool isRight;
    };
    const Case cases[] = {{Value(), false}, {"1", false}, {1, false}, {"", true}, {"右", true}, {"2", true}};
    for (const auto& [faceP, isRight] : cases) {
        SCOPED_TRACE(faceP.toText());
        const Value line = Value::record({{"cont", "这边。"}});
        // An absent side must stay absent: it means left, while an empty string is present and
        // means right.
        if (faceP.isPresent()) line.set("faceP", faceP);
        say(line, 700);
        const auto box = isRight ? dialogue()->talkr : dialogue()->talkl;
        ASSERT_TRUE(box);
        EXPECT_EQ(box->alpha(), 1);
        const auto other = isRight ? dialogue()->talkl : dialogue()->talkr;
        // The other box exists only once its side has spoken, so the first three cases, all on the
        // left, have none.
        if (other) EXPECT_EQ(other->alpha(), 0);
        const auto face = dialogue()->getChildAt(dialogue()->getChildIndex(box) - 1);
        EXPECT_GT(face->height(), 0);
        // The box's origin is at its lower edge. Its y one box height below the portrait's top
        // therefore puts both tops level.
        EXPECT_EQ(box->y(), face->y() + box->height());
        tap();
    }
}

TEST_F(LargeTalk2Test, ALineWithoutAPortraitOfItsOwnTakesItsNpcsNotThePreviousLines) {
    // A stranger with no portrait of his own: his lines show one only where they name it, and the others
    // still show and take their tap.
    const Value stranger = Value::record({{"name", "路人"}});
    say(Value::record({{"cont", "影子说话。"}, {"tmodel", "black"}}), 700, stranger);
    const auto shadow = dialogue()->getChildAt(1);
    EXPECT_GT(shadow->height(), 0);
    tap();
    say(Value::record({{"cont", "谁在说话？"}}), 700, stranger);
    EXPECT_TRUE(shadow->isDisposed());
    // A portrait of height 0 holds the place, so the child order stays the same and the box above
    // it still works.
    EXPECT_EQ(dialogue()->getChildAt(1)->height(), 0);
    ASSERT_TRUE(dialogue()->talkl);
    EXPECT_EQ(textIn(dialogue()->talkl, "内容_txt"), "谁在说话？");
    tap();
    EXPECT_EQ(nexts, 2);
    // And a line of the hunter after it shows the hunter's.
    say(Value::record({{"cont", "猎人说话。"}}), 700);
    EXPECT_GT(dialogue()->getChildAt(1)->height(), 0);
}

TEST_F(LargeTalk2Test, AMissingPortraitLeavesTheBoxOnTheBottomEdgeAndTheBoxsCloseTakesTheDialogueWithIt) {
    // The portrait that cannot be found is logged as an error, which would fail the test if not
    // allowed here.
    allowErrors("meiyourenxiang");
    say(Value::record({{"cont", "谁在说话？"}, {"tmodel", "没有人像"}}), 300);
    const auto box = dialogue()->talkl;
    ASSERT_TRUE(box);
    // Measured as drawn in the root's coordinates, since the box's y alone does not tell where its
    // picture ends. Without a portrait there is no width to step aside for, so x is 0.
    const Rect drawn = box->getBounds(Util::root());
    EXPECT_NEAR(drawn.y + drawn.height, Util::stageH, 3);
    EXPECT_EQ(box->x(), 0);
    // Closes the ordinary box, not the dialogue. The dialogue must go with it, and 700 ms leave
    // time for its fade of 0.6 s.
    LargeTalk::instance->close();
    advance(700);
    EXPECT_FALSE(dialogue());
}

TEST_F(LargeTalk2Test, AnOptionListLiftsTheSpeechBoxAndKeysDoNotTalkPastIt) {
    RoleInfo::getInstance()->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰"})"));
    say(Value::record({{"cont", "你要去哪儿？"}}), 700);
    // Taken before the options appear, as the lift of 300 scaled units is measured against it.
    const double boxY = dialogue()->talkl->y();
    TalkSelectLogic::getInstance()->show("去林子_,回城_", {}, Function([] {}), {}, -1);
    advance(1000);
    ASSERT_TRUE(TalkSelectLogic::isShow());
    EXPECT_EQ(dialogue()->talkl->y(), boxY - 300 * Util::powerScale);
    // The option list was added last, so it is the root's top child. Its lower edge stays 100
    // scaled units above the bottom of the stage.
    const auto view = Util::root()->getChildAt(Util::root()->numChildren() - 1);
    EXPECT_NEAR(view->y() + view->height(), Util::stageH - 100 * Util::powerScale, 1);
    savePng(screenshot(), "portrait-dialogue-options");
    // The line has been up for 1700 ms, so the half second is long over and only the open option
    // list can hold the key back.
    Input::keyDown(KeyCode::ENTER);
    advance(20);
    EXPECT_EQ(nexts, 0);
}

}  // namespace
}  // namespace quorin::test
