/*
 * Checks what the player reads about health, super armour and coins: the layered bar of HpLayers,
 * the hero's panel with his partners' panels beside it, and the status bars of UISelfLogic. Most
 * panel tests follow one path: set Util::uiType, build a world, add fighters, name the hero with
 * role->setUser, show the panel, then let time pass before reading it. The uiType comes first
 * because the panel behaves differently in a fight ("4") and in town ("1"). World, panel and
 * plugin functions are reached through shared statics, so a test that shows the panel several
 * times disposes it in between.
 */
#include "KivTest.h"

#include <algorithm>

#include "game/fighter/BasicPerson.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZFightUI.h"
#include "game/world/FloorSprite.h"
#include "game/world/ZWorld.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UISelfLogic.h"
#include "kiv/component/HpLayers.h"
#include "kiv/component/UISoulInfo.h"
#include "movie/display/ZImage.h"
#include "platform/gpu/Texture.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

class HeroPanelTest : public KivTest {
public:
    /// A bar of 100 units and its counter, drawn at once by a first value.
    struct Bar {
        // Holds the image and the counter, so two children mean that no lower layer is drawn; a
        // lower layer comes in at index 0.
        Ref<Sprite> group = make<Sprite>();
        Ref<ZImage> image;
        Ref<ZTextField> counter;
        Ref<HpLayers> layers = make<HpLayers>();
    };
    Bar bar(HpLayers::Fill fill = HpLayers::Fill::Width) {
        Bar made;
        // At 100 units wide, the image's width reads directly as the percentage of the top layer
        // that is filled.
        made.image = made.group->addNew<ZImage>(Texture::fromColor(100, 10));
        made.counter = made.group->addNew<ZTextField>("", 20);
        made.layers->bind(made.image, made.counter, fill, false);
        return made;
    }

    // Becomes ZWorld::instance, the world the rest of the game looks up. It needs its mosterSp
    // before addFighter can put anyone in it.
    Ref<ZWorld> makeWorld() {
        const auto world = ZWorld::instance = root->addNew<ZWorld>();
        world->mosterSp = world->addNew<FloorSprite>();
        return world;
    }
    // An empty soulId stands for the hero. The maximum is fixed at 100, so hp is also a
    // percentage, and 150 means one full layer and a half. The fighter has to be both in the drawn
    // layer and in persons. The helper sends no EVENT_ADD_PERSON, so a test that adds someone
    // under an open panel sends it itself.
    Ref<BasicPerson> addFighter(const Ref<ZWorld>& world, std::string_view soulId, double hp = 100) {
        const auto fighter = Util::newPerson(actorLibrary()).as<BasicPerson>();
        fighter->soulId = soulId;
        fighter->hp = hp;
        fighter->maxHP = 100;
        world->mosterSp->addChild(fighter);
        world->persons.push_back(fighter);
        fighter->setWorld(world);
        return fighter;
    }
    // The world of a fight stage, with the game's plugin running, as the fight HUD sees it.
    Ref<ZWorld> makeFightWorld() {
        Util::uiType = "4";
        startPlugin();
        return makeWorld();
    }
    // Lets the fight's record, as the plugin reports it, be this object.
    static void reportFightRecord(const Value& record) {
        Util::pluginObj.set("getFightInfo", Function([record] { return record; }));
    }
};

TEST_F(HeroPanelTest, HealthAboveTheMaximumStacksInLayers) {
    // What one health should look like. An empty counter means that it is hidden, and no `under`
    // means that nothing is drawn below the bar.
    struct Case {
        double hp;
        uint32_t top;
        double fill;
        std::string counter;
        std::optional<uint32_t> under;
    };
    // With a maximum of 100, a health of 250 fills two layers and half of a third: width 50,
    // counter 3, and the second layer's colour beneath. Exactly 100 is still one full layer and
    // not an empty second one, while 101 starts the second with 1 unit. A health below zero looks
    // like zero.
    for (const Case& c : {Case{0, 0xFF0000, 0, "", std::nullopt}, Case{100, 0xFF0000, 100, "", std::nullopt},
                          Case{101, 0x9AF083, 1, "X2", 0xFF0000}, Case{250, 0x6CD3D3, 50, "X3", 0x9AF083},
                          Case{-20, 0xFF0000, 0, "", std::nullopt}}) {
        // Each case takes a fresh bar, because only the first value is drawn without an ease.
        const Bar b = bar();
        b.layers->change(c.hp, 100);
        SCOPED_TRACE(c.hp);
        EXPECT_EQ(b.image->color(), c.top);
        // A hidden bar counts as width 0, so at no health it may either hide or shrink to nothing.
        EXPECT_EQ(b.image->visible() ? b.image->width() : 0, c.fill);
        EXPECT_EQ(b.counter->visible() ? "X" + b.counter->text() : "", c.counter);
        const auto under = b.group->numChildren() > 2 ? b.group->getChildAt(0).as<ZImage>() : nullptr;
        EXPECT_EQ(under ? std::optional(under->color()) : std::nullopt, c.under);
        if (under) EXPECT_EQ(under->width(), 100);
    }
}

