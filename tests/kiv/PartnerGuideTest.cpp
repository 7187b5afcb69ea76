#include "logic/guide/EquipZHSYD.h"
#include "logic/guide/ShoufuNGLogic.h"
#include "logic/guide/UseZHSYD.h"
#include "logic/guide/ZMYD.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIShowBag2.h"
#include "kiv/UITips.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/util/Lifecycle.h"
#include "ui/book/Handbook.h"
#include "ui/book/HandbookIco.h"

namespace quorin::test {
namespace {

/// The town HUD of the sample, and a warrior who has recruited the lamp keeper "b_2" and holds the contract
/// book; here the book lies on the bag's first tab.
class PartnerGuideTest : public KivTest {
public:
    PartnerGuideTest() {
        startPlugin();
        Util::uiType = "1";
        role->prop = json::parse(R"({
            "契约之书": {"id": "契约之书", "name": "契约之书", "type": 4, "model": "手记"},
            "经验小": {"id": "经验小", "name": "小经验药剂", "type": 1, "money": 100, "script": "exp:100"}})");
        role->addItem("契约之书", 1);
        // The stage record keeps the fight bag, where a partner sent into fights stands.
        ShowCurrScriptLogic::getInstance()->currGameStageInfo = Value::record();
        role->addSoulNum("b_2", 60);
        role->addSoul("b_2", Value::record({{"exp", 0}}));
        UIRoleInfo3::getInstance()->show();
        advance(1500);
    }

    template <class Guide>
    Ref<Guide> started() {
        const auto guide = make<Guide>();
        guide->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
        return guide;
    }
    /// Taps the middle of what the guide points at, once its bubble shows.
    void tapTarget(const Ref<GuideOverlay>& guide, std::string_view name) {
        ASSERT_TRUE(advanceUntil([&] { return guide->tipZM && guide->clickD; }, 5000))
            << name << " at step " << guide->index;
        ASSERT_EQ(guide->clickD->name, name);
        Input::tap(guide->clickD->getBounds(nullptr).center());
        advance(20);
    }

    /// Walks the item guide from the bag to the potion's popup, which opens at a count of 1.
    void openThePotionsPopup(const Ref<GuideOverlay>& guide) {
        tapTarget(guide, "背包_btn_弹动");
        tapTarget(guide, "契约之书");
        tapTarget(guide, "");  // the partner's icon
        tapTarget(guide, "使用_btn_弹动");
        tapTarget(guide, "经验小");
        ASSERT_TRUE(UITips::instance);
    }

    /// Whether a text field under `from` holds `text`.
    static bool textOnShow(const Ref<DisplayObject>& from, std::string_view text) {
        if (const auto field = from.as<ZTextField>(); field && field->text().find(text) != std::string::npos)
            return true;
        const auto box = from.as<Sprite>();
        for (int i = 0; box && i < box->numChildren(); ++i)
            if (textOnShow(box->getChildAt(i), text)) return true;
        return false;
    }

    int closes = 0;
};

TEST_F(PartnerGuideTest, TheEquipGuideTakesThePartnerIntoTheFightsThroughTheBagAndTheContractBook) {
    // Won in a contract fight, so that its page offers the call.
    role->getSoul("b_2")["info"].set("status", 1);
    const auto guide = started<EquipZHSYD>();
    EXPECT_EQ(guide->partner, "b_2");
    tapTarget(guide, "背包_btn_弹动");
    ASSERT_TRUE(UIShowBag2::instance);
    tapTarget(guide, "契约之书");
    EXPECT_FALSE(Util::plugin("initPropDisplay")) << "the hook goes once the cell came";
    ASSERT_TRUE(Handbook::instance);
    tapTarget(guide, "");  // the partner's icon
    EXPECT_TRUE(guide->isShowFin);
    ASSERT_TRUE(advanceUntil([&] { return guide->index == 3 && guide->clickD; }, 5000));
    EXPECT_TRUE(guide->clickD->visible());
    tapTarget(guide, "装备_btn_弹动");
    EXPECT_EQ(role->getEquipItem().opt("5").opt("soulId"), "b_2");
    tapTarget(guide, "close_btn_弹动");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(guide->maskQ, nullptr);
    advance(1500);
    EXPECT_FALSE(UIShowBag2::instance);
}

TEST_F(PartnerGuideTest, TheEquipGuideLetsGoWhereThePartnersPageHidesTheCall) {
    // Recruited, but never won in a contract fight: its page offers no call.
    const auto guide = started<EquipZHSYD>();
    tapTarget(guide, "背包_btn_弹动");
    tapTarget(guide, "契约之书");
    tapTarget(guide, "");
    advance(20);
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(guide->maskQ, nullptr);
    EXPECT_EQ(closes, 1) << "the talk that waits on the guide goes on";
    EXPECT_TRUE(role->getEquipItem().opt("5").isAbsent());
}

TEST_F(PartnerGuideTest, TheTamingGuidePointsAtTheUntamedPartnerThenAtItsChallenge) {
    ShoufuNGLogic::getInstance()->show();
    const auto guide = ShoufuNGLogic::instance;
    ASSERT_TRUE(advanceUntil([&] { return guide->tipZM && guide->clickD; }, 5000));
    const Ref<HandbookIco> icon = guide->selectIco;
    EXPECT_EQ(guide->clickD, icon);
    // The icon stands in the book's top row; the bubble reaches out from its corner and stays on the screen,
    // turned about that corner where it would not.
    const Point corner = GuideOverlay::topLeftOf(icon);
    EXPECT_DOUBLE_EQ(guide->tipZM->x(), corner.x);
    EXPECT_DOUBLE_EQ(guide->tipZM->y(), corner.y);
    const Rect box = guide->tipZM->getBounds(nullptr);
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.bottom(), Util::stageH);
    EXPECT_GE(box.left(), 0);
    EXPECT_LE(box.right(), Util::stageW);
    const auto text = guide->tipZM->getChildByName("tip_txt");
    ASSERT_TRUE(text);
    EXPECT_GT(text->getTransformationMatrix(nullptr).d, 0) << "the text stays upright";
    EXPECT_TRUE(box.containsRect(text->getBounds(nullptr)));

