/*
 * Runs the healer's service on both sides of its thresholds and checks who is healed, how far, and
 * when the talk closes. MagicRenascence and the top layer are set up before the service starts,
 * because healing arrives by orbs that need that layer.
 */
#include <gmock/gmock.h>

#include "logic/service/MagicRenascence.h"
#include "logic/service/RecoverHP.h"
#include "logic/service/ServiceFixture.h"

namespace quorin::test {
namespace {

/// The healer, without a healing action of her own, beside a hero of 1000 health.
class HealerTest : public ServiceTest {
public:
    HealerTest() {
        MagicRenascence::getInstance();
        addTopLayer();
        for (const auto& actor : {hero, npc}) {
            actor->setGroup("1");
            actor->maxHP = 1000;
            actor->hp = 1000;
        }
    }
    void start() { countCloses(RecoverHP::getInstance()->start()); }
};

TEST_F(HealerTest, AHeroBelowSixtyPerCentIsHealedFreeToSeventy) {
    RoleInfo::getInstance()->modifyGold(-RoleInfo::getInstance()->gold(), false);
    // 599 of 1000 is just under 60 per cent; the next test stands exactly on 600 and gets nothing.
    hero->hp = 599;
    start();
    advance(1900);
    // The talk closes between 1.9 and 2.1 seconds after the start. Health is waited for
    // separately, as it may rise later.
    EXPECT_EQ(closes, 0);
    advance(200);
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(advanceUntil([&] { return hero->hp >= 700; }, 5000));
    EXPECT_DOUBLE_EQ(hero->hp, 700);
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 0);
}

TEST_F(HealerTest, AtSixtyPerCentThereIsNoNeed) {
    hero->hp = 600;
    start();
    EXPECT_EQ(said(npc), "你的身体看起来很好，不需要恢复啦");
    tapAnywhere();
    EXPECT_EQ(closes, 1);
    EXPECT_DOUBLE_EQ(hero->hp, 600);
}

TEST_F(HealerTest, AHealerBelowHalfHealsHerself) {
    // The hero is in need as well, yet one service treats only the healer: she goes from 400 to
    // 700 and he stays at 300.
    hero->hp = 300;
    npc->hp = 400;
    start();
    advance(5000);
    EXPECT_DOUBLE_EQ(npc->hp, 700);
    EXPECT_DOUBLE_EQ(hero->hp, 300);
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace quorin::test
