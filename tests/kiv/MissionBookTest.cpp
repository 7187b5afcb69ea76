/*
 * Opens the mission book over a small mission table and checks its three spreads, 任务, 委托 and 记事本,
 * which are pages 1 to 3. The fixture fills the table, the mission logic and the bag first, since
 * the lists, targets and rewards are built from them when the book opens. Tests then reach the
 * entries through the lists and the printed text through the faces of a spread. The book is a
 * singleton that hides the rest of the root while it is open, so closing and taking it down are
 * covered too.
 */
#include "kiv/mission/UIShowMission.h"

#include <algorithm>
#include <tuple>

#include "KivTest.h"
#include "flipbook/ZBookClip.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIUtil.h"
#include "kiv/mission/MissionItem.h"
#include "kiv/mission/NotBookContentLogic.h"
#include "logic/mission/MissionLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/util/Stage.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin::test {
namespace {

/// The book over a main mission, a branch mission, a commission, a finished mission with a long notebook
/// and a hidden one.
class MissionBookTest : public KivTest {
public:
    // The order matters: the table must be there before the mission logic starts on it, and a
    // mission must be added before it can be finished. The size is a parameter so that the same
    // content can be opened on another display.
    explicit MissionBookTest(double width = 1280, double height = 720) : KivTest(width, height) {
        role->setTagObj(Value::record());
        role->prop = json::parse(R"({
            "potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 1, "model": "药水"}})");
        std::string notebook;
        // 60 sentences of 18 characters make 1080, more than the third spread can hold.
        for (int i = 0; i < 60; ++i) notebook += "灰谷的灯火一夜未熄，老猎人守在门口。";
        provideTable("renwubiao", Value::record({{"任务表", json::parse(R"({
            "hunt": [{"id": "hunt", "name": "灰谷除妖", "title": "除去林中的妖物", "comment": "林中有狼",
                      "introduce": "去灰谷林消灭灰狼。", "missionType": "1", "autoFin": "i:potion,2;eq:sword",
                      "reward": "i:potion,2;m:100;g:5;e:30"}],
            "herb": [{"id": "herb", "name": "采药", "comment": "采些草药", "missionType": "3", "reward": "m:20"}],
            "guard": [{"id": "guard", "name": "守夜", "star": 2, "missionType": "3", "comment": "夜里守城"}],
            "hidden": [{"id": "hidden", "name": "暗线", "missionType": "4"}],
            "old": [{"id": "old", "name": "旧事", "notTitle": "灯火旧事", "missionType": "3"}]})")},
                                                 {"任务功能状态表", Value::list()}}));
        const auto missions = MissionLogic::getInstance();
        missions->initAutoStartMission({});
        // The long text is set on the mission's record in the logic, before the mission is added
        // and well before a book reads it.
        missions->renwu["old"][0].set("notepad", notebook);
        for (const auto id : {"hunt", "herb", "guard", "hidden", "old"}) missions->addMission(id);
        missions->setMissionFin("old");
        // Three potions against the two that hunt asks for: that target is met with one to spare.
        role->addItem("potion", 3);
    }

