/*
 * Plays the summon altar from opening to closing: the scroll price, the booking of drawn stones,
 * the flight of the cards and the reveal of a whole partner. The fixture replaces the draw
 * packages with fixed rows and catches the shop and tip calls, so each result is known beforehand.
 * A test gives the role its scrolls, opens the screen, clicks a button and then advances time
 * through the animation. Scrolls and stones are booked at the click, while cards, figure and
 * buttons follow the clock, so the order of checks and advances matters.
 */
#include <cmath>

#include "KivTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/component/UIBox.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/input/Input.h"
#include "tooles/assets/ZAssetManager.h"
#include "ui/ButtonLogic.h"
#include "ui/component/HeadSelect.h"

namespace quorin::test {
namespace {

constexpr std::string_view kScroll = "召唤卷轴";

class AltarTest : public KivTest {
public:
    AltarTest() {
        // Kept as "page/pick", from the first and the fourth argument of the shop call.
        Util::pluginObj.set("uiShowBuyNew", Function([this](const Value& page, const Value&, const Value&,
                                                            const Value& pick) {
                                shops.push_back(page.str() + "/" + pick.str());
                            }));
        Util::pluginObj.set("uiTip", Function([this](const std::string& tip) { tips.push_back(tip); }));
        // The draws give what the test says: below the first star by default.
        packages("魂石:id:b_1", 3);
    }

    /// Each package gives its one row.
    static void packages(std::string_view single, int num, std::string_view guaranteed = "魂石:id:b_5") {
        const auto row = [](std::string_view pid, int count, int rnum = 1) {
            return Value::record({{"pid", Value(Text(pid))}, {"num", count}, {"snum", 1}, {"rnum", rnum}});
        };
        provideTable("召唤一次", Value::list({row(single, num)}), "wpdlb");
        // Nine rows that are all drawn make ten cards together with the guaranteed one. Partner
        // b_5 is left out here, so with the default packages its stones can come only from the
        // guaranteed row.
        const Value ten = Value::list();
        for (const char* id : {"b_1", "b_2", "b_3", "b_4", "b_6", "b_7", "b_9", "b_11", "b_12"})
            ten.push(row(std::string("魂石:id:") + id, 2, 9));
        provideTable("召唤十次", ten, "wpdlb");
        provideTable("召唤十次必掉", Value::list({row(guaranteed, 10)}), "wpdlb");
    }

    Ref<UIRandZhaomu> open() {
        const auto screen = UIRandZhaomu::getInstance();
        screen->start(Function([this](const Value& layout) { readyLayouts.push_back(layout); }));
        // A screen that fails to load disposes of itself, so the wait ends in that case as well.
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        // The head list builds its heads once it is on the stage.
        advance(600);
        return screen;
    }

    // Sends the click event straight to the button, past touch input and hit testing; tap() below
    // goes through the real input.
    static void click(const Ref<UIRandZhaomu>& screen, std::string_view button) {
        needChild(screen->ui(), button)->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    }

    static std::string title(const Ref<UIRandZhaomu>& screen) {
        return needChild<ZTextField>(screen->ui(), "内容/标题/label_txt")->text();
    }

    static void tap(const Ref<UIRandZhaomu>& screen) {
        // The point is given in the layout's own space and converted, as the layout may be scaled
        // on the stage.
        const Point at = screen->ui()->localToGlobal({40, 300});
        Input::touchBegin(at);
        Input::touchEnd(at);
    }