TEST_F(HeroPanelTest, AChangeDuringTheEaseGoesOnFromWhatIsShown) {
    const Bar b = bar();
    b.layers->change(100, 100);
    // The second value eases, so 300 ms later the bar stands somewhere between 100 and 20.
    b.layers->change(20, 100);
    advance(300);
    const double shown = b.image->width();
    EXPECT_LT(shown, 100);
    EXPECT_GT(shown, 20);
    b.layers->change(80, 100);
    // One frame after the new target the width may be off by 3 units at most: the new ease has to
    // start from what is on the screen, not from the value the old one was heading for.
    advance(16);
    EXPECT_NEAR(b.image->width(), shown, 3);
    advance(1000);
    EXPECT_EQ(b.image->width(), 80);
}

// A level-up raises the maximum under a health that stays above it: the layers follow the new maximum.
TEST_F(HeroPanelTest, ANewMaximumUnderTheSameHealthRedrawsTheLayers) {
    const Bar b = bar();
    b.layers->change(150, 100);
    ASSERT_EQ(b.image->width(), 50);
    // Health is the same, only the maximum moves: 150 is one layer of 125 and 25 more, and 25 of
    // 125 is a fifth, hence width 20. At a maximum of 150 there is exactly one full layer and no
    // counter. One frame has to be enough each time, so no ease is allowed here.
    b.layers->change(150, 125);
    advance(16);
    EXPECT_EQ(b.image->width(), 20);
    EXPECT_EQ("X" + b.counter->text(), "X2");
    b.layers->change(150, 150);
    advance(16);
    EXPECT_EQ(b.image->width(), 100);
    EXPECT_FALSE(b.counter->visible());
}

TEST_F(HeroPanelTest, TheLayerBelowStaysUnderTheBarThroughAnEase) {
    const Bar b = bar();
    b.layers->change(150, 100);
    b.layers->change(170, 100);
    // 70 frames of 16 ms make 1120 ms, enough to watch the ease through to its end. Looking at
    // every frame catches a layer that is missing or covers the bar for a moment only.
    for (int frame = 0; frame < 70; ++frame) {
        advance(16);
        const auto under = b.group->getChildAt(0).as<ZImage>();
        ASSERT_TRUE(under && under != b.image) << "frame " << frame;
        // Index 1 means exactly one layer lies beneath the bar, so layers do not pile up as the
        // ease goes on either.
        ASSERT_EQ(b.group->getChildIndex(b.image), 1) << "frame " << frame;
    }
}

TEST_F(HeroPanelTest, ThePanelStandsInTheCornerAndItsPartnersJoinOnTheRight) {
    Util::uiType = "1";
    const auto world = makeWorld();
    const auto hero = addFighter(world, "");
    role->setUser(hero);
    const auto wolf = addFighter(world, "b_wolf", 60);
    UIRoleInfo::getInstance()->show();
    advance(1200);

    const auto crow = addFighter(world, "b_crow");
    // The panel is already open, so the newcomer has to be announced to it.
    world->dispatchEventWith(ZWorld::EVENT_ADD_PERSON, false, Value(crow));
    advance(1200);
    keep("hero-panel");
    // Collected anew at each call, since partners' panels come and go while the test runs.
    const auto panels = [&] {
        std::vector<Ref<UISoulInfo>> found;
        for (const auto& child : shown("ui").as<Sprite>()->children())
            if (const auto panel = child.as<UISoulInfo>()) found.push_back(panel);
        return found;
    };
    ASSERT_EQ(panels().size(), 2);
    // The panels are told apart by their fighter, so the order of the children does not matter;
    // the count checked above makes both indexes valid.
    const auto wolfPanel = panels()[0]->bp == wolf ? panels()[0] : panels()[1];
    const auto crowPanel = panels()[0]->bp == crow ? panels()[0] : panels()[1];
    EXPECT_LT(wolfPanel->x(), crowPanel->x());
    EXPECT_GE(boxOf("hp").left(), boxOf("head").right());

    // The wolf's place is noted before he goes, because the crow's panel has to slide into that
    // same place.
    const double first = wolfPanel->x();
    wolf->dispose();
    advance(1200);
    EXPECT_NEAR(crowPanel->x(), first, 1);
    EXPECT_TRUE(wolfPanel->isDisposed());
}

