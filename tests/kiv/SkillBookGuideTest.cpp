/*
 * Follows the gift of the skill book from its flight into the HUD to the end of the guide that
 * teaches its use. GetSkillBookLogic gives the book, fires its close event and then hands over to
 * a SkillBookYD, which points at one target after another. The tests tap each target in turn and
 * check that the next step follows. Both parties share the battle's _hold flag, which must be set
 * while they work and released at the end, also when there is no HUD to guide through.
 */
#include "game/ui/ZUI.h"
#include "logic/guide/GetSkillBookLogic.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "kiv/UIRoleInfo3.h"
#include "logic/guide/SkillBookYD.h"
#include "logic/stage/ParseMosterLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "ui/book/SkillBook.h"

namespace quorin::test {
namespace {

/// The town HUD of the sample, whose warrior knows the cleave "旋风攻击", in the first slot.
class SkillBookGuideTest : public KivTest {
public:
    SkillBookGuideTest() {
        startPlugin();
        Util::uiType = "1";
        role->setLevel(10);
        role->prop =
            json::parse(R"({"技能之书": {"id": "技能之书", "name": "技能之书", "type": 1, "money": 0}})");
        role->learnSkill("cleave", 1, 0, false);
        // The cleave takes slot "1", so that a newly learnt skill has something to push out.
        role->equipSkill("cleave", "1");
        // Starts from false, so that a true seen later can only come from the gift.
        fight->_hold = false;
    }

    // Shows the HUD before the logic is made, since the logic waits for it. Close events are
    // counted instead of flagged, so that a second one would be noticed.
    Ref<GetSkillBookLogic> grant() {
        UIRoleInfo3::getInstance()->show();
        advance(1500);
        const auto given = make<GetSkillBookLogic>();
        given->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
        return given;
    }
    /// Taps the middle of what the guide points at, once its bubble shows.
    void tapTarget(const Ref<SkillBookYD>& guide, std::string_view name) {
        ASSERT_TRUE(advanceUntil([&] { return guide->tipZM && guide->clickD; }, 5000)) << name;
        ASSERT_EQ(guide->clickD->name, name);
        expectTextInTheMiddle(guide, name);
        Input::tap(guide->clickD->getBounds(nullptr).center());
        advance(20);
    }
    /// Short or long, upright or turned over with its bubble, the instruction stands in the middle of the
    /// box that the bubble's art gives its text.
    static void expectTextInTheMiddle(const Ref<SkillBookYD>& guide, std::string_view step) {
        const Ref<ZClip> bubble = guide->tipZM;
        const auto text = bubble->getChildByName("tip_txt");
        // A fresh copy of the same bubble, untouched by the guide, tells where the art places the
        // text box. The guide's own field may have been moved or turned already.
        const auto drawn = make<ZClip>(guide->libObj, bubble->name, ClipOptions{.set_libScale = 1});
        const auto field = drawn->getChildByName("tip_txt").as<ZTextField>();
        ASSERT_TRUE(text && field) << step;
        const double w = field->textObj()["w"].toNumber();
        const double h = field->textObj()["h"].toNumber();
        // Measured in the bubble's own coordinates, so a bubble that is turned over on the stage
        // can be compared with the upright copy.
        const Point middle = text->getBounds(bubble).center();
        EXPECT_NEAR(middle.x, field->x() + w / 2, 2) << step;
        EXPECT_NEAR(middle.y, field->y() + h / 2, 2) << step;
        // The a and d of the full matrix are the horizontal and vertical scale after all parents.
        // In a bubble mirrored with -1, the text needs -1 of its own to come back to 1.
        EXPECT_GT(text->getTransformationMatrix(nullptr).a, 0) << step << ": the text reads left to right";
        EXPECT_GT(text->getTransformationMatrix(nullptr).d, 0) << step << ": and stays upright";
        drawn->dispose();
    }
    int markers() const {
        int count = 0;
        for (const auto& child : Util::root()->children())
            if (child->name == "错误提示") ++count;
        return count;
    }

