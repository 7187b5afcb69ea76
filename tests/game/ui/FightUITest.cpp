/*
 * Plays the fight HUD against a live hero: its key buttons, clock, hit counter, skill buttons and
 * item buttons, and the room the boss bars leave for it. The fixture puts the hero under control
 * and records his keys; shownHud then shows the shared ZFightUI instance for him and waits until
 * its clip has loaded and faded in. SkillIcoLogic ties a skill record to a button and follows the
 * hero's events. Item use runs through RoleInfo, ParseMosterLogic::fightInfo and the static
 * cdTimeObj, so the item tests prepare the role and fightInfo before the HUD fills its buttons.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "../fighter/FighterTest.h"
#include "game/combat/PowerLogic.h"
#include "game/input/ZContral.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/RoundSkillIco.h"
#include "game/ui/SkillIcoLogic.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI2.h"
#include "game/ui/ZUI.h"
#include "logic/stage/ParseMosterLogic.h"
#include "movie/display/ZQuadSection.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UIType.h"
#include "ui/ButtonLogic.h"

namespace quorin::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// The fight HUD of a hero under the player's control, in a world.
class FightUITest : public FighterTest {
public:
    explicit FightUITest(double width = 1024, double height = 768) : FighterTest(width, height) {
        allowErrors("不存在的标签:重拳");
        // getInstance makes the HUD class that this path names, so the path must be set before the
        // first call.
        ZFightUI::ZFightUIClass = "com.velkor.quorin.ui.ZFightUI2";
        RoleInfo::getInstance()->setUser(hero);
        hero->contralStart();
        hero->addEventListener(BasicPerson::EVENT_KEY_LISTENER, [this](const Event& event) {
            keys.push_back(event.data["type"].str() + (event.data["isDown"].truthy() ? "+" : "-"));
        });
    }

    // The clip arrives some time after the show, so ui() is null until the wait ends; the further
    // 600 ms let the HUD fade in. After this call a test may look up children by name at once.
    Ref<ZFightUI2> shownHud() {
        const auto made = ZFightUI::getInstance().as<ZFightUI2>();
        EXPECT_TRUE(made);
        made->show(hero);
        EXPECT_TRUE(advanceUntil([&] { return made->ui() != nullptr; }));
        advance(600);
        return made;
    }

    // Bounds taken against nullptr are in stage units, the ones that Input expects.
    static Point middle(const Ref<DisplayObject>& d) { return d->getBounds(nullptr).center(); }
    static std::string textOf(const Ref<DisplayObject>& button, std::string_view name) {
        return findChild<ZTextField>(button, name)->text();
    }

    Ref<BasicPerson> hero = fighter();
    std::vector<std::string> keys;
};

TEST_F(FightUITest, TheGameMakesTheSecondHudAndLaysItJustUnderTheTouchLayer) {
    const auto hud = shownHud();
    const auto layer = hero->zc->touchQuad();
    ASSERT_EQ(hud->parent(), layer->parent());
    // An index one lower means directly beneath: the touch layer stays on top, and the HUD hears
    // of touches through the control's events.
    EXPECT_EQ(hud->parent()->getChildIndex(hud) + 1, hud->parent()->getChildIndex(layer));
    EXPECT_EQ(hud->rootSP()->alpha(), 1);

    // Hiding fades the HUD out but does not end it; disposing of the fighter is what clears the
    // instance.
    hud->hidden();
    advance(600);
    EXPECT_EQ(hud->rootSP()->alpha(), 0);
    hero->dispose();
    EXPECT_FALSE(ZFightUI::instance) << "it goes with its fighter";
    for (const auto& kept : Util::instanceManage) EXPECT_NE(kept.get(), hud.get()) << "and is not kept";
}

TEST_F(FightUITest, ButtonsPressTheFightersKeysAndClaimTheirTouches) {
    const auto hud = shownHud();
    const auto jump = hud->ui()->child("跳_btn_弹动");
    Input::touchBegin(middle(jump));
    advance(20);
    Input::touchEnd(middle(jump));
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_y+", "key_y-")) << "with the default setting, the lane jump";

    // The setting swaps this button's meaning: type 2, the default, gives "y" and type 1 gives
    // "up". In neither case does "a" appear, so the touch did not also count as an attack.
    ZContralView::setContralType(1);
    keys.clear();
    Input::touchBegin(middle(jump));
    advance(20);
    Input::touchEnd(middle(jump));
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_up+", "key_up-"));

    // The attack button repeats "a" every 150 ms while it is held.
    keys.clear();
    // Holding for 470 ms covers the repeats at 150, 300 and 450 ms. The touch's own press and the
    // two at 300 and 450 make three presses; the release at 150 and the two after it make three
    // releases. The 400 ms after the lift would show a repeat that went on.
    const auto attack = hud->ui()->child("攻击_btn_弹动");
    Input::touchBegin(middle(attack));
    advance(470);
    Input::touchEnd(middle(attack));
    advance(400);
    // The touch presses "a" itself; the first repeat finds it held and only lets it go.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "key_a+"), 3);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "key_a-"), 3);
}

TEST_F(FightUITest, AStunnedHeroDodgesNotAndHisTouchStaysTheAttack) {
    const auto hud = shownHud();
    hero->isXuanyuning = true;
    const auto dodge = hud->ui()->child("闪避_btn_弹动");
    // The button does not claim the touch while he is stunned, so it goes on to the control, which
    // takes it as the attack key.
    Input::touchBegin(middle(dodge));
    advance(20);
    EXPECT_THAT(keys, Contains("key_a+"));
}

TEST_F(FightUITest, TheClockCountsOnlyWhileShownAndRunning) {
    ZFightUI::fightTime = 127.5;
    const auto hud = shownHud();
    const auto clock = hud->ui()->child<ZTextField>("时间_txt");
    EXPECT_FALSE(clock->visible());
    ZFightUI::isStartTime = true;
    // A step of zero redraws the clock without moving it: 127.5 s is two minutes and 7.5 s, and
    // the half is cut off, giving 02 : 07.
    hud->advanceTime(0);
    EXPECT_EQ(clock->text(), "02 : 07");
    hud->hidden();
    // isStartTime is still true here, so the time stands still because of the hiding alone.
    const double stood = ZFightUI::fightTime;
    advance(1000);
    EXPECT_EQ(ZFightUI::fightTime, stood);
    EXPECT_FALSE(clock->visible());
}

TEST_F(FightUITest, ATapMeantForTheSkipButtonThatJustWentPausesNothing) {
    const auto hud = shownHud();
    const auto pause = hud->ui()->child("暂停_btn_弹动");
    const auto skip = Skip::getInstance();
    skip->show(Function([] {}));
    advance(1100);
    skip->hidden();
    // A tap 300 ms after the skip button went is ignored, while one at 300 + 50 + 1300 = 1650 ms
    // works, so the time in which taps are ignored ends somewhere between the two.
    advance(300);
    Input::tap(middle(pause));
    advance(50);
    EXPECT_FALSE(Util::realIsPauseing()) << "the story ended as the player tapped its skip";
    advance(1300);
    Input::tap(middle(pause));
    advance(50);
    EXPECT_TRUE(Util::realIsPauseing());
}

TEST_F(FightUITest, TheThirdHitOfACombShowsTheCounterAndItFadesWhenTheComboEnds) {
    const auto hud = shownHud();
    const auto hits = hud->ui()->child("hits");
    // Two hits are below the count that shows the counter; the third shows it in the same
    // dispatch, with no time passing.
    hero->attackHitNum = 2;
    hero->dispatchEventWith(ZGameSprite::EVENT_ATTACK);
    advance(20);
    EXPECT_FALSE(hits->visible());
    hero->attackHitNum = 3;
    hero->dispatchEventWith(ZGameSprite::EVENT_ATTACK);
    EXPECT_TRUE(hits->visible());
    EXPECT_EQ(ZFightUI::maxAttackNum, 3);
    hero->dispatchEventWith(ZGameSprite::EVENT_CANCEL_COMBO);
    advance(400);
    EXPECT_EQ(hits->alpha(), 0);
}

TEST_F(FightUITest, ASkillButtonSweepsItsCoolDownAndSoDoesOneOfItsGroup) {
    const auto hud = shownHud();
    const auto& buttons = hud->skillButtons();
    // The start lies 1200 ms back, so 3800 of 5000 ms are left: the sweep stands at 0.76 and the
    // label, the whole seconds plus one, at 4. A thousand ms later 2800 are left and it reads 3;
    // after 2900 more, 3900 in all, the cool-down is over.
    const Value slash = Value::record(
        {{"id", "slash"}, {"cd", 5000}, {"cdGroup", "blade"}, {"startTime", ZSetTimeout::localNow() - 1200}});
    const Value thrust = Value::record({{"id", "thrust"}, {"cd", 4000}, {"cdGroup", "blade"}});
    const auto first = make<SkillIcoLogic>(buttons[0], hero, slash);
    // The logic keeps hold of the same record, not a snapshot: the startTime set on thrust below
    // is what it finds when the event comes.
    const auto second = make<SkillIcoLogic>(buttons[1], hero, thrust);

    ASSERT_TRUE(first->sweep());
    EXPECT_NEAR(first->sweep()->ratio(), 0.76, 1e-9);
    EXPECT_EQ(textOf(buttons[0], "num_txt"), "4秒");
    EXPECT_FALSE(buttons[0]->touchable());
    EXPECT_FALSE(second->isCooling()) << "never started";
    EXPECT_TRUE(buttons[1]->touchable());

    // Starting one skill of the group stamps them all; the other button hears it.
    thrust.set("startTime", ZSetTimeout::localNow());
    // The event carries slash, while the button that has to react holds thrust; the shared cdGroup
    // links them.
    hero->dispatchEventWith(ZGameSprite::EVENT_CD_MODIFY, false, slash);
    EXPECT_TRUE(second->isCooling());
    EXPECT_FALSE(buttons[1]->touchable());

    advance(1000);
    EXPECT_EQ(textOf(buttons[0], "num_txt"), "3秒");
    advance(2900);
    EXPECT_FALSE(first->isCooling());
    EXPECT_TRUE(buttons[0]->touchable());
    EXPECT_TRUE(findChild(buttons[0], "技能出现")->visible()) << "the ready flash plays";
    EXPECT_FALSE(findChild(buttons[0], "num_txt")->visible());
    // Half a second is enough for the flash to play through, be hidden and go back to frame 1,
    // ready for the next cool-down.
    advance(500);
    const auto flash = findChild<ZClip>(buttons[0], "技能出现");
    EXPECT_FALSE(flash->visible()) << "and waits hidden on its first frame";
    EXPECT_EQ(flash->currentFrame(), 1);
}

TEST_F(FightUITest, AHudThatGoesBeforeItsFighterTakesItsSkillButtonsWithIt) {
    const auto hud = shownHud();
    const Value slash = Value::record({{"id", "slash"}, {"cd", 5000}});
    // Nothing here keeps the result, yet the listeners checked below are there: the logic lives on
    // with its button.
    make<SkillIcoLogic>(hud->skillButtons()[0], hero, slash);
    make<SkillIcoLogic>(hud->tmpSkillButton(), hero, Value::record({{"id", "spin"}, {"cd", 2000}}));
    ASSERT_TRUE(hero->hasEventListener(ZGameSprite::EVENT_CD_MODIFY));
    // The hero outlives the HUD, so the listeners that the buttons put on him have to come off
    // here.
    hud->dispose();
    EXPECT_FALSE(hero->hasEventListener(ZGameSprite::EVENT_CD_MODIFY));
    EXPECT_FALSE(hero->hasEventListener(ZClip::EVENT_MC_DISPOSE));
}

TEST_F(FightUITest, AHudShownForAFighterWithoutControlStopsHearingTheOldControl) {
    const auto hud = shownHud();
    const auto control = hero->zc;
    ASSERT_TRUE(control->hasEventListener(ZContral::EVENT_TOUCH_BEGIN));
    // This fighter was never put under control, so there is no touch layer to lie beneath and the
    // HUD goes straight onto the root. The old control lives on, held here, and must have lost
    // both touch listeners.
    hud->show(fighter("守夜人", 500));
    advance(600);
    EXPECT_EQ(hud->parent(), Util::root()) << "on top, hearing no touches";
    EXPECT_FALSE(control->hasEventListener(ZContral::EVENT_TOUCH_BEGIN));
    EXPECT_FALSE(control->hasEventListener(ZContral::EVENT_TOUCH_END));
}

TEST_F(FightUITest, ASkillGoesToTheButtonOfItsSlotOrElseToTheTemporaryOne) {
    // Orders run from 1 to 4 and may be numbers or strings: 2 fills index 1 and "4" index 3. 0 and
    // 5 name no button and are dropped. A learned skill with no order goes to the temporary
    // button, and one that was not learned goes nowhere, even though it comes last and could have
    // replaced "loose".
    const Value learned = Value::record({{"two", Value::record({{"order", 2}})},
                                         {"four", Value::record({{"order", "4"}})},
                                         {"zero", Value::record({{"order", "0"}})},
                                         {"five", Value::record({{"order", 5}})},
                                         {"loose", Value::record()}});
    RoleInfo::getInstance()->setValue(Value::record({{"skill", learned}}));
    const auto hud = shownHud();
    for (const auto id : {"two", "four", "zero", "five", "loose", "unlearned"})
        hud->addSkillIco(Value::record({{"id", id}}));
    const auto held = [](const Ref<ZClip>& button) {
        const auto logic = SkillIcoLogic::of(button);
        return logic ? logic->o()["id"].str() : std::string("-");
    };
    std::vector<std::string> slots;
    for (const auto& button : hud->skillButtons()) slots.push_back(held(button));
    EXPECT_THAT(slots, ElementsAre("-", "two", "-", "four"));
    EXPECT_EQ(held(hud->tmpSkillButton()), "loose");

    // A slot already taken keeps its skill.
    learned.set("other", Value::record({{"order", 2}}));
    hud->addSkillIco(Value::record({{"id", "other"}}));
    EXPECT_EQ(held(hud->skillButtons()[1]), "two");
}

TEST_F(FightUITest, ASkillButtonLooksPressedUntilTheNextButtonOrHalfASecond) {
    const auto hud = shownHud();
    hero->setIsCheckSkillIco(true);
    const auto& buttons = hud->skillButtons();
    for (int i = 0; i < 2; ++i)
        make<SkillIcoLogic>(buttons[static_cast<size_t>(i)], hero,
                            Value::record({{"id", fmt::format("s{}", i)}, {"con", "无动作"}}));
    Input::touchBegin(middle(buttons[0]));
    advance(100);
    EXPECT_FALSE(ButtonLogic::isTouchEnd(buttons[0]));
    Input::touchBegin(middle(buttons[1]));
    advance(20);
    EXPECT_TRUE(ButtonLogic::isTouchEnd(buttons[0])) << "the other button lets the first go";
    EXPECT_FALSE(ButtonLogic::isTouchEnd(buttons[1]));
    // By the check, 520 ms have passed since the second press, with no touchEnd sent for either
    // button.
    advance(500);
    EXPECT_TRUE(ButtonLogic::isTouchEnd(buttons[1])) << "without a lift, half a second";
}

TEST_F(FightUITest, AStunnedHeroUsesNoItem) {
    const auto role = RoleInfo::getInstance();
    role->prop = Value::record({{"potion", Value::record({{"id", "potion"}})}});
    role->setItem(Value::list({Value::record({{"itemId", "potion"}, {"num", 3}})}));
    ParseMosterLogic::fightInfo = Value::record();
    const auto hud = shownHud();
    hero->isXuanyuning = true;
    hud->useItem(Value::record({{"itemId", "potion"}}));
    // A refused use leaves both marks untouched: no count in fightInfo and no cool-down in
    // cdTimeObj. cdTimeObj may not be a record yet, so that is asked first.
    EXPECT_FALSE(ParseMosterLogic::fightInfo.opt("useItem").isPresent());
    EXPECT_FALSE(ZFightUI::cdTimeObj.isRecord() && ZFightUI::cdTimeObj.has("potion"));
    hero->isXuanyuning = false;
    hud->useItem(Value::record({{"itemId", "potion"}}));
    EXPECT_EQ(ParseMosterLogic::fightInfo["useItem"]["potion"]["num"], 1);
    EXPECT_EQ(ZFightUI::cdTimeObj["potion"]["mcd"], 3000) << "an item row without its own cool-down";
}

TEST_F(FightUITest, AHealingDraughtIsRefusedAtFullHealthAndDrunkOnceHealthIsLost) {
    const auto role = RoleInfo::getInstance();
    role->prop = json::parse(R"({"potion": {"id": "potion", "skillID": "heal30"},
                                 "tonic": {"id": "tonic", "skillID": "might"}})");
    // heal30 touches hp alone, while might touches atk. Being at full health blocks the first and
    // not the second.
    provideTable("jinengbiao", json::parse(R"({"技能功能": {"heal30": [{"var": "hp", "val": "30%", "num": 1}],
                                                  "might": [{"var": "atk", "val": "30%", "numTime": 20000}]}})"));
    role->setItem(json::parse(R"([{"itemId": "potion", "num": 3}, {"itemId": "tonic", "num": 1}])"));
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&](const std::string& tip) { tips.push_back(tip); }));
    ParseMosterLogic::fightInfo = Value::record();
    const auto hud = shownHud();
    hero->maxHP = hero->hp = 1000;

    hud->useItem(Value::record({{"itemId", "potion"}}));
    EXPECT_FALSE(ParseMosterLogic::fightInfo.opt("useItem").opt("potion").isPresent());
    EXPECT_FALSE(ZFightUI::cdTimeObj.isRecord() && ZFightUI::cdTimeObj.has("potion"));
    EXPECT_THAT(tips, ElementsAre("生命值已经达到上限，不能再继续增加了"));
    hud->useItem(Value::record({{"itemId", "tonic"}}));
    EXPECT_EQ(ParseMosterLogic::fightInfo["useItem"]["tonic"]["num"], 1) << "it does more than heal";

    // The hit leaves 500 of 1000. The draught adds 30% of maxHP, 300, and not 30% of what is left,
    // which makes 800.
    hero->modifyHP(-500);
    hud->useItem(Value::record({{"itemId", "potion"}}));
    EXPECT_EQ(ParseMosterLogic::fightInfo["useItem"]["potion"]["num"], 1);
    EXPECT_EQ(hero->hp, 800);
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(FightUITest, AnItemUsedIsStoredAtOnceAndTheUnsavedGainsAreNot) {
    const auto role = RoleInfo::getInstance();
    role->prop = Value::record({{"potion", Value::record({{"id", "potion"}})}});
    role->setItem(Value::list({Value::record({{"itemId", "potion"}, {"num", 3}})}));
    const auto store = SaveLogic::getInstance();
    // The stored record holds 5 coins and the one in memory 20. Using the item writes its own
    // count into the stored record and leaves the coins there alone.
    store->saveToSql("fightInfo", Value::record({{"getObj", Value::record({{"coin", 5}})}}));
    ParseMosterLogic::fightInfo = Value::record({{"getObj", Value::record({{"coin", 20}})}});
    const auto hud = shownHud();
    hud->useItem(Value::record({{"itemId", "potion"}}));

    // Closed now, the game comes back with the potion drunk, and with the coins of the foes it must fight
    // again.
    const Value stored = store->readFromSql("fightInfo");
    EXPECT_EQ(stored["useItem"]["potion"]["num"], 1);
    EXPECT_EQ(stored["getObj"]["coin"], 5);
}

TEST_F(FightUITest, WhatAPotionHealedIsStoredWithItOnTheHealthThatTheSectionStartsOverFrom) {
    const auto role = RoleInfo::getInstance();
    role->prop = json::parse(R"({"potion": {"id": "potion", "skillID": "heal30"}})");
    provideTable("jinengbiao",
                 json::parse(R"({"技能功能": {"heal30": [{"var": "hp", "val": "30%", "num": 1}]}})"));
    role->setItem(json::parse(R"([{"itemId": "potion", "num": 3}])"));
    // Stored as the section began; he has taken blows since.
    const auto store = SaveLogic::getInstance();
    // The stored 500 is where the section restarts, and the live 400 set below is where he stands
    // now. The heal of 300 is added to both, giving 800 and 700.
    store->saveToSql("fightInfo", json::parse(R"({"minfo": {"user": {"hp": 500}}})"));
    ParseMosterLogic::fightInfo = json::parse(R"({"minfo": {"user": {"hp": 500}}})");
    const auto hud = shownHud();
    hero->maxHP = 1000;
    hero->hp = 400;

    // Closed after each drink, the game comes back at the section's start with each potion gone and what it
    // healed kept, never above the full.
    hud->useItem(Value::record({{"itemId", "potion"}}));
    ASSERT_EQ(hero->hp, 700);
    EXPECT_EQ(store->readFromSql("fightInfo")["minfo"]["user"]["hp"], 800);
    // Without this the cool-down of the first potion would refuse the second.
    ZFightUI::cdTimeObj = Value::record();
    // 700 - 400 + 300 leaves him at 600, while the stored health would reach 800 + 300 = 1100 and
    // is capped at 1000.
    hero->modifyHP(-400);
    hud->useItem(Value::record({{"itemId", "potion"}}));
    ASSERT_EQ(hero->hp, 600);
    const Value stored = store->readFromSql("fightInfo");
    EXPECT_EQ(stored["minfo"]["user"]["hp"], 1000);
    EXPECT_EQ(stored["useItem"]["potion"]["num"], 2);
}

TEST_F(FightUITest, TheDefaultSkillsFillTheirSlotsOnlyWhileSkillButtonsAreOn) {
    RoleInfo::getInstance()->setValue(
        Value::record({{"skill", Value::record({{"cut", Value::record({{"order", 1}})},
                                                {"burst", Value::record({{"order", 3}})}})}}));
    // The skills are listed with order 3 before order 1 and must still land at index 2 and index
    // 0, so the slot follows the number and not the place in the list.
    hero->actionSkillActionCatch =
        Value::record({{"无动作", Value::list({Value::record({{"id", "burst"}, {"order", 3}}),
                                               Value::record({{"id", "cut"}, {"order", 1}})})}});
    hero->skillActionObj =
        Value::record({{"闪避", Value::list({Value::record({{"id", "roll"}, {"cd", 2000}})})}});
    hero->setIsCheckSkillIco(true);
    const auto hud = shownHud();
    const auto& buttons = hud->skillButtons();
    EXPECT_TRUE(SkillIcoLogic::of(buttons[0]));
    EXPECT_FALSE(SkillIcoLogic::of(buttons[1]));
    EXPECT_TRUE(SkillIcoLogic::of(buttons[2]));
    EXPECT_TRUE(buttons[2]->visible());
    EXPECT_TRUE(SkillIcoLogic::of(hud->dodgeButton())) << "a dodge with a cool-down";

    // A forced hide of the skill buttons empties the slots at the next fill; the dodge keeps its logic.
    RoundSkillIco::hidden(true);
    hud->showDefaultSkillIco();
    for (const auto& button : buttons) {
        EXPECT_FALSE(SkillIcoLogic::of(button));
        EXPECT_FALSE(button->visible());
    }
    EXPECT_TRUE(SkillIcoLogic::of(hud->dodgeButton()));
    RoundSkillIco::show();
    EXPECT_FALSE(SkillIcoLogic::of(buttons[0])) << "a plain show does not lift a forced hide";
    // This refills the slots by itself, without another call of showDefaultSkillIco.
    RoundSkillIco::show(true);
    EXPECT_TRUE(SkillIcoLogic::of(buttons[0]));
}

TEST_F(FightUITest, AButtonWithoutAPictureStillCoolsDown) {
    const auto hud = shownHud();
    const auto button = hud->skillButtons()[2];
    findChild(button, "bg")->removeFromParent(true);
    // Strips the plain quads from the bottom up and stops at the first child that is something
    // else, so the label read below stays.
    while (button->numChildren() > 0 && button->getChildAt(0).as<Quad>())
        button->getChildAt(0)->removeFromParent(true);
    const Value spin = Value::record({{"id", "spin"}, {"cd", 2000}, {"startTime", ZSetTimeout::localNow()}});
    const auto logic = make<SkillIcoLogic>(button, hero, spin);
    EXPECT_TRUE(logic->isCooling());
    EXPECT_FALSE(button->touchable());
    EXPECT_EQ(textOf(button, "num_txt"), "3秒") << "two whole seconds left count as three";
    advance(2100);
    EXPECT_TRUE(button->touchable());
}

TEST_F(FightUITest, ASkillShortOfPowerIsGreyUntilTheGaugeFills) {
    const auto hud = shownHud();
    hero->setIsCheckSkillIco(true);
    if (!hero->pl) hero->pl = make<PowerLogic>(hero);
    hero->pl->powerBL = 0.3;
    const auto button = hud->skillButtons()[3];
    // A power of 50 needs half the gauge. At 0.3 the button is grey and deaf to touches; at 0.5,
    // exactly the need, it is ready again.
    make<SkillIcoLogic>(button, hero, Value::record({{"id", "roar"}, {"power", 50}}));
    EXPECT_FALSE(button->touchable());
    EXPECT_TRUE(button->filter());
    hero->dispatchEventWith(BasicPerson::EVENT_POWER_PROGRESS, false, 0.5);
    EXPECT_TRUE(button->touchable());
    EXPECT_FALSE(button->filter());
}

TEST_F(FightUITest, ItemsCountPerFightAndCoolDownByFrames) {
    const auto role = RoleInfo::getInstance();
    // A fightNum of 0 gives the default limit of three, so 7 potions show X3. The elixir may be
    // used twice but one is owned, so it shows X1: the lower of limit and stock.
    role->prop = Value::record({{"potion", Value::record({{"id", "potion"}, {"fightNum", 0}})},
                                {"elixir", Value::record({{"id", "elixir"}, {"fightNum", 2}})}});
    role->setItem(Value::list({Value::record({{"itemId", "potion"}, {"num", 7}}),
                               Value::record({{"itemId", "elixir"}, {"num", 1}})}));
    const Value bag = Value::record({{"1", Value::record({{"itemId", "ghost"}})},
                                     {"2", Value::record({{"itemId", "potion"}})},
                                     {"3", Value::record({{"itemId", "elixir"}})}});
    Util::pluginObj.set("getFightObj", Function([bag](const Value&) { return bag; }));
    ParseMosterLogic::fightInfo = Value::record();
    const auto hud = shownHud();

    const auto buttons = hud->itemButtons();
    ASSERT_EQ(buttons.size(), 2u) << "the slot of an unknown item is skipped";
    // The ghost sat in the bag's first slot, so the potion in slot 2 moves up to the first button
    // and the third button is hidden.
    EXPECT_EQ(buttons[0]->name, "道具1_btn_弹动");
    EXPECT_EQ(textOf(buttons[0], "num_txt"), "X3") << "at most three a fight";
    EXPECT_EQ(textOf(buttons[1], "num_txt"), "X1");
    EXPECT_FALSE(hud->ui()->child("道具3_btn_弹动")->visible());
    // The icon stands in the middle of the button's picture, which is drawn about its centre.
    const Point icon = findChild(buttons[0], "dl")->getBounds(buttons[0]).center();
    const Point picture = findChild(buttons[0], "bg")->getBounds(buttons[0]).center();
    EXPECT_NEAR(icon.x, picture.x, 0.5);
    EXPECT_NEAR(icon.y, picture.y, 0.5);

    Input::touchBegin(middle(buttons[0]));
    Input::touchEnd(middle(buttons[0]));
    EXPECT_EQ(ParseMosterLogic::fightInfo["useItem"]["potion"]["num"], 1);
    const auto potion = hud->itemButtons()[0];
    EXPECT_EQ(textOf(potion, "num_txt"), "X2");
    advanceFrames(1);
    EXPECT_EQ(textOf(potion, "time_txt"), "2秒");
    EXPECT_TRUE(findChild(potion, "qs"));
    Input::touchBegin(middle(potion));
    Input::touchEnd(middle(potion));
    EXPECT_EQ(ParseMosterLogic::fightInfo["useItem"]["potion"]["num"], 1) << "cooling";
    // One frame has passed since the drink, so these 186 make 187 and the item still cools; the
    // next one ends it. That fits 16 ms a frame against 3000: 187 * 16 = 2992 and 188 * 16 = 3008.
    advanceFrames(186);
    EXPECT_TRUE(ZFightUI::cdTimeObj.has("potion"));
    advanceFrames(1);
    EXPECT_FALSE(ZFightUI::cdTimeObj.has("potion")) << "on the 188th frame";
    EXPECT_FALSE(findChild(potion, "qs"));
}

TEST_F(FightUITest, AButtonThatTakesAnotherItemShowsOnlyThatItemsPicture) {
    const auto role = RoleInfo::getInstance();
    // Both items name the same model, so it is the icon object, not its looks, that has to tell
    // them apart later.
    role->prop = Value::record({{"potion", Value::record({{"id", "potion"}, {"model", "药水"}})},
                                {"elixir", Value::record({{"id", "elixir"}, {"model", "药水"}})}});
    role->setItem(Value::list({Value::record({{"itemId", "potion"}, {"num", 7}}),
                               Value::record({{"itemId", "elixir"}, {"num", 1}})}));
    const Value bag = Value::record(
        {{"1", Value::record({{"itemId", "potion"}})}, {"2", Value::record({{"itemId", "elixir"}})}});
    Util::pluginObj.set("getFightObj", Function([bag](const Value&) { return bag; }));
    // The fight's three potions are drunk, so the first button shows the elixir.
    ParseMosterLogic::fightInfo = json::parse(R"({"useItem": {"potion": {"num": 3}}})");
    const auto hud = shownHud();
    const auto first = hud->ui()->child<ZClip>("道具1_btn_弹动");
    ASSERT_EQ(hud->itemButtons().size(), 1u);
    const auto elixirIcon = findChild(first, "dl");
    ASSERT_TRUE(elixirIcon);

    // The elixir drunk too, nothing is left to show; the fight then settled, the potions come back.
    ParseMosterLogic::fightInfo = json::parse(R"({"useItem": {"potion": {"num": 3}, "elixir": {"num": 1}}})");
    hud->flushItems();
    EXPECT_TRUE(hud->itemButtons().empty());
    role->setItem(Value::list({Value::record({{"itemId", "potion"}, {"num", 4}})}));
    ParseMosterLogic::fightInfo = Value::record();
    hud->flushItems();

    ASSERT_EQ(hud->itemButtons().size(), 1u);
    EXPECT_EQ(textOf(first, "num_txt"), "X3");
    int icons = 0;
    // The children named dl are counted one by one, because findChild hands back a single one and
    // would not reveal a leftover beside it.
    for (int i = 0; i < first->numChildren(); ++i) icons += first->getChildAt(i)->name == "dl" ? 1 : 0;
    EXPECT_EQ(icons, 1) << "the elixir's picture left under the potion's count";
    EXPECT_NE(findChild(first, "dl"), elixirIcon);
}

/// The same on the desktop window, where the HUD's buttons reach further left of the boss bars' row.
class DesktopFightUITest : public FightUITest {
public:
    // A wider shape than the base fixture's 1024 by 768: about 1.71 to 1 against 1.33 to 1.
    DesktopFightUITest() : FightUITest(1091, 639) {}
};

TEST_F(DesktopFightUITest, TheBossBarsEndShortOfTheButtonsBesideThem) {
    Util::setCurrUIType("5");
    const auto hud = shownHud();
    // A skill in the first slot, the leftmost of the buttons.
    make<SkillIcoLogic>(hud->skillButtons()[0], hero, Value::record({{"id", "skill0"}, {"cd", 5000}}));
    const auto stack = ZBossUI::getInstance();
    stack->show(Value(fighter("小鬼", 600, "1")));
    ASSERT_TRUE(advanceUntil([&] { return stack->bars().size() == 1; }));
    advance(1200);
    const double half = stack->bars()[0]->naturalWidth() / 2;
    EXPECT_EQ(stack->bars()[0]->width(), half) << "one bar clears them as it is";

    stack->show(Value(fighter("石卫", 700, "1")));
    ASSERT_TRUE(advanceUntil([&] { return stack->bars().size() == 2; }));
    advance(1200);
    const auto bars = stack->bars();
    // The newer bar stands on the left, so bars[0], the first shown, is the one that could run
    // into the buttons.
    const Rect last = bars[0]->getBounds(nullptr);
    // The left edge of the HUD's buttons within the rows that the bar covers. A result below
    // stageW shows that some do stand there; otherwise the check on the bar's right edge would
    // prove little.
    const double buttons = hud->buttonsLeftAcross(last.top(), last.bottom());
    EXPECT_LT(buttons, Util::stageW) << "the skill buttons stand beside the bars";
    EXPECT_LT(last.right(), buttons) << "the rightmost bar, of the boss shown first";
    const double w = bars[0]->width();
    EXPECT_LT(w, std::min(half, Util::stageW / 4)) << "narrower than the two would share";
    EXPECT_GE(w, bars[0]->soundWidth());
    // The gaps are worked out from the narrowed width. With a stage of 1091 and w at 200, gap is
    // 691 / 3 = 230.33 and the step between the bars is floor(230 / 2) = 115.
    const double gap = (Util::stageW - 2 * w) / 3;
    EXPECT_NEAR(bars[1]->x(), gap - 150 * Util::powerScale, 1e-6) << "spaced as ever";
    EXPECT_NEAR(bars[0]->x(), bars[1]->x() + w + std::floor(std::trunc(gap) / 2), 1e-6);
}

TEST_F(FightUITest, TheHudOverTheFight) {
    // A boss, a hurt imp, four skills in their slots, a potion and the stick: all that a fight shows.
    const auto imp = fighter("小鬼", 600, "1");
    const auto guard = fighter("石卫", 820, "1");
    guard->name = "石卫统领";
    guard->setFightData(Value::record({{"sslv", "虎之魂"}}));
    // The type is set before the boss is shown, since a show without one has to wait.
    Util::setCurrUIType("5");
    ZBossUI::getInstance()->show(Value(guard));
    Value pad;
    ZAssetManager::load("RoundControl", "other", [&](const Value& lib) { pad = lib; });
    ASSERT_TRUE(advanceUntil([&] { return !pad.isUndefined(); }));
    // The fixture started the control without a library; this gives it the stick to draw.
    hero->zc->updateContralView(pad);

    const auto role = RoleInfo::getInstance();
    role->prop = Value::record(
        {{"potion", Value::record({{"id", "potion"}, {"model", "药水"}, {"color", "#e0584f"}})}});
    role->setItem(Value::list({Value::record({{"itemId", "potion"}, {"num", 5}})}));
    const Value bag = Value::record({{"1", Value::record({{"itemId", "potion"}})}});
    Util::pluginObj.set("getFightObj", Function([bag](const Value&) { return bag; }));
    ParseMosterLogic::fightInfo = Value::record();

    ZFightUI::isStartTime = true;
    ZFightUI::fightTime = 83;
    const auto hud = shownHud();
    const auto& buttons = hud->skillButtons();
    const double now = ZSetTimeout::localNow();
    for (int i = 0; i < 4; ++i) {
        const Value skill = Value::record({{"id", fmt::format("skill{}", i)}, {"cd", 5000}});
        // One skill of the four is caught cooling, with 3000 of its 5000 ms left now and about
        // 1700 when the picture is taken.
        if (i == 0) skill.set("startTime", now - 2000);
        make<SkillIcoLogic>(buttons[static_cast<size_t>(i)], hero, skill);
    }
    hero->attackHitNum = 12;
    hero->dispatchEventWith(ZGameSprite::EVENT_ATTACK);
    imp->hp = imp->maxHP * 0.4;
    imp->dispatchEventWith(ZGameSprite::EVENT_MODIFY_HP, false, -10);
    guard->hp = guard->maxHP * 0.7;
    guard->dispatchEventWith(ZGameSprite::EVENT_MODIFY_HP, false, -10);
    advance(1300);
    const auto shot = screenshot();
    savePng(shot, "fight-hud");
    // A rough check that the HUD was drawn at all: more than 500 pixels within 30 of the button's
    // colour. The saved picture is not compared with another.
    EXPECT_GT(countPixels(shot, 0xFFc8403a, 30), 500) << "the attack button's red";
}

}  // namespace
}  // namespace quorin::test