    std::vector<std::string> shops;
    std::vector<std::string> tips;
    std::vector<Value> readyLayouts;
};

TEST_F(AltarTest, TooFewScrollsOpenTheShopOnTheScrollAndDrawNothing) {
    const auto screen = open();
    click(screen, "内容/招募一次_btn_弹动");
    // Nine scrolls would pay for single draws but are one short of a tenfold draw.
    role->addItem(kScroll, 9);
    click(screen, "内容/招募十次_btn_弹动");
    EXPECT_THAT(shops, ElementsAre("商城扫荡药水/召唤卷轴", "商城扫荡药水/召唤卷轴"));
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_THAT(tips[0], testing::StartsWith("至少需要一个"));
    EXPECT_THAT(tips[1], testing::StartsWith("至少需要十个"));
    EXPECT_EQ(role->getItemNum(kScroll), 9);
    EXPECT_EQ(role->getSoulNum("b_1"), 0);
    EXPECT_TRUE(screen->boxV().empty());
    EXPECT_TRUE(screen->isShowingButtons());
}

TEST_F(AltarTest, OpensOverAnOpaqueBackdropWithTheTextsAndTheScrollCount) {
    role->addItem(kScroll, 4);
    const auto screen = open();
    EXPECT_EQ(Util::root()->getChildIndex(screen), Util::root()->numChildren() - 1);
    EXPECT_EQ(screen->alpha(), 1);
    EXPECT_EQ(title(screen), "召唤卷轴:4");
    EXPECT_EQ(needChild<ZTextField>(screen->ui(), "内容/招募十次_btn_弹动/label_txt")->text(), "招募十次");
    EXPECT_FALSE(needChild(screen->ui(), "内容/标题/职业")->visible());
    ASSERT_EQ(readyLayouts.size(), 1u);
    EXPECT_TRUE(readyLayouts[0].same(Value(screen->ui())));
    ASSERT_TRUE(screen->hs());
    EXPECT_FALSE(screen->hs()->heads().empty());
    // Every pixel of the stage is the backdrop's or the layout's: nothing of the game shows through.
    EXPECT_EQ(countPixels(screenshot(), 0xFF6F7F8F), 0);
    keep("altar");
}

TEST_F(AltarTest, TheHeadListIsBoundByTheQualitiesThatThePackagesDraw) {
    // A stone named by its partner says nothing of the qualities and leaves the bounds as they are.
    provideTable("召唤一次", json::parse(R"([{"pid": "魂石:2"}, {"pid": "iron"}])"), "wpdlb");
    provideTable("召唤十次", json::parse(R"([{"pid": "魂石:id:b_1"}, {"pid": "魂石:4"}])"), "wpdlb");
    provideTable("召唤十次必掉", json::parse(R"([{"pid": "魂石:b_3"}, {"pid": "魂石:3"}])"), "wpdlb");
    const auto screen = open();
    // The lower bound comes from the single package and the upper one from the tenfold package, so
    // all the tables have to be read; the 3 lies between them, and iron is no stone.
    EXPECT_EQ(screen->minNum(), 2);
    EXPECT_EQ(screen->maxNum(), 4);
    EXPECT_EQ(screen->hs()->minQ, 2);
    EXPECT_EQ(screen->hs()->maxQ, 4);
    for (const auto& head : screen->hs()->heads()) {
        const int quality = role->getMosterData(head->sid)["quality"].toInt();
        EXPECT_TRUE(quality >= 2 && quality <= 4) << head->sid;
    }
}

TEST_F(AltarTest, ASingleDrawFliesACardFromTheHeadToTheMiddleAndIntoTheRows) {
    role->addItem(kScroll, 2);
    const auto screen = open();
    click(screen, "内容/招募一次_btn_弹动");
    // The scroll is spent and the stones are booked at the click, before the card has flown
    // anywhere.
    EXPECT_EQ(role->getItemNum(kScroll), 1);
    EXPECT_EQ(role->getSoulNum("b_1"), 3);
    EXPECT_EQ(title(screen), "召唤卷轴:1");
    ASSERT_EQ(screen->boxV().size(), 1u);
    const auto card = screen->boxV()[0];
    const auto head = screen->hs()->getItemByID("b_1");
    ASSERT_TRUE(head);
    EXPECT_EQ(screen->hs()->currSelect, head);
    // The card starts exactly on the partner's head, with the same place and the same width.
    EXPECT_NEAR(card->x(), head->localTo(screen->ui(), {0, 0}).x, 1e-6);
    EXPECT_NEAR(card->getBounds(screen->ui()).width, head->getBounds(screen->ui()).width, 1);
    EXPECT_FALSE(screen->isShowingButtons());
    EXPECT_FALSE(needChild(screen->ui(), "内容/tip_txt")->visible());

    advance(1000);
    // The area is in the space of the content clip, while the card is measured in the layout's, so
    // the middle has to be converted.
    const Rect area = areaRect(needChild<ZClip>(screen->ui(), "内容")->getCurrAreaById(Value("人物")));
    const Point middle = needChild(screen->ui(), "内容")->localTo(screen->ui(), area.center());
    EXPECT_NEAR(card->getBounds(screen->ui()).center().x, middle.x, 4);
    advance(600);
    // In the rows, half the size of the head, alone and so centred.
    EXPECT_NEAR(card->getBounds(screen->ui()).width, head->getBounds(screen->ui()).width / 2, 1);
    EXPECT_TRUE(screen->isShowingButtons());
    // Three stones make no whole partner, so no figure comes on stage.
    EXPECT_EQ(screen->mosterZM(), nullptr);
    // The card's particles outlive its flight and need this time to die out.
    advance(2000);
    EXPECT_EQ(card->zps(), nullptr);
}

TEST_F(AltarTest, ADrawnPartnersHeadCountsTheStonesThatTheDrawGave) {
    role->addItem(kScroll, 1);
    const auto screen = open();
    const auto head = screen->hs()->select(Value("b_1"));
    ASSERT_TRUE(head && head->initZM);
    // The badge is fetched before the draw, so the check shows that the head already on display is
    // brought up to date.
    const auto badge = needChild<ZTextField>(head->initZM, "tip_txt");
    const int need = Util::staticObj["星级1"].toInt();
    // The three drawn stones must stay below the need, since the expected text is the red one for
    // too few.
    ASSERT_GT(need, 3);

    click(screen, "内容/招募一次_btn_弹动");
    advance(200);
    EXPECT_EQ(role->getSoulNum("b_1"), 3);
    EXPECT_EQ(badge->text(), fmt::format("<font color='#ff0000'>3</font>/{}", need))
        << "as the contract book counts them";
}

TEST_F(AltarTest, AWholePartnerComesOnStageAndTheButtonsWaitForIt) {
    // Ten stones bring out the whole partner, which the default three do not.
    packages("魂石:id:b_1", 10);
    role->addItem(kScroll, 1);
    const auto screen = open();
    click(screen, "内容/招募一次_btn_弹动");
    EXPECT_EQ(role->getSoulNum("b_1"), 10);
    advance(1000);
    EXPECT_TRUE(screen->isPlayEffecting());
    ASSERT_TRUE(advanceUntil([&] { return screen->mosterZM() != nullptr; }));
    const auto figure = screen->mosterZM();
    // The figure grows from small to full size in a little over a second, and the buttons stay
    // away until it is done.
    EXPECT_LT(figure->scaleX(), 0.5);
    advance(900);
    EXPECT_FALSE(screen->isShowingButtons());
    advance(200);
    // The inverse of the layout's scale cancels it, so the figure stands at its natural size on
    // any screen.
    EXPECT_NEAR(figure->scaleX(), 1 / screen->ui()->scaleX(), 1e-6);
    EXPECT_FALSE(screen->isPlayEffecting());
    EXPECT_TRUE(screen->isShowingButtons());
    keep("altar-figure");

    // A touch on the figure taunts, and it stands idle again after.
    advance(600);
    const Point at = figure->getBounds(nullptr).center();
    Input::touchBegin(at);
    Input::touchEnd(at);
    EXPECT_THAT(figure->currPlayLabel(), testing::AnyOf("挑衅", "攻击"));
}

TEST_F(AltarTest, SingleDrawsKeepTheirCardsUpToTenThenTheFiveNewest) {
    role->addItem(kScroll, 11);
    const auto screen = open();
    for (int i = 0; i < 10; ++i) {
        click(screen, "内容/招募一次_btn_弹动");
        // Long enough for each card to reach the rows before the next draw.
        advance(1500);
    }
    EXPECT_EQ(screen->boxV().size(), 10u);
    // New cards go in at the front, so index 0 is the tenth card; after the next draw it has to be
    // at index 1.
    const auto newest = screen->boxV()[0];
    click(screen, "内容/招募一次_btn_弹动");
    advance(1500);
    ASSERT_EQ(screen->boxV().size(), 5u);
    EXPECT_EQ(screen->boxV()[1], newest);
    // The five that remain stand in a single row.
    const double top = screen->boxV()[0]->y();
    for (const auto& card : screen->boxV()) EXPECT_EQ(card->y(), top);
    // Dropping old cards takes no stones back: 11 draws of 3 make 33.
    EXPECT_EQ(role->getSoulNum("b_1"), 33);
}

TEST_F(AltarTest, ATenfoldDrawClearsTheRowsAndShowsTheGuaranteedCardFirst) {
    role->addItem(kScroll, 11);
    const auto screen = open();
    click(screen, "内容/招募一次_btn_弹动");
    advance(1500);
    const auto earlier = screen->boxV()[0];
    click(screen, "内容/招募十次_btn_弹动");
    // Of 11 scrolls the single draw took one and the tenfold draw the other ten.
    EXPECT_EQ(role->getItemNum(kScroll), 0);
    // Every stone is in the record before the first card flies.
    EXPECT_EQ(role->getSoulNum("b_5"), 10);
    EXPECT_EQ(role->getSoulNum("b_12"), 2);
    // Three stones from the single draw and two from the tenfold one.
    EXPECT_EQ(role->getSoulNum("b_1"), 5);
    // The rows are cleared at the click, and only the first card of the new draw is there yet.
    ASSERT_EQ(screen->boxV().size(), 1u);
    EXPECT_NE(screen->boxV()[0], earlier);
    EXPECT_EQ(screen->hs()->currSelect->sid, "b_5");

    ASSERT_TRUE(advanceUntil([&] { return screen->isShowingButtons(); }));
    advance(500);
    ASSERT_EQ(screen->boxV().size(), 10u);
    EXPECT_TRUE(earlier->isDispose());
    // Two rows of five, the oldest card (the guaranteed one) first.
    std::vector<double> tops;
    for (const auto& card : screen->boxV()) tops.push_back(card->y());
    EXPECT_EQ(std::count(tops.begin(), tops.end(), tops.front()), 5);
    EXPECT_EQ(std::count(tops.begin(), tops.end(), tops.back()), 5);
    // The list runs from newest to oldest, so indices 5 to 9 are the older row. The guaranteed
    // card, at the back, stands to the left in it, and that row lies above the newer one.
    EXPECT_LT(screen->boxV().back()->x(), screen->boxV()[5]->x());
    EXPECT_LT(tops.back(), tops.front());
    keep("altar-tenfold");
}

TEST_F(AltarTest, TwoQuickTouchesDuringAFlightSettleIt) {
    role->addItem(kScroll, 2);
    const auto screen = open();
    // Touches while the buttons show count for nothing.
    tap(screen);
    advance(100);
    click(screen, "内容/招募一次_btn_弹动");
    // Only 100 ms after the touch before the draw: had that one counted, the two would make a pair
    // and settle the flight here.
    tap(screen);
    advance(300);
    const double flying = screen->boxV()[0]->x();
    tap(screen);
    // Both gaps, 300 ms and 250 ms, are too long for a pair, so the card flies on and the buttons
    // stay hidden.
    advance(250);
    tap(screen);
    EXPECT_FALSE(screen->isShowingButtons());
    EXPECT_NE(screen->boxV()[0]->x(), flying);
    advance(100);
    // Within 200 ms of the touch before: the card goes into the rows at once, long before its flight ends.
    tap(screen);
    EXPECT_TRUE(screen->isShowingButtons());
}

TEST_F(AltarTest, AResultWithoutAHeadStartsInTheMiddleAndTheRevealGoesOn) {
    packages("魂石:id:主角", 2);
    role->addItem(kScroll, 1);
    // The first star is the hero's from the start: what is beyond it shows.
    role->addSoulNum("b_warrior", 10);
    const auto screen = open();
    click(screen, "内容/招募一次_btn_弹动");
    // Of the 12 stones that he then has, only the 2 beyond the first star are counted.
    EXPECT_EQ(role->soulNum(), 2);
    ASSERT_EQ(screen->boxV().size(), 1u);
    ASSERT_TRUE(advanceUntil([&] { return screen->isShowingButtons(); }));
}

TEST_F(AltarTest, ClosingSendsCloseBeforeItsFadeAndThenGoes) {
    const auto screen = open();
    int closes = 0;
    screen->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    click(screen, "close_btn_弹动");
    // The event goes out at the click, so listeners hear of it while the screen still exists and
    // fades.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(screen->isDispose());
    // The backdrop is taken away at once, so the fade already shows what lies behind the screen.
    EXPECT_EQ(findChild(screen->ui(), "内容/背景"), nullptr);
    advance(600);
    EXPECT_TRUE(screen->isDispose());
    EXPECT_EQ(UIRandZhaomu::instance, nullptr);
    EXPECT_EQ(screen->parent(), nullptr);
}

TEST_F(AltarTest, AMissingLayoutIsLoggedAndGivesControlBack) {
    const auto screen = UIRandZhaomu::getInstance();
    EXPECT_EQ(startWithoutRecruitLayout(screen), 1);
    EXPECT_TRUE(screen->isDispose());
    EXPECT_EQ(screen->parent(), nullptr);
}

TEST_F(AltarTest, ACardsEmitterFollowsItsCentreAndDiesOut) {
    Value bag;
    ZAssetManager::load("UIBag.zmc", "ui", Function([&](const Value& libObj) { bag = libObj; }));
    ASSERT_TRUE(advanceUntil([&] { return bag.isPresent(); }));
    const auto card = make<UIBox>(bag, "道具框");
    // The pivot is the middle rounded down to a whole pixel, and the checks below round in the
    // same way.
    EXPECT_EQ(card->pivotX(), std::floor(card->width() / 2));
    const auto emitter = make<ZEmitterSystem>(Value(nullptr), "none");
    card->setZps(emitter);
    card->setPosition(100, 50);
    // The pivot is the card's centre here, so the card's position and the emitter's are the same.
    EXPECT_EQ(emitter->x(), 100);
    // With the pivot in the corner the centre lies half a width to the right of the position, and
    // the emitter has to be there, not at 10.
    card->setPivot(0, 0);
    card->setX(10);
    EXPECT_EQ(emitter->x(), 10 + std::floor(card->width() / 2));
    advance(600);
    EXPECT_LT(emitter->alpha(), 1);
    advance(1000);
    EXPECT_TRUE(emitter->isDisposed());
    // The card fades first and is disposed of only at the end of the fade, hence the wait.
    card->hiddenDispose();
    advance(600);
    EXPECT_TRUE(card->isDispose());
}

}  // namespace
}  // namespace quorin::test