    const Ref<ParseMosterLogic> fight = ParseMosterLogic::getInstance();
    int closes = 0;
};

TEST_F(SkillBookGuideTest, TheBookFliesInAndTheGuideSwapsTheNewSkillIntoTheSlotOfTheOld) {
    role->learnSkill("spin", 1, 0, false);
    const auto given = grant();
    EXPECT_TRUE(fight->_hold);
    advance(600);
    ASSERT_TRUE(given->ico);
    EXPECT_EQ(given->ico->parent(), Util::stage()) << "lifted above the dimmer";
    EXPECT_NEAR(given->maskQ->alpha(), 0.6, 0.01);
    EXPECT_EQ(role->getItemNum("技能之书"), 1);
    keep("skill-book-grant");

    ASSERT_TRUE(advanceUntil([&] { return closes == 1; }, 4000));
    EXPECT_EQ(given->ico->parent(), given->srcDc);
    EXPECT_FALSE(given->ico->touchable()) << "the player's own taps wait for the guide's end";
    EXPECT_FALSE(SkillBook::instance) << "the caller goes on before the book opens";

    const auto guide = given->skb;
    ASSERT_TRUE(advanceUntil([&] { return guide->tipZM != nullptr; }, 2000));
    EXPECT_EQ(guide->maskQ->parent(), Util::root());
    // The bubble points at the middle of the button, whose origin is its middle already.
    const Point middle = given->ico->getBounds(nullptr).center();
    EXPECT_NEAR(guide->tipZM->x(), middle.x, 1);
    EXPECT_NEAR(guide->tipZM->y(), middle.y, 1);
    // A tap in the corner, away from the target, must leave one marker on the screen and open
    // nothing.
    Input::tap({5, 5});
    advance(20);
    EXPECT_EQ(markers(), 1);
    EXPECT_FALSE(SkillBook::instance);

    tapTarget(guide, "技能之书_btn_弹动");
    ASSERT_TRUE(SkillBook::instance);
    tapTarget(guide, "空旋连斩");
    EXPECT_GT(Util::root()->getChildIndex(guide->maskQ),
              Util::root()->getChildIndex(SkillBook::instance->ui.as<DisplayObject>()))
        << "the guard lies over the book";
    tapTarget(guide, "装备_btn_弹动");
    ASSERT_TRUE(SkillBook::instance->kbe);
    // The slot in the popup goes by the name of the skill it holds, so this tap picks the cleave's
    // slot for the new skill.
    tapTarget(guide, "旋风攻击");
    EXPECT_EQ(role->getEquipSkill("spin"), "1");
    EXPECT_FALSE(role->getEquipSkill("cleave"));
    // The last bubble leaves the swapped-in skill readable.
    ASSERT_TRUE(advanceUntil([&] { return guide->tipZM && guide->clickD; }, 5000));
    const Rect bubble = guide->tipZM->getBounds(nullptr);
    for (const char* path : {"内容/name_txt", "内容/lv_txt", "内容/cont_txt", "内容/tip3_txt"}) {
        const auto line = needChild<ZTextField>(SkillBook::instance->ui, path);
        // An empty field could pass the overlap check without showing anything, so the text is
        // checked first.
        EXPECT_FALSE(line->text().empty()) << path;
        EXPECT_FALSE(line->getBounds(nullptr).intersects(bubble)) << path;
    }
    tapTarget(guide, "close_btn_弹动");
    keep("skill-book-guide-end");

    EXPECT_TRUE(guide->isDispose);
    EXPECT_TRUE(given->isDispose);
    EXPECT_EQ(guide->maskQ, nullptr);
    EXPECT_FALSE(fight->_hold);
    EXPECT_TRUE(shown("技能之书_btn_弹动")->touchable());
    EXPECT_EQ(closes, 1);
    advance(1500);
    EXPECT_FALSE(SkillBook::instance);
}

TEST_F(SkillBookGuideTest, AnUnlearntSkillGoesStraightToTheCloseButtonAndAHeldBookIsNotGivenTwice) {
    // One book is already in the bag, so a count that is still 1 after the gift shows that no
    // second one was added.
    role->addItem("技能之书", 1);
    const auto given = grant();
    ASSERT_TRUE(advanceUntil([&] { return closes == 1; }, 4000));
    EXPECT_EQ(role->getItemNum("技能之书"), 1);
    const auto guide = given->skb;
    tapTarget(guide, "技能之书_btn_弹动");
    // The skill is not learnt here, so the steps for the equip button and the slot drop out, and
    // the close button follows directly.
    tapTarget(guide, "空旋连斩");
    tapTarget(guide, "close_btn_弹动");
    EXPECT_FALSE(SkillBook::instance && SkillBook::instance->kbe) << "no slot popup";
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(role->getEquipSkill("cleave"), "1");
}

TEST_F(SkillBookGuideTest, WithoutAMapHudTheBookIsGivenAndEverythingLetGo) {
    const auto given = make<GetSkillBookLogic>();
    given->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
    EXPECT_TRUE(fight->_hold);
    // Stops 100 short of the end of the patience. The wait after it then allows up to 500, so the
    // giving up must fall between 100 before and 400 after that moment.
    advance(GuideOverlay::kPatienceMs - 100);
    EXPECT_EQ(closes, 0) << "it waits for the HUD";
    ASSERT_TRUE(advanceUntil([&] { return given->isDispose; }, 500));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(role->getItemNum("技能之书"), 1);
    EXPECT_EQ(given->maskQ, nullptr);
    EXPECT_FALSE(fight->_hold);
    EXPECT_TRUE(given->skb == nullptr);
}

}  // namespace
}  // namespace quorin::test
