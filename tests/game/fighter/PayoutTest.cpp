#include <gmock/gmock.h>

#include "game/ai/ZAI.h"
#include "game/effect/LevelupEffectLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/reward/ShowExpEffectLogic.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/reward/ShowPropLogic.h"
#include "game/reward/ZProp.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/WorldFixture.h"
#include "hitcheck/GameHitCheck.h"
#include "support/Pixels.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The night watch, a fighter of the first level, beats the sample's lantern ghost on its fight stage: what
/// the kill pays must reach the HUD and the record exactly, and once.
class PayoutTest : public WorldTest {
public:
    PayoutTest() {
        Util::uiType = "4";
        Util::difficult = 1;
        // Kept for the whole test, as the stage keeps them: the effects, and the sounds without a library.
        effectLib = library("effect", "other");
        soundLib = library("SoundLib", "sound");
        makeWorld();
        world->hitCheck = make<GameHitCheck>(world);

        const auto role = RoleInfo::getInstance();
        role->prop = table("daojubiao.jobj");
        role->setWuqi(table("wuqizhuangbeibiao.jobj"));
        role->receUserLevelInfo(table("renwushujubiao.jobj")[Util::getJobName("1")]);
        role->setValue(Value::record({{"job", "1"}, {"totalExp", 0}}));
        role->setEquipList(Value::list());

        Util::pluginObj.set("addFightInfo", Function([this](const Value& key, const Value& value) {
                                if (key == "coin") earnedCoins += value.toNumber();
                                if (key == "exp") earnedExp += value.toNumber();
                            }));
        Util::pluginObj.set("addMoneyTip",
                            Function([this](const Value& num) { hudCoins += num.toNumber(); }));
        ZFightUI::instance = make<ZFightUI>();

        hero = watchman(500);
        role->setUser(hero);
        ghost = Util::newPerson(library("灯笼鬼", "person")).as<BasicPerson>();
        ghost->setX(590);
        world->addPerson(ghost, 1);
        ghost->setFightData(role->getMosterData("m_lanternghost"));
        ghost->turnLeft(true);
        ghost->getAi()->noAI = true;
        // As the stage does for the fighters that it places.
        const Ref<BasicPerson> target = ghost;
        ghost->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, [target](const Event& event) {
            target->underAttackModifyHPLogic(event.data["gs"].as<ZGameSprite>(), event.data);
        });
        advance(100);
    }

    static Value table(std::string_view file) {
        return ZAssetManager::getInstance()->readJson(Util::tablePath(file));
    }

    /// The night watch's strongest blow, until the ghost falls. The combat numbers are not loaded here, so
    /// each blow kills, as the developer's switch has it.
    void attackUntilDead() {
        Util::isHitkill = true;
        for (int blow = 0; blow < 30 && !ghost->isDie; ++blow) {
            hero->gotoPlayLabel("攻击3");
            advance(600);
        }
    }

    Value effectLib;
    Value soundLib;
    Ref<BasicPerson> hero;
    Ref<BasicPerson> ghost;
    double earnedCoins = 0;
    double earnedExp = 0;
    double hudCoins = 0;
};

TEST_F(PayoutTest, TheGhostsCoinsAndExperienceArriveExactlyOnceAndTheFirstLevelIsShown) {
    const auto role = RoleInfo::getInstance();
    ASSERT_EQ(role->level(), 1);
    attackUntilDead();
    ASSERT_TRUE(ghost->isDie);
    EXPECT_GT(earnedCoins, 0);
    EXPECT_GT(earnedExp, 0);

    // The orbs burst out and the bag flies: a picture of both in the air.
    ASSERT_FALSE(ShowExpEffectLogic::instance->orbs().empty());
    advance(150);
    savePng(screenshot(), "payout-drops-and-orbs-in-flight");

    // The fight holds for the level-up clip and then goes on.
    ASSERT_TRUE(advanceUntil([&] { return role->level() > 1; }, 5000));
    ASSERT_TRUE(advanceUntil([&] { return Util::realIsPauseing(); }, 1000));
    savePng(screenshot(), "payout-level-up");
    ASSERT_TRUE(advanceUntil([&] { return !Util::realIsPauseing(); }, 5000));

    ASSERT_TRUE(
        advanceUntil([&] { return hudCoins == earnedCoins && role->getTotalExp() == earnedExp; }, 20'000));
    savePng(screenshot(), "payout-after");
    advance(10'000);
    EXPECT_EQ(hudCoins, earnedCoins);
    EXPECT_EQ(role->getTotalExp(), earnedExp);
    EXPECT_EQ(ShowMoneyLogic::instance->coinCount(), 0);
    EXPECT_TRUE(ShowExpEffectLogic::instance->orbs().empty());
}

}  // namespace
}  // namespace quorin::test
