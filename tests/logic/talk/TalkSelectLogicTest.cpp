#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "logic/talk/TalkSelectLogic.h"
#include "logic/talk/TalkSelectUI.h"
#include "platform/input/Input.h"
#include "platform/storage/File.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// Option lists of the sample's layout; the handler keeps what it hears.
class TalkSelectLogicTest : public EngineTest {
public:
    TalkSelectLogicTest() : EngineTest(1280, 720) {
        useSampleContent();
        RoleInfo::getInstance()->setValue(json::parse(R"({"roleId": 7, "job": 3, "roleName": "阿灰"})"));
    }

    void open(const Value& id, const MaybeText& text = {}, int mask = 1) {
        TalkSelectLogic::getInstance()->show(id, text, Function([this](const Value& o, const Value& tag) {
                                                 answers.push_back(o);
                                                 tags.push_back(tag.str());
                                             }),
                                             Value::list({"问"}), mask);
    }

    /// Waits until the option list stands on the root, its rows on their way in.
    bool untilTheListIsOnTheRoot() {
        return advanceUntil([] {
            return Util::root()->numChildren() > 0 &&
                   Util::root()->getChildAt(Util::root()->numChildren() - 1).as<TalkSelectUI>();
        });
    }

    /// After a tap that chose nothing, a tap on the first row, read, chooses it.
    void expectTheFirstRowChosenByATapOnceRead() {
        advance(1000);
        EXPECT_TRUE(answers.empty());
        Input::tap({640, 105});
        advance(1000);
        ASSERT_EQ(answers.size(), 1U);
        EXPECT_EQ(answers[0]["name"].str(), "接下委托");
    }

    std::vector<Value> answers;
    std::vector<std::string> tags;
};

TEST_F(TalkSelectLogicTest, AnInlineListOffersItsItemsAndATapHandsTheChosenRowOverOnceTheMaskHasFaded) {
    open("问路_猎人_委托,告辞_");
    advance(1000);
    ASSERT_TRUE(TalkSelectLogic::isShow());
    savePng(screenshot(), "option-list");
    // The second row: the column stands an eighth of the free height from the top.
    Input::tap({640, 170});
    advance(400);
    EXPECT_TRUE(answers.empty());
    advance(600);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0]["name"].str(), "告辞");
    EXPECT_EQ(answers[0]["toId"].str(), "");
    EXPECT_THAT(tags, ::testing::ElementsAre("问"));
    EXPECT_FALSE(TalkSelectLogic::instance);
}

TEST_F(TalkSelectLogicTest, AQuestionAndItsRowsStandInTheMiddleOfTheScreenOnceTheRowsHaveComeIn) {
    // Six answers under a question, as the altar keeper's lessons ask: the tallest list of the sample.
    open("教我召唤_,教我招募_,喂养伙伴_,挑战收服_,教我操控_,算了_", "伙伴之道，你想先学哪一样？");
    advance(1500);
    ASSERT_TRUE(TalkSelectLogic::isShow());
    savePng(screenshot(), "question-list");
    const auto view = Util::root()->getChildAt(Util::root()->numChildren() - 1);
    const Rect shown = view->getBounds(Util::root());
    EXPECT_GT(shown.y, 0);
    EXPECT_NEAR(shown.y, Util::stageH - shown.bottom(), 2);
}

TEST_F(TalkSelectLogicTest, ATapChoosesOnlyOnceTheListHasStoodAMoment) {
    open("接下委托_1,再考虑一下_2");
    ASSERT_TRUE(advanceUntil([] { return TalkSelectLogic::isShow(); }));
    // The first row, under a tap that was meant for the line before: the row is there, but has not stood.
    ASSERT_TRUE(untilTheListIsOnTheRoot());
    advance(150);
    Input::tap({640, 105});
    expectTheFirstRowChosenByATapOnceRead();
}

// A player taps through a talk at his own pace: the list comes up under his next tap, while its last row is
// still coming in or has only just come.
TEST_F(TalkSelectLogicTest, ATapSoonAfterTheRowsHaveComeInChoosesNothing) {
    struct Case {
        double pressAt;
        double releaseAt;
    };
    for (const Case& c : {Case{320, 380}, Case{550, 600}}) {
        SCOPED_TRACE(c.pressAt);
        answers.clear();
        open("接下委托_1,再考虑一下_2");
        ASSERT_TRUE(untilTheListIsOnTheRoot());
        advance(c.pressAt);
        Input::touchBegin({640, 105});
        advance(c.releaseAt - c.pressAt);
        Input::touchEnd({640, 105});
        expectTheFirstRowChosenByATapOnceRead();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(advanceUntil([] { return !TalkSelectLogic::instance; }));
    }
}

TEST_F(TalkSelectLogicTest, RowsAreKeptByJobAndConditionsAndTheHandlerGetsACopy) {
    File(AssetNames::fullPath("res/demovmserver/select/shaixuan_select.jobj", false, true))
        .write(R"([{"name": "b", "job": "刺客"}, {"name": "a", "job": "战士|法师"}, {"name": "c", "job": "0",
            "hcon": "调试模式|等级:1"}, {"name": "d", "con": "0"}, {"name": "e"}])",
               File::Survives::Kill);
    for (int round = 0; round < 2; ++round) {
        open("shaixuan", {}, -1);
        advance(1000);
        ASSERT_TRUE(TalkSelectLogic::isShow());
        // The first row shown is the mage's own.
        Input::tap({640, 105});
        advance(1000);
        ASSERT_EQ(answers.size(), round + 1U);
        EXPECT_EQ(answers.back()["name"].str(), "a");
        answers.back().set("name", "改");
    }
}

TEST_F(TalkSelectLogicTest, ClosingAListWhoseFileIsStillOnTheWayAnswersOnceWithNoChoiceAndItNeverOpens) {
    open("老猎人");
    TalkSelectLogic::instance->close(true);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_TRUE(answers[0].isNull());
    advance(2000);
    EXPECT_EQ(answers.size(), 1U);
    EXPECT_FALSE(TalkSelectLogic::isShow());
}

TEST_F(TalkSelectLogicTest, AListAskedForByTheHandlerOfTheLastOneOpensRightAfterIt) {
    TalkSelectLogic::getInstance()->show("甲_1,乙_2", {}, Function([&](const Value& o) {
                                             answers.push_back(o);
                                             if (answers.size() == 1) open("丙_3,丁_4", "还有？", -1);
                                         }),
                                         {}, -1);
    advance(1000);
    TalkSelectLogic::instance->close();
    advance(1000);
    ASSERT_GE(answers.size(), 1U);
    EXPECT_TRUE(answers[0].isNull());
    EXPECT_TRUE(TalkSelectLogic::isShow());
}

}  // namespace
}  // namespace quorin::test