// The lamp keeper moves in the lantern ghost's frames, worn as his skin; the panel is his own face.
TEST_F(HeroPanelTest, APartnerWearingAnothersFramesShowsItsOwnHead) {
    Util::uiType = "1";
    const auto world = makeWorld();
    role->setUser(addFighter(world, ""));
    // Built by hand instead of with addFighter, which takes its figure from actorLibrary(); this
    // test needs the keeper's own library, with the skin it brings.
    const Value keeperLibrary = loadSampleLibrary("keeper", "person");
    ASSERT_TRUE(keeperLibrary.isPresent());
    const auto keeper = Util::newPerson(keeperLibrary).as<BasicPerson>();
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(keeper->defSkinObj.isPresent()) << "the sample's lamp keeper is a skin";
    keeper->soulId = "b_2";
    keeper->maxHP = keeper->hp = 100;
    world->mosterSp->addChild(keeper);
    world->persons.push_back(keeper);
    keeper->setWorld(world);
    UIRoleInfo::getInstance()->show();
    advance(1500);

    Ref<UISoulInfo> panel;
    for (const auto& child : shown("ui").as<Sprite>()->children())
        if (const auto found = child.as<UISoulInfo>()) panel = found;
    ASSERT_TRUE(panel);
    Ref<DisplayLoading> head;
    for (const auto& child : panel->children())
        if (const auto found = child.as<DisplayLoading>()) head = found;
    ASSERT_TRUE(head);
    // The head's picture arrives on a later turn and sd is null until then. The library's fileName
    // then tells whose face was loaded.
    ASSERT_TRUE(advanceUntil([&] { return head->sd != nullptr; }, 3000));
    EXPECT_EQ(head->sd.as<ZClip>()->libObj()["fileName"].str(), "touxiang_keeper");
}

TEST_F(HeroPanelTest, TheSuperArmourGaugeReadsAlikeInTownAndOnTheMap) {
    // Shows the panel once with the given super armour and returns the gauge's width. Without a
    // world the plugin's figures are the only source; with one, the hero himself carries the same
    // value. The panel is disposed at the end so that the next call measures a new one.
    const auto gaugeOn = [&](double armour, bool hasWorld) {
        Util::pluginObj.set("formatFightData", Function([armour](const Value&) {
                                return Value::record({{"hp", 100}, {"maxHP", 100}, {"armor", armour}});
                            }));
        if (hasWorld) {
            role->setUser(addFighter(makeWorld(), ""));
            role->user()->setBatiNum(armour);
        }
        UIRoleInfo::getInstance()->show();
        advance(1200);
        const double width = shown("hujia")->width();
        UIRoleInfo::instance->dispose();
        return width;
    };
    Util::uiType = "3";
    const double full = gaugeOn(30, false);
    EXPECT_GT(full, 0) << "a hero with super armour has it whole between fights";
    EXPECT_EQ(gaugeOn(0, false), 0) << "on the map a hero without super armour shows none";
    Util::uiType = "1";
    EXPECT_EQ(gaugeOn(0, true), 0) << "nor in town";
}

TEST_F(HeroPanelTest, InTownAPartnerKeepsTheHealthItWasHitDownTo) {
    role->soulObj = json::parse(R"({"soulArr": [{"id": "b_wolf", "isShow": true, "hp": 100}]})");
    const auto world = makeWorld();
    role->setUser(addFighter(world, ""));
    const auto wolf = addFighter(world, "b_wolf");
    // The fight goes first: there a hit leaves the record at 100, while in town the same hit
    // writes 30 into it, and the other order would spoil the value the fight is checked against.
    for (const auto& [uiType, kept] : {std::pair{"4", 100}, {"1", 30}}) {
        Util::uiType = uiType;
        UIRoleInfo::getInstance()->show();
        advance(1200);
        wolf->hp = 30;
        wolf->dispatchEventWith(ZGameSprite::EVENT_MODIFY_HP);
        EXPECT_EQ(role->getSoul("b_wolf")["hp"], kept) << uiType;
        UIRoleInfo::instance->dispose();
        // Healed again, so that the next round starts from full health and its hit is a real
        // change.
        wolf->hp = 100;
    }
    // A partner's panel made in town writes the health that it first shows too.
    wolf->hp = 60;
    // No hit is reported this time: the record goes from 30 to 60 just because the panel opens.
    UIRoleInfo::getInstance()->show();
    advance(1200);
    EXPECT_EQ(role->getSoul("b_wolf")["hp"], 60);
}

