/*
 * Tests the health bars drawn for bosses, which ZBossUI stacks, and the small ZMosterHP bar that
 * belongs to one fighter. A test makes fighters, shows them through the shared ZBossUI instance,
 * moves the game clock on and then compares the bars with widths and places worked out from the
 * stage. Bars appear and move over time, so a check made straight after a show would come too
 * early.
 */
#include <gmock/gmock.h>

#include "../fighter/FighterTest.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZMosterHP.h"
#include "platform/display/Quad.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UIType.h"

namespace quorin::test {
namespace {

/// Bosses of the sample game facing the hero.
class BossUITest : public FighterTest {
public:
    BossUITest() { RoleInfo::getInstance()->setUser(hero); }

    Ref<BasicPerson> boss(double x = 700) {
        const auto made = fighter("石卫", x, "1");
        made->name = "石卫统领";
        return made;
    }

    // Waits for the bar count, then 1200 ms more so that the bars reach their final width and
    // place. A wrong count is an EXPECT here and does not stop the test, so callers check the size
    // before they rely on it.
    static std::vector<Ref<BossUIDisplay>> barsOnceLaidOut(size_t count) {
        const auto stack = ZBossUI::getInstance();
        EXPECT_TRUE(advanceUntil([&] { return stack->bars().size() == count; }));
        advance(1200);
        return stack->bars();
    }

    Ref<BasicPerson> hero = fighter();
};

TEST_F(BossUITest, ShowingABossTwiceGivesOneBarThatFollowsItsHealth) {
    const auto guard = boss();
    const auto stack = ZBossUI::getInstance();
    stack->show(Value(guard));
    stack->show(Value(guard));
    const auto bars = barsOnceLaidOut(1);
    ASSERT_EQ(bars.size(), 1u);
    const auto bar = bars[0];
    EXPECT_EQ(stack->alpha(), 1);
    EXPECT_EQ(bar->width(), std::min(0.5 * Util::stageW, bar->naturalWidth() / 2));
    EXPECT_EQ(bar->parent(), stack);
    EXPECT_EQ(Util::root()->getChildIndex(stack), Util::root()->getChildIndex(world) + 1)
        << "above the world";

    const double full = bar->hpNaturalWidth();
    // Health is given in percent of maxHP: 50 gives half the fill, 250 is held at the full width
    // and -20 at nothing. The event goes out by hand once hp is written.
    for (const auto& [hp, share] : {std::pair{50.0, 0.5}, {250.0, 1.0}, {-20.0, 0.0}}) {
        guard->hp = guard->maxHP * hp / 100;
        guard->dispatchEventWith(ZGameSprite::EVENT_MODIFY_HP);
        advance(400);
        EXPECT_NEAR(bar->hpFill()->width(), full * share, 0.01) << hp;
    }
    EXPECT_EQ(bar->defFill()->width(), 0) << "no armour gauge";
}

TEST_F(BossUITest, TwoBossesShareTheStageAndTheNewerStandsLeft) {
    const auto older = boss(700);
    const auto newer = boss(800);
    const auto stack = ZBossUI::getInstance();
    stack->show(Value(older));
    stack->show(Value(newer));
    const auto bars = barsOnceLaidOut(2);
    const double max = bars[0]->naturalWidth() / 2;
    const double w = std::min(0.25 * Util::stageW, max);
    // Two bars leave three gaps. On a stage 1024 wide with w at 256, gap is 512 / 3 = 170.67 and
    // step is floor(170 / 2) = 85, so the bars stand closer to each other than a whole gap.
    const double gap = (Util::stageW - 2 * w) / 3;
    const double step = std::floor(std::trunc(gap) / 2);
    const double first = gap - 150 * Util::powerScale;
    EXPECT_NEAR(bars[1]->x(), first, 1e-6) << "the newer boss";
    EXPECT_NEAR(bars[0]->x(), first + w + step, 1e-6);

    // A boss that joins the player loses its bar, and the other takes the whole share.
    newer->setGroup("-1");
    advance(1200);
    ASSERT_EQ(stack->bars().size(), 1u);
    EXPECT_EQ(stack->bars()[0]->width(), std::min(0.5 * Util::stageW, max));
}

TEST_F(BossUITest, ABarShowsItsBossRankAndWaitsForANameToComeToIt) {
    const auto guard = fighter("石卫", 700, "1");
    guard->setFightData(Value::record({{"sslv", "龙之魂"}}));
    const auto stack = ZBossUI::getInstance();
    stack->show(Value(guard));
    const auto bar = barsOnceLaidOut(1)[0];
    const auto level = findChild<ZTextField>(bar, "level_txt");
    EXPECT_EQ(level->text(), "龙");
    EXPECT_EQ(level->color(), 0xEEA92Eu);
    const auto signs = findChild<Sprite>(bar, "bossLevel");
    for (int i = 0; i < signs->numChildren(); ++i)
        EXPECT_EQ(signs->getChildAt(i)->visible(), signs->getChildAt(i)->name == "龙")
            << signs->getChildAt(i)->name;

    const auto name = findChild<ZTextField>(bar, "name_txt");
    EXPECT_EQ(name->text(), "????");
    guard->name = "石卫统领";
    // No event is sent for the new name; the bar finds it by itself within 150 ms.
    advance(150);
    EXPECT_EQ(name->text(), "石卫统领");
}

TEST_F(BossUITest, ABossShownWithoutAUITypeWaitsForOne) {
    Util::setCurrUIType({});
    const auto stack = ZBossUI::getInstance();
    stack->show(Value(boss()));
    advance(500);
    EXPECT_TRUE(stack->bars().empty());
    // The show made without a type is remembered, so setting the type is enough to bring the bar.
    Util::setCurrUIType("4");
    EXPECT_EQ(barsOnceLaidOut(1).size(), 1u);
}

TEST_F(BossUITest, TheSmallBarIsGreenOverFriendsAndFadesAfterEachChange) {
    const auto imp = fighter("小鬼", 600, "1");
    const auto bar = make<ZMosterHP>(Ref<ZGameSprite>(imp));
    EXPECT_EQ(bar->fill()->color(), 0xFF0000u);
    imp->hp = imp->maxHP * 0.25;
    bar->flush();
    EXPECT_EQ(bar->alpha(), 1);
    // A full fill is 190 wide, so a quarter of the health gives 47.5.
    EXPECT_NEAR(bar->fill()->width(), 190 * 0.25, 1e-9);
    advance(2100);
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(make<ZMosterHP>(Ref<ZGameSprite>(fighter("守夜人", 200, "-1")))->fill()->color(), 0x00FF00u);

    imp->dispatchEventWith(ZGameClip::EVENT_DIE);
    EXPECT_FALSE(bar->parent()) << "gone with the fighter's death";
    bar->flush();
    EXPECT_FALSE(bar->parent());
}

}  // namespace
}  // namespace quorin::test
