/*
 * Opens the warrior's skill book and checks learning, slotting and closing through the texts and
 * buttons on its page. The book is a single shared instance whose layout arrives some time after
 * show(), so the fixture waits for it before a test reads anything. Closing has two stages: pause
 * and taps are given back at once, while the instance itself goes only after the fade-out.
 */
#include "ui/book/SkillBook.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/util/Pause.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

/// The warrior's book of the sample: the cleave, and the spinning slash beside it.
class SkillBookTest : public KivTest {
public:
    Ref<SkillBook> opened() {
        const auto book = SkillBook::getInstance();
        book->show();
        EXPECT_TRUE(advanceUntil([&] { return book->ui != nullptr; }));
        // Leaves time for the opening to finish, so that taps and pictures meet the book at rest.
        advance(1600);
        return book;
    }
    std::string text(const Ref<SkillBook>& book, std::string_view path) const {
        return book->ui->child<ZTextField>(path)->text();
    }
};

TEST_F(SkillBookTest, AnUnlearntSkillAsksItsPointsAndLearningItAsksToSlotIt) {
    role->setLevel(6);
    const auto book = opened();
    keep("skill-book");
    EXPECT_TRUE(Util::realIsPauseing());
    EXPECT_EQ(text(book, "内容/name_txt"), "旋风攻击") << "the first cell is selected";
    EXPECT_EQ(text(book, "内容/lv_txt"), "尚未学习");
    EXPECT_EQ(text(book, "内容/tip3_txt"), "所需技能点 : 5");
    EXPECT_FALSE(book->ui->child("内容/重置")->visible());

    // Taken before learning, so the check rests on the price of 5 shown in the book and not on how
    // many points a level 6 hero has.
    const int before = role->skillPoint();
    book->okClick();
    EXPECT_TRUE(role->getSkillObjById("cleave"));
    EXPECT_EQ(role->skillPoint(), before - 5);
    EXPECT_EQ(text(book, "内容/lv_txt"), "等级 : 1");
    advance(500);
    EXPECT_TRUE(ZAlert::instance) << "an active skill asks whether to slot it";

    book->close();
    EXPECT_FALSE(Util::realIsPauseing());
    advance(1100);
    EXPECT_FALSE(SkillBook::instance);
}

// The book's dim takes the taps meant for the town while the book is open, and none from its close on, while
// it fades out.
TEST_F(SkillBookTest, ClosingLetsTapsThroughToTheTownAtOnce) {
    const auto stage = Util::root()->stage();
    // Five in from the left edge and five up from the bottom, which is beside the book and over
    // its dim.
    const Point corner{5, Util::stageH - 5};
    const auto book = opened();
    ASSERT_NE(stage->hitTest(corner), stage) << "an open book takes a tap beside it";
    book->close();
    // A hit test that returns the stage itself means that nothing on top claimed the point. It is
    // asked right after close(), with no time passed, so a dim that blocks until it has faded
    // fails here.
    EXPECT_EQ(stage->hitTest(corner), stage) << "a book on its way out takes no taps";
}

TEST_F(SkillBookTest, TooFewPointsChangeNothing) {
    role->setLevel(1);
    std::vector<std::string> tips;
    // The lambda holds a reference to the local list, so it serves only while this test runs.
    Util::pluginObj.set("uiTip", Function([&](const std::string& tip) { tips.push_back(tip); }));
    const auto book = opened();
    book->okClick();
    EXPECT_FALSE(role->getSkillObjById("cleave"));
    EXPECT_THAT(tips, ElementsAre("<font color='#ff99ff'>技能点数不足:(</font>"));
}

TEST_F(SkillBookTest, ATapPicksACellAndASlotOfThePopup) {
    role->setLevel(12);
    role->learnSkill("cleave", 1);
    role->learnSkill("spin", 1);
    // Learning alone has put the cleave into slot "1", which the swap below depends on.
    ASSERT_EQ(role->getEquipSkill("cleave"), "1");
    const auto book = opened();

    Input::tap(boxOf("空旋连斩").center());
    advance(20);
    EXPECT_EQ(text(book, "内容/name_txt"), "空旋连斩");
    ASSERT_TRUE(book->ui->child("内容/装备_btn_弹动")->visible());

    Input::tap(boxOf("装备_btn_弹动").center());
    advance(600);
    ASSERT_TRUE(book->kbe);
    // The popup's slot is found by the name of the skill in it, here the cleave that is to be
    // replaced.
    const auto slot = Util::findDisplayByName(book->kbe, "旋风攻击");
    ASSERT_TRUE(slot);
    Input::tap(slot->getBounds(nullptr).center());
    advance(20);
    EXPECT_EQ(role->getEquipSkill("spin"), "1");
    // The skill that was pushed out must lose its "order" entry altogether, otherwise two skills
    // would claim slot "1".
    EXPECT_FALSE(role->getSkillObjById("cleave").opt("order").isPresent());
}

}  // namespace
}  // namespace quorin::test