TEST_F(HeroPanelTest, InAFightThePanelSitsClearOfTheFightHud) {
    Util::uiType = "4";
    startPlugin();
    const auto world = makeWorld();
    const auto hero = addFighter(world, "", 150);
    role->setUser(hero);
    // A partner's panel joins on the right of the hero's.
    addFighter(world, "b_wolf", 60);
    // The fight HUD brings the hero's panel with it, which is why the test never shows UIRoleInfo
    // itself.
    ZFightUI::getInstance()->show(hero);
    advance(2000);
    keep("fight-huds");
    ASSERT_NE(UIRoleInfo::instance, nullptr);
    ASSERT_TRUE(std::ranges::any_of(shown("ui").as<Sprite>()->children(), [](const auto& child) {
        return child.template as<UISoulInfo>() != nullptr;
    }));
    // The bounds take in the partner's panel as well, so the whole row has to stay clear of the
    // clock, the pause button and the hit counter.
    const Rect panel = shown("ui")->getBounds(nullptr);
    for (const std::string_view name : {"时间_txt", "暂停_btn_弹动", "hits"}) {
        EXPECT_FALSE(panel.intersects(boxOf(name))) << name;
    }
    EXPECT_TRUE(shown("钱")->visible());
    // The hero's 150 of 100 reaches into a second layer.
    EXPECT_EQ(findChild<ZTextField>(shown("ui"), "num_txt")->text(), "2");
}

TEST_F(HeroPanelTest, AHeroWhomAPitTookShowsNoHealthLeft) {
    Util::uiType = "4";
    const auto world = makeWorld();
    const auto hero = addFighter(world, "", 45);
    role->setUser(hero);
    UIRoleInfo::getInstance()->show();
    advance(1200);
    // The bar is cut by a mask, so the share of health shown is the mask's width over the bar's
    // own, 0.45 for 45 of 100.
    const auto fill = [&] { return shown("hp")->mask()->width() / shown("hp")->width(); };
    EXPECT_NEAR(fill(), 0.45, 0.01);

    // The pit takes him with his health as it was, and the revive is offered over the panel.
    hero->dispatchEventWith(ZGameSprite::EVENT_FALL_DIE);
    // His hp is still 45 through all of this, so a panel that went by the number alone would keep
    // showing 0.45.
    hero->dispatchEventWith(ZGameSprite::EVENT_DIE);
    hero->dispose();
    advance(1200);
    EXPECT_EQ(fill(), 0);
    role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
    advance(1200);
    EXPECT_EQ(fill(), 0) << "a change of the role's data draws his health again";
}

TEST_F(HeroPanelTest, CoinsCountOnlyWhileTheFightRuns) {
    Util::uiType = "4";
    UIRoleInfo::getInstance()->show();
    advance(1200);
    const auto coins = shown("钱").as<Sprite>();
    ASSERT_TRUE(coins->visible());
    Util::callPlugin("addMoneyTip", 12);
    advance(1000);
    EXPECT_EQ(findChild<ZTextField>(coins, "num_txt")->text(), "12");
    // From here the fight no longer runs: the 5 coins are not added to the 12, and the counter
    // reads 0.
    Util::setFightType(1);
    Util::callPlugin("addMoneyTip", 5);
    advance(1000);
    EXPECT_EQ(findChild<ZTextField>(coins, "num_txt")->text(), "0");
}

