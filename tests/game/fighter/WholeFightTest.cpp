#include <gmock/gmock.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "../../logic/stage/FightStageTest.h"
#include "ai/ModelAI.h"
#include "game/ai/ZAI.h"
#include "game/input/ZContral.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/ui/ZFightUI2.h"
#include "game/world/ZBackground.h"
#include "main/ZHitNumLogic.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

/// What the player's hands do: walk, change lane, strike. One way presses keys, the other touches the pad
/// and the HUD's buttons.
struct Hands {
    std::function<void(int towards, double ms)> walk;
    std::function<void()> changeLane;
    std::function<void()> strike;
};

/// What a played fight showed along the way.
struct Seen {
    std::set<int> lanes;
    bool wasBehindTheMiddleLayer = false;
    std::set<std::string> cameraLabels;
    double closestZoom = kNaN;
    double widestZoom = kNaN;
    bool wereFoesInViewWhileLocked = true;
    std::vector<int> levels;
    double hudMoney = 0;
};

/// A war of the sample played by the player's own input against its table-driven monsters, with the
/// combat numbers of the game and its fight HUD.
class WholeFightTest : public FightStageTest {
public:
    WholeFightTest() {
        allowErrors("不存在的标签:重拳");
        ZFightUI::ZFightUIClass = "com.velkor.quorin.ui.ZFightUI2";
        numbers->init(nullptr, Util::pluginObj);
        // The HUD's coin tip goes through the function table; it is counted on its way.
        const Value tip = Util::pluginObj.opt("addMoneyTip");
        Util::pluginObj.set("addMoneyTip", Function([this, tip](double num) {
                                seen.hudMoney += num;
                                if (tip.isFunction()) tip(num);
                            }));
        role->addEventListener(RoleInfo::EVENT_LEVELUP, [this](const Event& event) {
            seen.levels.push_back(toInt(event.data.toNumber()));
        });
    }

    /// Enters the war with the hero under the player's control and the HUD over it.
    void start(std::string_view warID, std::string_view scene, const Value& pad = {}) {
        enter(war(warID), scene);
        hero->setFightData(json::parse(kHeroNumbers));
        // As the stage builder has the camera follow the player's hero.
        hero->follow(0.2, 0, true);
        hero->contralStart(pad);
        hud = ZFightUI::getInstance().as<ZFightUI2>();
        ASSERT_TRUE(hud);
        hud->show(hero);
        ASSERT_TRUE(advanceUntil([&] { return hud->ui() != nullptr; }));
        advance(1600);
    }

    static void key(int code, bool isDown) {
        if (isDown) {
            Input::keyDown(code);
        } else {
            Input::keyUp(code);
        }
        advance(20);
    }

    static void tapAt(Point p) {
        Input::touchBegin(p);
        advance(40);
        Input::touchEnd(p);
        advance(20);
    }

    static Point middle(const Ref<DisplayObject>& d) { return d->getBounds(nullptr).center(); }

    Hands keyboard() {
        return {.walk =
                    [](int towards, double ms) {
                        const int code = towards > 0 ? 'D' : 'A';
                        key(code, true);
                        advance(ms);
                        key(code, false);
                    },
                .changeLane =
                    [] {
                        key('M', true);
                        key('M', false);
                    },
                .strike =
                    [] {
                        key('J', true);
                        key('J', false);
                    }};
    }

    /// The stick of the round pad, and the HUD's lane and attack buttons.
    Hands touches() {
        return {.walk =
                    [this](int towards, double ms) {
                        const auto pad = hero->zc->contralView().as<RoundControl>();
                        const Point centre = pad->localToGlobal(pad->restPoint());
                        const double radius =
                            pad->localToGlobal({pad->restPoint().x + pad->radius(), pad->restPoint().y}).x -
                            centre.x;
                        const Point push{centre.x + towards * radius * 0.9, centre.y};
                        Input::touchBegin(push);
                        advance(ms);
                        Input::touchEnd(push);
                        advance(20);
                    },
                .changeLane = [this] { tapAt(middle(hud->ui()->child("跳_btn_弹动"))); },
                .strike = [this] { tapAt(middle(hud->ui()->child("攻击_btn_弹动"))); }};
    }