    tapTarget(guide, "");
    ASSERT_TRUE(advanceUntil([&] { return guide->clickI == 2 && guide->tipZM; }, 2000));
    const auto book = Handbook::instance;
    ASSERT_TRUE(book && book->tzbtn);
    EXPECT_EQ(guide->clickD, book->tzbtn);
    EXPECT_TRUE(GuideOverlay::isShown(book->tzbtn));
    // 345 gold is short of the fee: the book stays with the player, and the guide lets go of it.
    tapTarget(guide, "挑战_btn_弹动");
    EXPECT_EQ(role->gold(), 345);
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(guide->maskQ, nullptr);
    EXPECT_EQ(Handbook::instance, book);
    EXPECT_TRUE(role->getTagValue("ArenaSoul").isAbsent() || role->getTagValue("ArenaSoul").isNull());
}

TEST_F(PartnerGuideTest, TheTamingGuideLetsGoOfAPartnerThePlayerHasNeverMet) {
    role->removeSoul("b_2");
    ShoufuNGLogic::getInstance()->show();
    const auto guide = ShoufuNGLogic::instance;
    ASSERT_TRUE(advanceUntil([&] { return guide->isDispose; }, 5000));
    advance(2000);
    EXPECT_EQ(guide->maskQ, nullptr);
    EXPECT_EQ(guide->tipZM, nullptr);
    EXPECT_EQ(ShoufuNGLogic::instance, nullptr);
    EXPECT_TRUE(Handbook::instance) << "the book is the player's to close";
}

TEST_F(PartnerGuideTest, TheItemGuideGivesFivePotionsAndRaisesTheCountToAllThePlayerHolds) {
    const auto guide = started<UseZHSYD>();
    EXPECT_EQ(role->getItemNum("经验小"), 5);
    EXPECT_TRUE(advanceUntil([] { return textOnShow(Util::root(), "小经验药剂(5个)"); }, 8000)) << "told";
    EXPECT_EQ(role->getSoul("b_2")["info"]["status"], 1) << "contracted, so that its page offers the use";
    openThePotionsPopup(guide);
    if (HasFatalFailure()) return;
    for (int tap = 0; tap < 4; ++tap) tapTarget(guide, "jia_btn_弹动");
    EXPECT_EQ(UITips::instance->count(), 5);
    tapTarget(guide, "使用_btn_弹动");
    EXPECT_EQ(role->getItemNum("经验小"), 0);
    EXPECT_GT(role->getSoul("b_2")["info"]["exp"].toNumber(), 0);
    tapTarget(guide, "close_btn_弹动");
    tapTarget(guide, "close_btn_弹动");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(guide->isDispose);
}