TEST_F(HeroPanelTest, ARefreshCountsNoCoinTwiceThatIsStillOnItsWay) {
    const auto world = makeFightWorld();
    const auto hero = addFighter(world, "");
    role->setUser(hero);
    ZFightUI::getInstance()->show(hero);
    advance(1200);
    const auto figure = [] {
        return findChild<ZTextField>(Util::findDisplayByName(UIRoleInfo::instance, "钱"), "num_txt")->text();
    };
    // The fight has counted 30 coins: 20 have landed, 10 of a fresh kill are still bouncing.
    reportFightRecord(json::parse(R"({"getObj": {"coin": 30}})"));
    Util::callPlugin("addMoneyTip", 20);
    const auto foe = addFighter(world, "b_wolf");
    ShowMoneyLogic::show(foe, 10, foe);
    // Coins have to be in the air at the refresh, or the checks below would prove nothing.
    ASSERT_GT(ShowMoneyLogic::instance->coinCount(), 0);

    // A hold lifted, as after a story, shows the fight HUD again, and the panel with it.
    ZFightUI::instance->show(hero);
    // Short enough that the new coins have not landed. The record's 30 less the 10 on their way
    // gives 20; showing 30 already would lead to 40 once they land.
    advance(50);
    EXPECT_EQ(figure(), "20");
    ASSERT_TRUE(advanceUntil([] { return ShowMoneyLogic::instance->coinCount() == 0; }, 10'000));
    advance(1000);
    EXPECT_EQ(figure(), "30");
    // With nothing left in the air, another refresh takes the record's 30 as it stands.
    ZFightUI::instance->show(hero);
    advance(1000);
    EXPECT_EQ(figure(), "30") << "the figure never falls while the fight runs";
}

TEST_F(HeroPanelTest, TheGatheredCoinsStandAtOnceAndOnlyAPickUpRolls) {
    const auto hero = addFighter(makeFightWorld(), "");
    role->setUser(hero);
    const Value record = json::parse(R"({"getObj": {"coin": 28}})");
    reportFightRecord(record);
    ZFightUI::getInstance()->show(hero);
    advance(1200);
    const auto field = findChild<ZTextField>(Util::findDisplayByName(UIRoleInfo::instance, "钱"), "num_txt");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "28");
    int steps = 0;
    // Counts how often the figure is redrawn, which tells a jump from a roll: both end on the same
    // text.
    field->addEventListener(ZTextField::EVENT_UPDATE_NUM, [&steps] { ++steps; });

    // Changes the very record that the plugin's function hands out, so the next refresh reads 40.
    record["getObj"].set("coin", 40);
    ZFightUI::instance->show(hero);
    advance(1000);
    EXPECT_EQ(field->text(), "40");
    EXPECT_EQ(steps, 1) << "a figure that counts up from the one before shows smaller ones on its way";
    Util::callPlugin("addMoneyTip", 10);
    advance(1000);
    EXPECT_EQ(field->text(), "50");
    // One step came from the refresh, so the pick-up from 40 to 50 has to take at least two more.
    EXPECT_GT(steps, 2);
}

TEST_F(HeroPanelTest, StatusBarsShareTheWidthNewestLeftmost) {
    const auto world = makeWorld();
    std::vector<Ref<BasicPerson>> fighters;
    std::vector<std::string> told;
    for (int i = 0; i < 4; ++i) {
        fighters.push_back(addFighter(world, "b_" + std::to_string(i)));
        // The list holds what the callback gets after the bar itself, so the third fighter's call
        // notes "2:20".
        UISelfLogic::getInstance()->show(fighters.back(), Function([&told, i](const Ref<UISoulInfo>&, int n) {
                                             told.push_back(fmt::format("{}:{}", i, n));
                                         }),
                                         Value::list({i * 10}));
    }
    // Asking again for a fighter who has a bar adds no fifth one and does not make him the newest:
    // the last fighter's bar stays leftmost.
    UISelfLogic::getInstance()->show(fighters[0]);
    advance(1500);
    keep("status-bars");
    EXPECT_EQ(told.size(), 4);
    std::vector<Ref<UISoulInfo>> bars;
    for (const auto& child : root->children())
        if (const auto bar = child.as<UISoulInfo>()) bars.push_back(bar);
    ASSERT_EQ(bars.size(), 4);
    // Sorted by place on the screen, so that the first is the leftmost whatever the order of the
    // children.
    std::ranges::sort(bars, {}, [](const auto& bar) { return bar->x(); });
    EXPECT_EQ(bars[0]->bp, fighters[3]);
    for (const auto& each : bars) EXPECT_EQ(each->width(), bars[0]->width());
    EXPECT_LT(bars[3]->x() + bars[3]->width(), 1280);
}

}  // namespace
}  // namespace quorin::test