    // With neither argument the book opens at the main mission; a label picks the spread, and a
    // mission record picks the spread and the entry. After the layout has loaded, another 1500 ms
    // let the opening motion end.
    Ref<UIShowMission> opened(const Value& label = nullptr, const Value& mo = nullptr) {
        const auto book = UIShowMission::getInstance();
        book->show(label, mo);
        EXPECT_TRUE(advanceUntil([&] { return book->ui() != nullptr; }));
        advance(1500);
        return book;
    }
    // The lists hold two kinds of entry, missions and notebooks. An item of neither kind is passed
    // over.
    static std::vector<std::string> entries(const Ref<UIShowMission>& book, std::string_view tab) {
        std::vector<std::string> names;
        for (const auto& item : book->listOf(tab)->items()) {
            if (const auto mission = item.as<MissionItem>()) names.push_back(mission->label);
            if (const auto notebook = item.as<BookItem>()) names.push_back(notebook->label);
        }
        return names;
    }
    // Spreads are named after their tab, so the label also finds the page.
    static Ref<ZClip> rightFace(const Ref<UIShowMission>& book, std::string_view spread) {
        return findChild<ZClip>(book->zbook->getChildByName(spread), "right");
    }
    static std::string textOf(const Ref<DisplayObject>& container, std::string_view path) {
        return Util::findDisplayByName(container.as<Sprite>(), path).as<ZTextField>()->text();
    }
};

TEST_F(MissionBookTest, OpensAtTheMainMissionWithItsTargetsAndRewards) {
    const auto book = opened();
    keep("mission-book");
    EXPECT_EQ(book->label(), "任务");
    EXPECT_EQ(book->currPage(), 1);
    // Main missions come first; the hidden and the finished ones are not listed, nor the commission.
    EXPECT_EQ(entries(book, "任务"), (std::vector<std::string>{"灰谷除妖", "采药"}));
    const auto right = rightFace(book, "任务");
    EXPECT_EQ(textOf(right, "title_txt"), "除去林中的妖物");
    EXPECT_EQ(textOf(right, "内容"), "\u3000\u3000去灰谷林消灭灰狼。");
    // The targets come from autoFin, "i:potion,2;eq:sword". The potion term reads 3 held of 2
    // needed and gets its tick.
    const auto target = findChild<ZClip>(right, "目标");
    ASSERT_TRUE(target->visible());
    EXPECT_EQ(textOf(target, "l_txt"), "治疗药水 (3/2)");
    EXPECT_TRUE(findChild(findChild(target, "item"), "勾")->visible());
    // The reward "i:potion,2;m:100;g:5;e:30" holds one item, which takes the first icon and leaves
    // the second hidden. The three amounts take one line each.
    const auto reward = findChild<ZClip>(right, "任务奖励");
    EXPECT_EQ(reward->y(), 658);
    EXPECT_TRUE(findChild(reward, "ico1")->visible());
    EXPECT_FALSE(findChild(reward, "ico2")->visible());
    EXPECT_EQ(textOf(reward, "l1_txt"), "金钱 : 100");
    EXPECT_EQ(textOf(reward, "l2_txt"), "钻石 : 5");
    ASSERT_TRUE(findChild(reward, "l3_txt"));
    EXPECT_EQ(textOf(reward, "l3_txt"), "经验 : 30") << "every amount of the reward is listed";
    // The target box stands on the reward box, its last 30 over the reward box's top.
    EXPECT_EQ(target->y(), reward->y() - findChild(target, "bg")->height() + 30);
    // Two entries show the button that makes one current.
    EXPECT_TRUE(Util::findDisplayByName(book->ui(), "设置为当前任务")->visible());
    // The mark of the targets met says only that: a mission finished by its stage's win has nobody to take
    // it.
    const auto hunt = book->listOf("任务")->items()[0].as<MissionItem>();
    const auto met = Util::findDisplayByName(hunt.as<Sprite>(), "tip").as<ZTextField>();
    ASSERT_TRUE(met);
    EXPECT_EQ(met->text(), "已达成");
    EXPECT_FALSE(met->visible()) << "the sword is never counted as held";
}

TEST_F(MissionBookTest, ACommissionOpensTheSecondSpreadOnItself) {
    // Like herb, guard has missionType 3, yet herb is listed under 任务. What guard has and herb
    // lacks is a star.
    const Value guard = MissionLogic::getInstance()->renwu["guard"][0];
    const auto book = opened(nullptr, guard);
    EXPECT_EQ(book->label(), "委托");
    EXPECT_EQ(book->currPage(), 2);
    // The book and the flip book inside it each keep a page number, and the two must agree.
    EXPECT_EQ(book->zbook->currPage(), 2);
    EXPECT_EQ(entries(book, "委托"), (std::vector<std::string>{"守夜"}));
    EXPECT_EQ(book->getCurrItem("委托")->label, "守夜");
    // One entry hides the button; a mission without rewards hides both boxes.
    EXPECT_FALSE(Util::findDisplayByName(book->ui(), "设置为当前任务")->visible());
    EXPECT_FALSE(findChild(rightFace(book, "委托"), "任务奖励")->visible());

    // The grade shows as stars: two of them for any grade but 1 and 2.
    const auto ico = findChild(findChild(rightFace(book, "委托"), "title_mc"), "ico");
    const auto stars = findChild(ico, "ico2");
    EXPECT_FALSE(findChild(ico, "ico1")->visible());
    for (const auto& [grade, first, second] :
         {std::tuple{1, false, false}, {2, false, true}, {3, true, true}, {0, true, true}}) {
        // The same icon serves for every grade, so each call has to set both stars afresh and
        // leave nothing of the grade before.
        MissionItem::showIcon(ico, Value::record({{"star", grade}}));
        EXPECT_EQ(findChild(stars, "star1")->visible(), first) << grade;
        EXPECT_EQ(findChild(stars, "star2")->visible(), second) << grade;
    }
}

TEST_F(MissionBookTest, ANotebookGoesOnOnSheetsBehindTheThirdSpread) {
    const auto book = opened("记事本");
    EXPECT_EQ(book->zbook->currPage(), 3);
    EXPECT_EQ(entries(book, "记事本"), (std::vector<std::string>{"灯火旧事"}));
    ASSERT_EQ(BookItem::currSelect->label, "灯火旧事");
    const auto sheets = book->zbook->getPageContent().size();
    // Three spreads are always there; anything beyond them is a sheet added for the rest of the
    // notebook.
    EXPECT_GT(sheets, 3u);
    EXPECT_TRUE(book->next->visible());
    keep("mission-notebook");
    book->zbook->next();
    advance(1500);
    EXPECT_EQ(book->zbook->currPage(), 4);
    EXPECT_TRUE(book->prev->visible());
}

TEST_F(MissionBookTest, TheRegistryTakingTheBookDownShowsTheGameAgain) {
    const auto root = Util::root();
    // Both children join the root before the book opens, so that it finds one to hide and one that
    // is hidden already.
    const auto game = root->addNew<Sprite>();
    const auto hidden = root->addNew<Sprite>();
    hidden->setVisible(false);
    const auto book = opened();
    EXPECT_FALSE(game->visible());
    // Takes the book down without going through its own close, so restoring the game must not
    // depend on that call.
    UIUtil::disposeUI("1");
    advance(100);
    EXPECT_TRUE(book->isDispose());
    EXPECT_EQ(UIShowMission::instance, nullptr);
    // What the book hid comes back; what was hidden before stays so.
    for (const auto& child : root->children()) {
        if (child != hidden) EXPECT_TRUE(child->visible()) << child->name;
    }
    EXPECT_FALSE(hidden->visible());
}

TEST_F(MissionBookTest, MakingAMissionCurrentMovesTheMark) {
    const auto book = opened();
    const auto herb = book->listOf("任务")->items()[1].as<MissionItem>();
    herb->click();
    advance(600);
    herb->setCurrMission();
    advance(600);
    // The entry is fetched again because the list may have been rebuilt. The order stays the same:
    // 采药 is still second although it is now current.
    const auto again = book->listOf("任务")->items()[1].as<MissionItem>();
    EXPECT_EQ(again->label, "采药");
    EXPECT_TRUE(again->isCurrMission);
    EXPECT_TRUE(again->getChildByName("curr")->visible());
    EXPECT_FALSE(book->listOf("任务")->items()[0].as<MissionItem>()->getChildByName("curr")->visible());
}

TEST_F(MissionBookTest, TwoQuickTapsOnTheBookZoomInAndTwoMoreZoomOut) {
    const auto book = opened();
    // Taken before any zoom and used for all four taps, so it must still hit the book when that is
    // enlarged.
    const Point page = findChild(rightFace(book, "任务"), "title_mc")->getBounds(nullptr).center();
    const auto doubleTap = [&] {
        Input::tap(page);
        advance(100);
        Input::tap(page);
        advance(1200);
    };
    // Measured at rest, from the top-left of the left face's text to below the right face's, where the
    // room for the page number lies on the page.
    const auto faces = book->zbook->getCurrPaperArr();
    const Rect a = areaRect(faces[0].as<ZClip>()->getCurrAreaById(Value("内容")));
    const Rect b = areaRect(faces[1].as<ZClip>()->getCurrAreaById(Value("内容")));
    const Point first = faces[0]->localToGlobal({a.x, a.y});
    // The lower edge is the larger of 0.9 of the left text's height and the right text's height,
    // plus 52. With heights of 500 and 400 that is 450 + 52 = 502 below the top of the right text.
    const Point last = faces[1]->localToGlobal({b.right(), b.y + std::max(0.9 * a.height, b.height) + 52});
    // The smaller ratio wins, so that the measured box fits the stage both in width and in height.
    const double fit = std::min(Util::stageW / (last.x - first.x), Util::stageH / (last.y - first.y));
    doubleTap();
    EXPECT_TRUE(book->isScale());
    EXPECT_GT(book->ui()->scaleX(), 1);
    EXPECT_NEAR(book->ui()->scaleX(), fit, 1e-9);
    doubleTap();
    EXPECT_FALSE(book->isScale());
    EXPECT_DOUBLE_EQ(book->ui()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(book->ui()->y(), 0);
}

TEST_F(MissionBookTest, AListEntryShowsAWholeCommentAsLongAsTheTownsLongest) {
    for (const std::string_view comment :
         {"老猎人说灰谷林里妖物成群。去灰谷林，把小鬼、灰狼和石卫打退，回城交差时他另有赏金。",
          "灰谷的妖物都从幽洞里来。幽洞在灰谷林东北，顺着大路穿过山口就到。深入幽洞，除掉灯魇。"}) {
        // Set before the book opens, since the entry takes its text when the list is built.
        MissionLogic::getInstance()->renwu["hunt"][0].set("comment", comment);
        const auto book = opened();
        const auto desc = book->listOf("任务")->items()[0].as<MissionItem>()->getChildByName("desc_txt");
        ASSERT_TRUE(desc.as<ZTextField>());
        const Value box = desc.as<ZTextField>()->textObj();
        // The same field grown to the height of its text.
        const Value grown = box.deepCopy();
        // Changed on a deep copy, so the entry's own field keeps its fixed box for the comparison.
        grown.set("ml", true);
        grown.set("autoSize", "left");
        const auto whole = ZTextField::fromClipRecord(grown);
        whole->setText(Value(comment));
        EXPECT_LE(whole->height(), box["h"].toNumber()) << comment << " is cut off";
        // The book must be gone before the next round; otherwise getInstance could hand back the
        // one that shows the previous comment.
        book->close();
        advance(2000);
    }
}

/// The book on a 4:3 display.
class MissionBookSquareTest : public MissionBookTest {
public:
    // 1024 by 768 is narrower in proportion than the 1280 by 720 of the other tests, so the sides
    // are where the book could run off the screen.
    MissionBookSquareTest() : MissionBookTest(1024, 768) {}
};

TEST_F(MissionBookSquareTest, FitsAFourByThreeDisplay) {
    const auto book = opened();
    keep("mission-book-4x3");
    // The close button is measured in global coordinates, so any scaling or shift of the book is
    // included.
    const Rect close = Util::findDisplayByName(book->ui(), "close_btn_弹动")->getBounds(nullptr);
    EXPECT_LE(close.right(), 1024);
}

}  // namespace
}  // namespace quorin::test
