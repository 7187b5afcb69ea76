/*
 * Drops lists of reward records at a fighter and follows what ShowPropLogic makes of them: loose
 * props, a bag that holds records and coins, experience orbs, and the icons that fly to the hero
 * once a prop opens. The tests step the clock with advance and advanceUntil, so the order of
 * landing, opening and checking matters. Results are read from propCatch, from the icons in the
 * foe's lane layer, and from the coins and tips that the fixture's callbacks collect.
 */
#include <gmock/gmock.h>

#include "RewardFixture.h"
#include "game/reward/ShowExpEffectLogic.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/reward/ShowPropLogic.h"
#include "game/reward/ZProp.h"
#include "game/reward/ZPropIco.h"
#include "support/Pixels.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class PropsTest : public RewardTest {
public:
    /// Drops the list at the foe, as its death does; gives the list as it is left.
    Value drop(std::string_view records, int coin = 0, const Ref<ZGameSprite>& from = nullptr) {
        // The Value returned is the same list the logic goes on working with, so a caller can
        // still watch records leave it later, when the bag opens.
        const Value list = json::parse(records);
        ShowPropLogic::show(from ? from : Ref<ZGameSprite>(foe), list, coin);
        advance(50);
        return list;
    }

    // This is a copy of the list, so a Ref taken from it keeps its prop alive for checks after the
    // logic has let go of it.
    static std::vector<Ref<ZProp>> props() { return ShowPropLogic::getInstance()->propCatch; }

    static Ref<ZProp> bag() {
        for (const auto& prop : props())
            if (prop->isBag()) return prop;
        return nullptr;
    }

    // A prop that opens between two polls counts as landed too, so a wait on this cannot miss it.
    static bool landed(const Ref<ZProp>& prop) { return prop->isCheckClick || prop->isOpened(); }
};

TEST_F(PropsTest, ItemsWithoutABagPlaceAndOrbsMakeNoBagUnlessThereAreCoins) {
    // Of the four records, potion and bread become two props, wisp with num 2 becomes two orbs,
    // and "nothing" leaves no trace. The list still has to end up empty.
    const Value left = drop(R"([{"pid": "potion"}, {"pid": "bread", "showType": 1}, {"pid": "wisp", "num": 2},
                                {"pid": "nothing", "showType": 1}])");
    EXPECT_EQ(left.size(), 0);
    EXPECT_FALSE(bag());
    ASSERT_EQ(props().size(), 2u) << "the potion and the meal, loose";
    EXPECT_EQ(ShowExpEffectLogic::instance->orbs().size(), 2u);

    // Coins alone fill a bag, which bursts them when it opens and closes half a second later.
    drop("[]", 7);
    const auto coins = bag();
    ASSERT_TRUE(coins);
    // Nothing here calls open, so the bag has to open by itself within the 8000 ms.
    ASSERT_TRUE(advanceUntil([&] { return coins->isOpened(); }, 8000));
    ASSERT_TRUE(advanceUntil([&] { return coins->isDispose(); }, 1500));
    ASSERT_TRUE(advanceUntil([&] { return hudTotal() == 7; }, 5000));
}

TEST_F(PropsTest, ABagReleasesItsIconsOneSecondApartAndClosesAfterTheLast) {
    // The icons number 1 + 2 + 1 = 4, because a num of 0 still yields one. They are spaced by 1000
    // ms, which gives the delays 0 to 3000.
    const Value held =
        drop(R"([{"pid": "lampoil", "num": 1, "showType": 1}, {"pid": "wardcharm", "num": 2, "showType": 1},
                                {"pid": "potion", "num": 0, "showType": 1}])");
    EXPECT_EQ(held.size(), 3);
    const auto sack = bag();
    ASSERT_TRUE(sack);
    ASSERT_TRUE(advanceUntil([&] { return landed(sack); }, 3000));
    savePng(screenshot(), "bag-landed");
    sack->open(hero);
    advance(50);
    std::vector<double> delays;
    for (const auto& icon : inLayer<ZPropIco>()) delays.push_back(icon->delayNum);
    EXPECT_THAT(delays, ElementsAre(0, 1000, 2000, 3000));
    EXPECT_EQ(held.size(), 0) << "every record has left the bag";

    advance(1200);
    savePng(screenshot(), "bag-icons-flying");
    // With the 50 ms after opening this makes 50 + 1200 + 2600 = 3850 ms, just short of the 4000
    // at which the bag closes.
    advance(2600);
    EXPECT_FALSE(sack->isDispose()) << "it closes 4000 ms after its icons";
    ASSERT_TRUE(advanceUntil([&] { return sack->isDispose(); }, 1000));

    ASSERT_TRUE(advanceUntil([&] { return inLayer<ZPropIco>().empty(); }, 10'000));
    EXPECT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips.front(), "<font color='#ffffff'>获得道具:</font><font color='#ffffff'>灯油</font>");
}