    Ref<BasicPerson> nearestFoe() const {
        Ref<BasicPerson> nearest;
        for (const auto& foe : foes()) {
            if (!nearest || std::abs(foe->x() - hero->x()) < std::abs(nearest->x() - hero->x()))
                nearest = foe;
        }
        return nearest;
    }

    /// Plays until `done`: walks on while the way is clear, else goes for the nearest foe, takes its lane
    /// and strikes. False if it took too long.
    bool play(const Hands& hands, const std::function<bool()>& done, int steps = 1500) {
        for (int step = 0; step < steps; ++step) {
            if (done()) return true;
            look();
            const auto foe = nearestFoe();
            if (!foe) {
                hands.walk(1, 300);
                continue;
            }
            const double gap = foe->x() - hero->x();
            if (foe->line() != hero->line() && std::abs(gap) < 400) {
                hands.changeLane();
                advance(400);
            } else if (std::abs(gap) > kReach) {
                hands.walk(gap > 0 ? 1 : -1, 150);
            } else {
                // A step towards the foe first, so that the hero faces it.
                hands.walk(gap > 0 ? 1 : -1, 17);
                hands.strike();
                advance(120);
            }
        }
        return done();
    }

    void look() {
        seen.lanes.insert(hero->line());
        if (hero->line() == 2 && world->mBgSp && hero->parent() == world->mBgSp->parent())
            seen.wasBehindTheMiddleLayer |=
                hero->parent()->getChildIndex(hero) < hero->parent()->getChildIndex(world->mBgSp);
        if (world->mBgSp && hero->line() == 2 && hero->parent() != world->mBgSp->parent()) {
            const auto layer = hero->parent();
            seen.wasBehindTheMiddleLayer |=
                layer->parent() == world->mBgSp->parent() &&
                layer->parent()->getChildIndex(layer) < layer->parent()->getChildIndex(world->mBgSp);
        }
        const Value label = world->currCameraLabel();
        if (!label.isText()) return;
        seen.cameraLabels.insert(label.str());
        const double zoom = world->getCameraScale();
        seen.closestZoom = std::isnan(seen.closestZoom) ? zoom : std::max(seen.closestZoom, zoom);
        seen.widestZoom = std::isnan(seen.widestZoom) ? zoom : std::min(seen.widestZoom, zoom);
        for (const auto& foe : foes()) {
            if (foe->getCurrLabel() != "走" && !world->isCameraIn(foe))
                seen.wereFoesInViewWhileLocked = false;
        }
    }

    /// The opening and the bridge of the forest road, played by `hands`: the foes are met in both lanes, the
    /// camera locks on the bridge and zooms out to keep the fighters, and the pay of the fallen sums up.
    void playTheForestRoad(const Hands& hands, std::string_view shot) {
        std::vector<std::string> cleared;
        fight->addEventListener(ParseMosterLogic::EVENT_CLEAR_CAMERA,
                                [&](const Event& event) { cleared.push_back(event.data.str()); });
        ASSERT_TRUE(play(hands, [&] { return !cleared.empty(); }));
        EXPECT_THAT(cleared, testing::ElementsAre("2"));
        // The last coins and orbs fly to the hero.
        advance(3000);
        savePng(screenshot(), shot);

        EXPECT_EQ(seen.lanes, (std::set<int>{1, 2})) << "foes in the back lane are met there";
        EXPECT_TRUE(seen.wasBehindTheMiddleLayer) << "the back lane lies behind the dead trees";
        EXPECT_EQ(seen.cameraLabels, (std::set<std::string>{"2"}));
        EXPECT_LT(seen.widestZoom, seen.closestZoom) << "the locked camera zoomed to keep the fighters";
        // What the HUD showed, what the fight recorded and what the hero got are the same.
        const Value gains = ParseMosterLogic::fightInfo.opt("getObj");
        // The imps of the opening and the wolves of the bridge.
        EXPECT_EQ(seen.hudMoney, 8);
        EXPECT_EQ(role->getTotalExp(), 16);
        EXPECT_EQ(gains.opt("coin").toNumber(), seen.hudMoney);
        EXPECT_EQ(gains.opt("exp").toNumber(), role->getTotalExp());
        EXPECT_EQ(role->level(), 2);
        EXPECT_THAT(seen.levels, testing::Contains(2)) << "the first level-up played";
    }

