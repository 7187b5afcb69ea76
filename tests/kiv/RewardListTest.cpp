/*
 * Covers the two windows that tell of received items: the reward list, with its frames, item tips
 * and answer callback, and the notice of a single acquired item, which holds the game paused.
 * Items are looked up in a small table set by the fixture, and taps go through the real input
 * path, so a covered or misplaced button fails the test.
 */
#include "kiv/UIShowProp.h"
#include "kiv/UIShowPropTip.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/ShowPropTip.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/util/Pause.h"
#include "ui/ZAlert.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin::test {
namespace {

class RewardListTest : public KivTest {
public:
    // The qualities differ so that the sorting shows: 5, 3 and 1 for the three rewards. The last
    // item has no model, the case in which the notice refuses to open.
    RewardListTest() {
        role->prop = json::parse(R"({
            "药": {"id": "药", "name": "治疗药水", "type": 4, "quality": 1, "model": "药水"},
            "晶": {"id": "晶", "name": "余烬结晶", "type": 1, "quality": 5, "model": "矿石"},
            "皮": {"id": "皮", "name": "灰狼皮", "type": 1, "quality": 3, "model": "兽皮"},
            "空": {"id": "空", "name": "无图", "type": 1, "quality": 2}})");
    }

    // The list at the end holds further arguments for `clickRet`, which receives them after the
    // number of the button: a confirm arrives as (2, "extra").
    Ref<UIShowProp> listed(const Value& parr, const Value& label, const Function& clickRet = nullptr) {
        const auto list = UIShowProp::getInstance();
        list->show(parr, label, "奖励", clickRet, Value::list({"extra"}));
        EXPECT_TRUE(advanceUntil([&] { return list->ui() || list->isDispose(); }));
        advance(500);
        return list;
    }
    // All entries name the same item and differ only in number, 1 to `count`; they are not merged,
    // so 30 of them overflow the window.
    static Value entries(int count) {
        const Value list = Value::list();
        for (int i = 0; i < count; ++i) list.push(Value::record({{"pid", "药"}, {"num", i + 1}}));
        return list;
    }
};

TEST_F(RewardListTest, ListsTheBestFirstAndTellsWhichButtonClosedIt) {
    std::vector<std::string> heard;
    const auto list =
        listed(json::parse(R"([{"pid": "药", "num": 2}, {"pid": "晶", "num": 1}, {"pid": "皮", "num": 3}])"),
               "领取", Function([&](int answer, const std::string& extra) {
                   heard.push_back(std::to_string(answer) + extra);
               }));
    keep("reward-list");
    const auto frames = list->frames()->children();
    ASSERT_EQ(frames.size(), 3);
    // Given as 药, 晶, 皮 with qualities 1, 5, 3, drawn by falling quality as 晶, 皮, 药. `srcObj` leads
    // from a frame back to the entry it was made from.
    EXPECT_EQ(frames[0].as<ZClip>()->obj["srcObj"]["pid"].str(), "晶");
    EXPECT_EQ(frames[2].as<ZClip>()->obj["srcObj"]["pid"].str(), "药");
    EXPECT_FALSE(list->scroller()) << "three frames fit";
    EXPECT_EQ(list->ui()->child<ZTextField>("内容/确定_btn_弹动/label_txt")->text(), "领取");

    Input::tap(frames[0]->getBounds(nullptr).center());
    advance(700);
    ASSERT_TRUE(ShowPropTip::instance);
    EXPECT_EQ(ShowPropTip::instance->ui()->child<ZTextField>("标题_txt")->text(), "余烬结晶");
    // The tip has to be gone before the next tap, which is meant for the button of the list.
    ShowPropTip::instance->close();
    advance(700);

    Input::tap(boxOf("确定_btn_弹动").center());
    // The answer is heard at the tap itself, while the list needs a moment more to fade and
    // dispose.
    EXPECT_THAT(heard, ElementsAre("2extra"));
    advance(400);
    EXPECT_TRUE(list->isDispose());
}

TEST_F(RewardListTest, ALongListScrollsAndANullLabelLeavesOnlyTheCloseButton) {
    std::vector<int> heard;
    const auto list = listed(entries(30), nullptr, Function([&](int answer) { heard.push_back(answer); }));
    ASSERT_TRUE(list->scroller());
    EXPECT_FALSE(list->ui()->child("内容/确定_btn_弹动")->visible());
    Input::tap(boxOf("close_btn_弹动").center());
    // The corner button answers with the alert's cancel value, so a caller can tell it from the
    // confirm button's 2.
    EXPECT_THAT(heard, ElementsAre(ZAlert::CANCEL));
}

TEST_F(RewardListTest, TheAcquiredNoticeNamesTheItemPausesAndClosesOnATouchAfterItsFade) {
    EXPECT_FALSE(UIShowPropTip::getInstance()->show("空")) << "without a model nothing is shown";
    // A refused notice must leave the game running, as no window would be there to lift the pause.
    EXPECT_FALSE(Util::realIsPauseing());

    const auto tip = UIShowPropTip::getInstance();
    int closes = 0;
    tip->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    EXPECT_TRUE(tip->show("晶"));
    EXPECT_TRUE(advanceUntil([&] { return tip->ui() != nullptr; }));
    EXPECT_TRUE(Util::realIsPauseing());
    EXPECT_THAT(tip->ui()->child<ZTextField>("内容/tip_txt")->text(), testing::StartsWith("获得道具:"));
    Input::tap({640, 100});
    EXPECT_EQ(closes, 0) << "a touch during the fade-in does nothing";
    // Past the fade-in, after which the same touch that was ignored before closes the notice.
    advance(1100);
    keep("item-acquired");
    Input::tap({640, 100});
    EXPECT_EQ(closes, 1);
    advance(700);
    EXPECT_TRUE(tip->isDispose());
    // The pause is tied to the notice and has to be lifted once it is gone, or the game would
    // stand still.
    EXPECT_FALSE(Util::realIsPauseing());
}

}  // namespace
}  // namespace quorin::test