TEST_F(PropsTest, ASoulFragmentFramesItsPortraitAndTheRestStillGoesIntoTheBag) {
    const auto ghost = Util::newPerson(library("灯笼鬼", "person")).as<BasicPerson>();
    ghost->setX(600);
    world->addPerson(ghost, 1);
    world->flushDepth();
    const Value held = drop(
        R"([{"pid": "lampoil", "showType": 1}, {"pid": "魂石碎片", "soulId": "b_lanternghost"}])", 3, ghost);
    // The portrait does not appear at once, hence the wait. The fragment has left the list by
    // then, while lampoil stays in it as the bag's content.
    ASSERT_TRUE(advanceUntil([&] { return props().size() == 2; }, 3000));
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0]["pid"], "lampoil");
    ASSERT_TRUE(bag());
    EXPECT_EQ(bag()->coin, 3);
    Ref<ZProp> portrait;
    for (const auto& prop : props())
        if (!prop->isBag()) portrait = prop;
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->obj["soulId"], "b_lanternghost");
    advance(600);
    savePng(screenshot(), "soul-fragment");
    portrait->open(hero);
    ASSERT_TRUE(advanceUntil([&] { return !tips.empty(); }, 6000));
    EXPECT_EQ(tips.front(), "<font color='#ffffff'>获得魂石碎片:</font><font color='#6CD3D3'>提灯鬼</font>");
}

TEST_F(PropsTest, ALampOpensOnlyByTheAttackKeyOnTheGroundAndHealsWhoLitIt) {
    // The foe stands where the hero does, so the lamp comes down within reach of the hero.
    foe->setX(hero->x());
    drop(R"([{"pid": "lamp"}])");
    ASSERT_EQ(props().size(), 1u);
    const auto lamp = props()[0];
    ASSERT_TRUE(advanceUntil([&] { return landed(lamp); }, 3000));
    // Walking over it and waiting open nothing.
    hero->setX(lamp->x());
    hero->spriteMove();
    advance(6000);
    EXPECT_FALSE(lamp->isOpened());

    // Negative jumpY is upwards; five pixels more than the lamp's height puts the hero clear of
    // it. The refused checks come first because the successful one takes the lamp out of
    // propCatch.
    hero->setJumpY(-(lamp->height() + 5));
    EXPECT_FALSE(ShowPropLogic::check(hero)) << "from above it";
    EXPECT_FALSE(ShowPropLogic::check(foe)) << "only for the player";
    hero->setJumpY(0);
    EXPECT_TRUE(ShowPropLogic::check(hero));
    EXPECT_TRUE(lamp->isOpened());
    EXPECT_EQ(lamp->getCurrLabel(), "打开") << "it stays, lit";
    EXPECT_TRUE(props().empty());
    EXPECT_FALSE(ShowPropLogic::check(hero));
}

TEST_F(PropsTest, LoosePropsFlyApartStayInsideTheWorldAndOpenUnderAWalkingHero) {
    const double start = foe->x();
    drop(R"([{"pid": "potion"}, {"pid": "iron"}])");
    ASSERT_EQ(props().size(), 2u);
    advanceFrames(6);
    // Exactly one of the two comparisons may be true, so the props lie on opposite sides of the
    // foe whichever went first.
    EXPECT_NE(props()[0]->x() > start, props()[1]->x() > start) << "to either side";
    ASSERT_TRUE(advanceUntil([&] { return props()[0]->isRested() && props()[1]->isRested(); }, 5000));

    // Near the border the props bounce back into the world.
    const auto edge = watchman(world->leftBorder + 5, 1, "2");
    drop(R"([{"pid": "ember"}, {"pid": "pelt"}, {"pid": "tonic"}])", 0, edge);
    ASSERT_EQ(props().size(), 5u);
    ASSERT_TRUE(advanceUntil([&] { return props()[4]->isRested(); }, 5000));
    // Indexes 0 and 1 are still the props of the first drop, so the three new ones start at 2. The
    // left edge is x less half the width, with one pixel of tolerance.
    for (size_t i = 2; i < 5; ++i)
        EXPECT_GE(props()[i]->x() - std::floor(props()[i]->width() / 2), world->leftBorder - 1) << i;

    // The hero walks onto the first: it turns into its icon, which flies to him.
    const auto first = props()[0];
    hero->setX(first->x());
    hero->spriteMove();
    EXPECT_TRUE(first->isDispose());
    EXPECT_EQ(inLayer<ZPropIco>().size(), 1u);
    EXPECT_EQ(props().size(), 4u);
}

}  // namespace
}  // namespace quorin::test
