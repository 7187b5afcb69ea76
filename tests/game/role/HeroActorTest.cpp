/*
 * Checks how RoleInfo drives the sprites: the hero's element, potion and weapon, and the partners
 * it summons, marks as fallen or dismisses. The HeroActor fixture builds small clip libraries in
 * place of the real figures and makes the hero the role's user. Weapon changes and the fade-in of
 * a partner take time, so those tests advance the clock between action and check.
 */
#include "RoleTest.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "support/engine/Clips.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {
namespace {

class HeroActor : public RoleTest {
public:
    HeroActor() {
        role->prop = json::parse(R"({"salve": {"skillID": "heal"}})");
        provideTable("jinengbiao", json::parse(R"({"技能功能": {"heal": [{"var": "hp", "val": "30%"}]}})"));
        role->setWuqi(json::parse(R"({"iron": {"position": 1, "wqModel": "iron"},
            "gold": {"position": 1, "wqModel": "gold"}, "ring": {"position": 6, "dam_type": "fir"}})"));
        // The ring is worn before the hero becomes the user, so setUser has to hand the element
        // fir over to him.
        role->buyAndEquip("ring");
        root->addChild(hero);
        role->setUser(hero);
    }

    static Value figure(std::string_view name, std::string_view dir) {
        // Six frames carry three labels of two frames each, which lets a test tell by getCurrLabel
        // which action the role started.
        const auto labels = ClipRecord(6)
                                .layer({keyframe("a", 6)})
                                .label("待机", 0, 2)
                                .label("吃药", 2, 4)
                                .label("扔道具", 4, 6);
        return provideLibrary(name, dir, ClipLibrary().picture("a").clip("root", labels));
    }

    /// A partner that stands in the world.
    static Ref<BasicPerson> summoned(std::string_view id) {
        // A world that a test has already made is kept. The partner goes straight into persons, so
        // no summoning, with its effects or conditions, takes place.
        if (!ZWorld::instance) ZWorld::instance = make<ZWorld>();
        const auto partner = make<BasicPerson>(figure("wolf", "person"));
        partner->soulId = id;
        partner->setFightData(Value::record({{"id", id}, {"soulId", id}}));
        ZWorld::instance->persons.push_back(partner);
        return partner;
    }

    const Ref<ZGameSprite> hero = make<ZGameSprite>(figure("hero", "person"));
};

TEST_F(HeroActor, TakesTheAccessorysElementAndDrinksOnlyWhenHurt) {
    EXPECT_EQ(hero->dam_type, "fir");
    role->addItem("salve", 1);
    // At full health the salve is refused and must stay in the bag, or the second use would have
    // none to take.
    EXPECT_FALSE(role->useItem("salve"));
    hero->hp = 1;
    EXPECT_TRUE(role->useItem("salve"));
    EXPECT_EQ(hero->getCurrLabel(), "吃药");
    EXPECT_EQ(role->getItemNum("salve"), 0);
}

TEST_F(HeroActor, EndsUpHoldingTheWeaponThatWasWornLast) {
    const Value iron = figure("1_iron_wuqi", "other");
    const Value gold = figure("1_gold_wuqi", "other");
    figure("炎刀光特效", "effect");
    const auto holdsOnly = [&](const Value& lib) {
        return hero->mergeV.size() == 1 && hero->mergeV[0].same(lib);
    };

    role->buyAndEquip("iron");
    advance(900);
    // The weapon is merged late: nothing yet at 900 ms, done by 2200.
    EXPECT_TRUE(hero->mergeV.empty());
    advance(1300);
    EXPECT_TRUE(holdsOnly(iron));
    EXPECT_EQ(role->daoguang, "炎刀光特效");

    // Iron follows while gold is still on its way. The late arrival of gold must neither replace
    // iron nor be merged beside it.
    role->buyAndEquip("gold");
    advance(500);
    role->buyAndEquip("iron");
    advance(3000);
    EXPECT_TRUE(holdsOnly(iron));

    role->buyAndEquip("gold");
    advance(3000);
    EXPECT_TRUE(holdsOnly(gold));
    // Once gold is held, the replaced weapon's library is released.
    EXPECT_FALSE(ZAssetManager::getInstance()->getLibObj("1_iron_wuqi"));
}

TEST_F(HeroActor, APartnerInTheWorldFallsAndIsDismissed) {
    role->addSoul("b_wolf");
    const Value soul = role->getSoul("b_wolf");
    const auto wolf = summoned("b_wolf");
    EXPECT_EQ(role->getWhoBP(soul), wolf);
    // A partner already in the world is not summoned a second time.
    EXPECT_FALSE(role->addZhaohuan("b_wolf"));
    EXPECT_TRUE(role->zhaohuan("b_wolf"));
    EXPECT_EQ(hero->getCurrLabel(), "扔道具");

    const auto death = make<Event>(ZGameSprite::EVENT_DIE);
    death->target = wolf;
    // As long as the property carries dieNum 2, a death does not mark the soul as fallen. Without
    // it the same event does, and a fallen partner can no longer be called.
    wolf->mcObj().set("property", Value::record({{"dieNum", 2}}));
    role->zhaohuanDie(*death);
    EXPECT_FALSE(soul["isDie"]);
    wolf->mcObj()["property"].remove("dieNum");
    role->zhaohuanDie(*death);
    EXPECT_TRUE(soul["isDie"]);
    EXPECT_FALSE(role->zhaohuan("b_wolf"));

    // A slot that names the soul keeps its partner in the world. checkSoulLoad disposes of it only
    // after the slot is emptied.
    role->getEquipItem().put(5, Value::record({{"soulId", "b_wolf"}}));
    role->checkSoulLoad();
    EXPECT_FALSE(wolf->isDisposed());
    role->unEquipItemNum(5);
    role->checkSoulLoad();
    EXPECT_TRUE(wolf->isDisposed());
}

TEST_F(HeroActor, APartnerIsSummonedOnlyOnceItsLibraryIsLoaded) {
    ZWorld::instance = make<ZWorld>();
    role->addSoul("b_wolf");
    // Without the wolf library the call returns nothing; the same call succeeds once the figure is
    // provided.
    EXPECT_FALSE(role->addZhaohuan("b_wolf"));

    figure("wolf", "person");
    const auto ball = make<ZGameSprite>(figure("ball", "effect"));
    const auto wolf = Value(role->addZhaohuan("b_wolf", ball, true)).as<BasicPerson>();
    ASSERT_TRUE(wolf);
    EXPECT_EQ(wolf->soulId, "b_wolf");
    // The thrown ball is used up by the summoning, and the partner fades in from 0.1 to full
    // opacity within 1100 ms.
    EXPECT_TRUE(ball->isDisposed());
    EXPECT_NEAR(wolf->alpha(), 0.1, 0.001);
    advance(1100);
    EXPECT_EQ(wolf->alpha(), 1);
}

}  // namespace
}  // namespace quorin::test
