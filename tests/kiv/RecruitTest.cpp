/*
 * Exercises the recruitment screen, from the list of waiting partners through the choice of one to
 * the recruiting, the detour to the altar and the case where nobody waits. The fixture stocks the
 * role with soul stones, opens the screen with or without a wanted partner, and records each
 * layout reported ready and each call of the revive animation. Many checks depend on exact waits,
 * because the screen closes and recolours its figure on timers.
 */
#include "KivTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "kiv/recruit/UIZhaomu.h"
#include "logic/talk/ShowTalkLogic.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/input/Input.h"
#include "tooles/assets/ZAssetManager.h"
#include "ui/ButtonLogic.h"
#include "ui/component/HeadSelect.h"

namespace quorin::test {
namespace {

constexpr std::string_view kButton = "内容/info/招募_btn_弹动";

class RecruitTest : public KivTest {
public:
    RecruitTest() {
        Util::pluginObj.set("复活动画", Function([this] { ++revivals; }));
        // b_2 waits with the most stones, b_1 with fewer; b_4 has joined already.
        role->addSoulNum("b_1", 4);
        role->addSoulNum("b_2", 12);
        role->addSoulNum("b_4", 20);
        role->addSoul("b_4");
    }

    // Without a `sid` the screen chooses for itself; with one it tries that partner. Each layout
    // passed to the ready callback is kept in `readyLayouts`.
    Ref<UIZhaomu> open(const Value& sid = nullptr) {
        const auto screen = UIZhaomu::getInstance();
        screen->start(Function([this](const Value& layout) { readyLayouts.push_back(layout); }), sid);
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        advance(800);
        return screen;
    }

    static std::string text(const Ref<UIZhaomu>& screen, std::string_view path) {
        return needChild<ZTextField>(screen->ui(), path)->text();
    }
    // Empty both when there is no list at all and when the list has no choice.
    static std::string selected(const Ref<UIZhaomu>& screen) {
        const auto head = screen->hs() ? screen->hs()->currSelect : nullptr;
        return head ? head->sid : "";
    }
    // Sends the click event straight to the button, past hit testing, so it arrives even where a
    // finger could not press.
    static void recruit(const Ref<UIZhaomu>& screen) {
        needChild(screen->ui(), kButton)->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    }