// A player who brings potions of his own feeds as many as he chooses: the use button takes its count at any
// step of the count, and the guide goes on to the closes.
TEST_F(PartnerGuideTest, TheItemGuideUsesTheCountThePlayerChoseWhenHeTapsUse) {
    role->addItem("经验小", 5);
    const auto guide = started<UseZHSYD>();
    openThePotionsPopup(guide);
    if (HasFatalFailure()) return;
    tapTarget(guide, "jia_btn_弹动");
    EXPECT_EQ(UITips::instance->count(), 2);
    const auto use = Util::findDisplayByName(UITips::instance.as<Sprite>(), "使用_btn_弹动");
    ASSERT_TRUE(use);
    Input::tap(use->getBounds(nullptr).center());
    advance(20);
    EXPECT_EQ(role->getItemNum("经验小"), 3) << "the two chosen";
    EXPECT_EQ(role->getSoul("b_2")["info"]["exp"].toNumber(), 200);
    tapTarget(guide, "close_btn_弹动");
    tapTarget(guide, "close_btn_弹动");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(guide->isDispose);
}

// One potion held is all the count can be: the guide points at the use button, not at a plus that does
// nothing.
TEST_F(PartnerGuideTest, TheItemGuideOfAPlayerWhoHoldsOnePotionGoesStraightToTheUseButton) {
    role->addItem("经验小", 1);
    const auto guide = started<UseZHSYD>();
    openThePotionsPopup(guide);
    if (HasFatalFailure()) return;
    tapTarget(guide, "使用_btn_弹动");
    EXPECT_EQ(role->getItemNum("经验小"), 0);
    EXPECT_EQ(role->getSoul("b_2")["info"]["exp"].toNumber(), 100);
}

// A partner that fell in a fight shows no feeding on its page, only that it must be revived: the guide, asked
// for again, lets go there rather than hold every other control for a button that is not there.
TEST_F(PartnerGuideTest, TheItemGuideLetsGoAtTheFallenPartnersPage) {
    role->addItem("经验小", 2);
    role->getSoul("b_2").set("isDie", true);
    const auto guide = started<UseZHSYD>();
    tapTarget(guide, "背包_btn_弹动");
    tapTarget(guide, "契约之书");
    tapTarget(guide, "");  // the partner's icon
    advance(20);
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(guide->maskQ, nullptr);
    EXPECT_EQ(closes, 1) << "the talk that waits on the guide goes on";
    EXPECT_EQ(role->getItemNum("经验小"), 2);
    EXPECT_TRUE(Handbook::instance) << "the book is the player's to close";
}

TEST_F(PartnerGuideTest, ASceneChangeEndsTheContractBookGuidesWithoutClose) {
    role->addItem("经验小", 1);
    const auto guide = started<UseZHSYD>();
    EXPECT_EQ(role->getItemNum("经验小"), 1) << "a player who has some is given none";
    Util::turnStage();
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(closes, 0);
}

TEST_F(PartnerGuideTest, TheRecruitingGuideRecruitsAWaitingPartnerAndSendsItIntoTheFightsFromTheBag) {
    Util::pluginObj.set("复活动画", Function([] {}));
    // The tutorial's own partner is not drawn here, so the guide takes the last waiting one with enough
    // stones.
    role->addSoulNum("b_1", 12);
    const auto guide = ZMYD::getInstance();
    guide->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
    EXPECT_TRUE(guide->show().isPresent());
    // Its head is selected already, so the guide points at the recruit button straight away.
    tapTarget(guide, "招募_btn_弹动");
    EXPECT_EQ(guide->gid, "b_1");
    EXPECT_TRUE(role->getSoul("b_1").isRecord());
    advance(1900);
    EXPECT_FALSE(UIShowBag2::instance) << "the bag comes two seconds after the recruiting";
    tapTarget(guide, "b_1");
    tapTarget(guide, "按钮_btn_弹动");
    EXPECT_EQ(role->getEquipItem().opt("5").opt("soulId"), "b_1");
    tapTarget(guide, "close_btn_弹动");
    // Its last step runs as the others do, a moment later.
    advance(200);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(guide->isDispose);
    EXPECT_EQ(ZMYD::instance, nullptr);
}

TEST_F(PartnerGuideTest, TheRecruitingGuideWhoseScreenNeverLaysOutEndsWithClose) {
    // The screen with nobody to recruit shows its own bubble and closes, never reporting ready.
    const auto screen = make<EventDispatcher>();
    Util::pluginObj.set("招募伙伴", Function([screen](const Function&) { return screen; }));
    const auto guide = ZMYD::getInstance();
    guide->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
    EXPECT_TRUE(guide->show().isPresent());
    advance(3000);
    EXPECT_EQ(closes, 0);
    screen->dispatchEventWith(Util::EVENT_CLOSE);
    advance(20);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ZMYD::instance, nullptr);
    EXPECT_TRUE(guide->show().isNull());
}

}  // namespace
}  // namespace quorin::test