    static constexpr const char* kHeroNumbers =
        R"({"lv": 5, "maxAtk": 40, "minAtk": 30, "maxHP": 50000, "hp": 50000, "def": 10, "group": "-1"})";
    static constexpr double kReach = 110;

    const Ref<ZHitNumLogic> numbers = make<ZHitNumLogic>();
    Ref<ZFightUI2> hud;
    Seen seen;
};

TEST_F(WholeFightTest, TheForestRoadPlayedByKeyboard) {
    start("灰谷林", "灰谷战场");
    playTheForestRoad(keyboard(), "whole-fight-keys-bridge");
}

TEST_F(WholeFightTest, TheForestRoadPlayedOnThePad) {
    Value pad;
    ZAssetManager::load("RoundControl", "other", [&](const Value& loaded) { pad = loaded; });
    ASSERT_TRUE(advanceUntil([&] { return !pad.isUndefined(); }));
    start("灰谷林", "灰谷战场", pad);
    ASSERT_TRUE(hero->zc->contralView().as<RoundControl>());
    playTheForestRoad(touches(), "whole-fight-pad-bridge");
}

/// The lamp king's fight in the cave, against its table as installed or with one row changed.
class LampKingTest : public WholeFightTest {
public:
    static constexpr std::string_view kTable = "/res/demovmserver/dengyanAI.jobj";

    /// Rewrites the installed table's row `key` with those fields.
    static void editRow(std::string_view key, const Value& fields) {
        std::ifstream file(Util::applicationDirectoryPath + std::string(kTable));
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Value table = json::parse(text);
        const Value row = table["Sheet1"][Key(std::string(key))][0];
        for (const auto& [name, value] : fields.entries()) row.set(name, value);
        writeAppFile(kTable, json::stringify(table));
    }

    /// The lamp king joins the forest's opening beside the hero, as a wave brings it; the strikes it begins
    /// in `ms`, while the hero keeps close.
    int strikesOfTheKing(double ms) {
        start("灰谷林", "灰谷战场");
        const Value data = role->getMosterData("m_lampking").shallowCopy();
        data.set("hp", 600000);
        const auto boss = Util::newPerson(library("keeper", "person")).as<BasicPerson>();
        boss->setFightData(data);
        boss->setGroup("2");
        boss->setX(hero->x() + 300);
        world->addPerson(boss, 1);
        EXPECT_TRUE(advanceUntil([&] { return boss->getAi() && boss->getAi()->modelAI(); }, 3000));
        if (!boss) return -1;
        int strikes = 0;
        std::string last = boss->getCurrLabel();
        const double end = ZSetTimeout::localNow() + ms;
        while (ZSetTimeout::localNow() < end && !boss->isDie) {
            const double gap = boss->x() - hero->x();
            if (std::abs(gap) > kReach) keyboard().walk(gap > 0 ? 1 : -1, 100);
            advance(50);
            const std::string now = boss->getCurrLabel();
            if (now == "攻击" && last != now) ++strikes;
            last = now;
        }
        EXPECT_EQ(ZBossUI::getInstance()->bars().size(), 1u) << "its bar shows";
        savePng(screenshot(), "lamp-king");
        return strikes;
    }
};

TEST_F(LampKingTest, StrikesByItsTable) {
    EXPECT_GT(strikesOfTheKing(12000), 0);
}

TEST_F(LampKingTest, AChangedRowOfItsTableAloneMakesItTauntInsteadOfStriking) {
    editRow("距离敌人:220;主动攻击", Value::record({{"action", "说话:过来啊!"}}));
    EXPECT_EQ(strikesOfTheKing(12000), 0);
}

}  // namespace
}  // namespace quorin::test