    int revivals = 0;
    std::vector<Value> readyLayouts;
};

TEST_F(RecruitTest, ListsTheWaitingPartnersAndChoosesTheOneWithTheMostStones) {
    const auto screen = open();
    ASSERT_TRUE(screen->hs());
    std::vector<std::string> listed;
    for (const auto& head : screen->hs()->heads()) listed.push_back(head->sid);
    // Ordered by stones, 12 before 4. b_4 holds 20 but has joined, so it is left out.
    EXPECT_THAT(listed, ElementsAre("b_2", "b_1"));
    EXPECT_EQ(selected(screen), "b_2");
    EXPECT_EQ(text(screen, "内容/标题/label_txt"), "守灯人");
    // The keeper is a mage: only that mark shows.
    EXPECT_TRUE(needChild(screen->ui(), "内容/标题/职业/法师")->visible());
    EXPECT_FALSE(needChild(screen->ui(), "内容/标题/职业/战士")->visible());
    ASSERT_EQ(readyLayouts.size(), 1u);
    EXPECT_TRUE(readyLayouts[0].same(Value(screen->ui())));
    ASSERT_TRUE(advanceUntil([&] { return screen->mosterZM() != nullptr; }));
    // A partner not yet recruited stands grey; the colour comes with the recruiting.
    EXPECT_TRUE(screen->isGrey());
    advance(600);
    keep("recruit");
}

TEST_F(RecruitTest, TheButtonAndTheBarFollowTheStonesAgainstTheFirstStar) {
    // One row of expectations for a stone count against the 10 that the first star costs. `share`
    // is the part of the bar that is filled, stones / 10 but at most 1: 9 gives 0.9, and 15 gives
    // 1 although the text still reads 15/10.
    struct Case {
        int stones;
        const char* label;
        bool isMarked;
        const char* count;
        double share;
    };
    // Creates the record of b_3, whose count each case then overwrites.
    role->addSoulNum("b_3", 1);
    for (const Case& c :
         {Case{10, "招募", true, "魂石 : 10/10", 1}, Case{9, "魂石获取", false, "魂石 : 9/10", 0.9},
          Case{15, "招募", true, "魂石 : 15/10", 1}}) {
        SCOPED_TRACE(c.stones);
        role->getSoul("b_3").set("num", c.stones);
        const auto screen = open(Value("b_3"));
        ASSERT_EQ(selected(screen), "b_3");
        EXPECT_EQ(text(screen, std::string(kButton) + "/label_txt"), c.label);
        EXPECT_EQ(needChild(screen->ui(), std::string(kButton) + "/招募")->visible(), c.isMarked);
        EXPECT_EQ(text(screen, "内容/info/tip_mc/num_txt"), c.count);
        const auto bar = needChild(screen->ui(), "内容/info/tip_mc/num");
        // The bar was measured at its full width when the screen first chose.
        screen->hs()->select(Value("b_2"));
        // b_2 has 12 stones, more than the 10 needed, so its bar stands at full width and serves
        // as the measure for b_3.
        const double full = bar->width();
        screen->hs()->select(Value("b_3"));
        EXPECT_NEAR(bar->width(), full * c.share, 1e-6);
        // The next case must open a new screen, so that it reads the new count and measures its
        // bar afresh.
        screen->dispose();
    }
}

// b_4 has joined already. The screen must not fall back to b_2, its usual choice, or the button
// would recruit somebody the caller never asked for.
TEST_F(RecruitTest, OpenedForAPartnerWhoDoesNotWaitItChoosesNobody) {
    const auto screen = open(Value("b_4"));
    EXPECT_EQ(selected(screen), "");
    EXPECT_EQ(text(screen, "内容/标题/label_txt"), "");
    EXPECT_TRUE(readyLayouts.empty());
    recruit(screen);
    // Longer than a recruiting takes to close the screen, so one started by mistake would show.
    advance(2000);
    EXPECT_FALSE(role->getSoul("b_2")["isShow"].truthy());
    EXPECT_FALSE(screen->isDispose());
}

TEST_F(RecruitTest, OnlyTheLastOfQuickChoicesShowsItsFigure) {
    const auto screen = open();
    screen->hs()->select(Value("b_1"));
    screen->hs()->select(Value("b_2"));
    // Figures arrive some time after the choice, so those of the earlier choices may still be on
    // their way. The wait of 500 after the first figure gives a late one the chance to replace it
    // wrongly.
    screen->hs()->select(Value("b_1"));
    ASSERT_TRUE(advanceUntil([&] { return screen->mosterZM() != nullptr; }));
    advance(500);
    // The wolf's figure, not the keeper's.
    EXPECT_EQ(ZAssetManager::getInstance()->getLibName(screen->mosterZM()->libObj()).value_or(""),
              "langren.zmc");
}

// Opened without a partner the screen counts as called from town, with one as called from the
// book; only the first plays the revive animation.
TEST_F(RecruitTest, RecruitingColoursTheFigureClosesAndPlaysTheReviveOnlyFromTown) {
    for (const bool isFromBook : {false, true}) {
        SCOPED_TRACE(isFromBook);
        revivals = 0;
        // The round before has recruited b_2, so its record is dropped and it waits again with 12
        // stones.
        role->removeSoul("b_2");
        role->addSoulNum("b_2", 12);
        const auto screen = open(isFromBook ? Value("b_2") : Value(nullptr));
        ASSERT_TRUE(advanceUntil([&] { return screen->mosterZM() != nullptr; }));
        int closes = 0;
        screen->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
        recruit(screen);
        // Saved at the tap.
        EXPECT_TRUE(role->getSoul("b_2")["isShow"].truthy());
        // The choice is locked, so the figure being coloured stays the one that was recruited.
        EXPECT_FALSE(screen->hs()->touchable());
        // A second tap repeats nothing.
        recruit(screen);
        // Timers fire on the frame that reaches them.
        advance(450);
        // Counted from the tap, the figure is still grey at 450 and coloured by 550; the close is
        // told between 1150 and 1250, and the screen is gone by 2350.
        EXPECT_TRUE(screen->isGrey());
        advance(100);
        EXPECT_FALSE(screen->isGrey());
        advance(600);
        EXPECT_EQ(closes, 0);
        advance(100);
        EXPECT_EQ(closes, 1);
        // Still one after two taps, as with the closes: the second tap started no second run.
        EXPECT_EQ(revivals, isFromBook ? 0 : 1);
        advance(1100);
        EXPECT_TRUE(screen->isDispose());
        EXPECT_EQ(UIZhaomu::instance, nullptr);
    }
}

TEST_F(RecruitTest, TooFewStonesSendThePlayerToTheAltarAndTheListComesBackAfter) {
    const auto screen = open(Value("b_1"));
    ASSERT_EQ(selected(screen), "b_1");
    recruit(screen);
    // The list is taken down while the altar is open, since the stone counts it was built from may
    // change there.
    EXPECT_EQ(screen->hs(), nullptr);
    const auto altar = UIRandZhaomu::instance;
    ASSERT_TRUE(altar);
    ASSERT_TRUE(advanceUntil([&] { return altar->ui() != nullptr; }));
    // 4 + 6 = 10, just enough for the first star.
    role->addSoulNum("b_1", 6);
    altar->close();
    // No time is advanced after the close, so the list must be rebuilt within the altar's close
    // itself.
    ASSERT_TRUE(screen->hs());
    advance(600);
    EXPECT_EQ(selected(screen), "b_1");
    EXPECT_EQ(text(screen, "内容/info/tip_mc/num_txt"), "魂石 : 10/10");
}

// Both rounds use the same screen object: with nobody to list it builds no layout and does not
// dispose itself, so it can be started again. The close listener is therefore added once and its
// counter reset in each round.
TEST_F(RecruitTest, WithNobodyWaitingTheTalkingNpcSaysSoAndCloseFollows) {
    role->removeSoul("b_4");
    for (const char* id : {"b_1", "b_2"}) role->addSoul(id);
    const auto screen = UIZhaomu::getInstance();
    int closes = 0;
    screen->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    for (const bool hasTalk : {true, false}) {
        SCOPED_TRACE(hasTalk);
        Ref<ZGameSprite> npc;
        if (hasTalk) {
            Value library;
            ZAssetManager::load("铁匠", "person", Function([&](const Value& lib) { library = lib; }));
            ASSERT_TRUE(advanceUntil([&] { return library.isPresent(); }));
            npc = make<ZGameSprite>(library);
            Util::root()->addChild(npc);
            // The recruitment finds the speaking NPC through the talk logic, where the current
            // talk keeps its figure under `d`.
            ShowTalkLogic::getInstance()->currTalkObj = Value::record({{"d", Value(npc)}});
        } else {
            ShowTalkLogic::getInstance()->currTalkObj = nullptr;
        }
        closes = 0;
        EXPECT_TRUE(screen->start().same(Value(screen)));
        if (npc) EXPECT_TRUE(npc->isTalkShowing());
        advance(300);
        // Too early a tap is not taken.
        const Point middle{Util::stageW / 2, Util::stageH / 2};
        Input::touchBegin(middle);
        Input::touchEnd(middle);
        EXPECT_EQ(closes, 0);
        // A tap at 300 is ignored, one at 600 closes. Without an NPC nobody taps again and the
        // screen closes by itself: 300 + 2690 = 2990 is still too early, 3010 is past it.
        if (hasTalk) {
            advance(300);
            Input::touchBegin(middle);
            Input::touchEnd(middle);
        } else {
            advance(2690);
            EXPECT_EQ(closes, 0);
            advance(20);
        }
        EXPECT_EQ(closes, 1);
        advance(1000);
        EXPECT_EQ(closes, 1);
        if (npc) EXPECT_FALSE(npc->isTalkShowing());
        EXPECT_EQ(screen->ui(), nullptr);
        EXPECT_FALSE(screen->isDispose());
        EXPECT_TRUE(readyLayouts.empty());
    }
}

TEST_F(RecruitTest, AMissingLayoutIsLoggedAndTakesTheBlackCoverAway) {
    EXPECT_EQ(startWithoutRecruitLayout(UIZhaomu::getInstance()), 1);
    // The cover is a Quad laid on the root; one left behind would keep the game hidden.
    for (const auto& child : Util::root()->children()) EXPECT_EQ(child.as<Quad>(), nullptr);
}

}  // namespace
}  // namespace quorin::test
