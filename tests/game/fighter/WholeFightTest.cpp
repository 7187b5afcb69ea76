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
#include "game/ui/SkillIcoLogic.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/ui/ZFightUI2.h"
#include "game/world/ZBackground.h"
#include "logic/rules/Skills.h"
#include "main/ZHitNumLogic.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Pause.h"
#include "ui/UIFightFin.h"

namespace quorin::test {
namespace {

/// What the player's hands do: walk, change lane, strike. One way presses keys, the other touches the pad
/// and the HUD's buttons.
struct Hands {
    std::function<void(int towards, double ms)> walk;
    std::function<void()> changeLane;
    std::function<void()> strike;
    /// The skill of the first skill button.
    std::function<void()> skill;
};

/// What a played fight showed along the way.
struct Seen {
    std::set<int> lanes;
    double furthestX = 0;
    bool wasBehindTheMiddleLayer = false;
    std::set<std::string> cameraLabels;
    /// The zooms of the camera, in hundredths, while it was locked on a section and while it followed freely.
    std::set<double> lockedZooms;
    std::set<double> freeZooms;
    /// Where the hero stood across the view when each section locked the camera, from 0 at its left edge to
    /// 1 at its right.
    std::vector<double> placesAtLock;
    std::vector<int> levels;
    double hudMoney = 0;
    /// The level-up: its clip was seen, the fight stood still while it played, and went on after it.
    bool sawLevelUpClip = false;
    bool wasHeldByLevelUp = true;
    bool wentOnAfterLevelUp = false;
    /// The skill button: its sweep ran, with these seconds, and ended.
    bool sawSweep = false;
    std::vector<std::string> seconds;
    bool sweepEnded = false;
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
        armHero();
        hero->contralStart(pad);
        hud = ZFightUI::getInstance().as<ZFightUI2>();
        ASSERT_TRUE(hud);
        hud->show(hero);
        ASSERT_TRUE(advanceUntil([&] { return hud->ui() != nullptr; }));
        advance(1600);
    }

    /// A warrior fit for the forest, as a player leads him there: at level 3 by the combat numbers' level
    /// table and close to level 4, in the ember greatsword and a whole iron set. The load chain has taught
    /// him his job's skills, the core library answers for skill rows, and the stage builder hands him the
    /// role's own fight data.
    void armHero() {
        role->receUserLevelInfo(Value::record());
        // He has been announced at his level before.
        SaveLogic::getInstance()->saveObject("user_level", kLevelBefore);
        role->setTotalExp(kExpBefore);
        EXPECT_EQ(role->level(), kLevelBefore);
        for (const std::string_view kit : {"sword3", "head1", "body1", "hands1", "feet1"}) {
            role->buyEquip(kit, nullptr, 0, false,
                           Function([this](const Value& id) { role->setEquip(id.str()); }));
        }
        Util::pluginObj.set("getSkillObject", Function(GameUtil::getSkillObject));
        GameUtil::learnSkill(ZAssetManager::getInstance()->readJson(Util::tablePath("jinengbiao.jobj")));
        hero->setFightData(role->getFightData());
    }

    Ref<ZClip> skillButton() const { return findChild<ZClip>(hud->ui(), "技能背景1_btn_弹动"); }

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
                    },
                .skill =
                    [] {
                        key('U', true);
                        key('U', false);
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
                .strike = [this] { tapAt(middle(hud->ui()->child("攻击_btn_弹动"))); },
                .skill = [this] { tapAt(middle(skillButton())); }};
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
            if (hero->isDie || !hero->parent()) {
                ADD_FAILURE() << "the hero fell at x " << hero->x() << ", in the section "
                              << world->currCameraLabel().str();
                return false;
            }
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
                // A step towards the foe first, so that the hero faces it; the skill whenever it is ready.
                hands.walk(gap > 0 ? 1 : -1, 17);
                if (isSkillReady()) {
                    hands.skill();
                } else {
                    hands.strike();
                }
                advance(120);
            }
        }
        if (done()) return true;
        const auto foe = nearestFoe();
        ADD_FAILURE() << "the hero stood at x " << hero->x() << " in lane " << hero->line() << ", section "
                      << world->currCameraLabel().str() << "; the nearest foe "
                      << (foe ? fmt::format("at x {} in lane {}", foe->x(), foe->line()) : "none");
        return false;
    }

    bool isSkillReady() const {
        const auto button = skillButton();
        const auto logic = SkillIcoLogic::of(button);
        return logic && !logic->isCooling() && button->touchable() && button->visible();
    }

    /// The sweep of the skill button, and the seconds it shows.
    void watchSkillButton(std::string_view shot) {
        const auto button = skillButton();
        const auto logic = SkillIcoLogic::of(button);
        if (!logic) return;
        if (!logic->isCooling()) {
            seen.sweepEnded |= seen.sawSweep && button->touchable();
            return;
        }
        if (!seen.sawSweep) savePng(screenshot(), shot);
        seen.sawSweep = seen.sawSweep || logic->sweep() != nullptr;
        const auto seconds = findChild<ZTextField>(button, "num_txt");
        if (seconds && seconds->visible() && (seen.seconds.empty() || seen.seconds.back() != seconds->text()))
            seen.seconds.push_back(seconds->text());
    }

    Ref<DisplayObject> levelUpClip() const {
        const auto top = world->getTopSp();
        for (int i = 0; top && i < top->numChildren(); ++i) {
            const auto clip = top->getChildAt(i).as<ZClip>();
            if (clip && !clip->isDispose() && clip->mcName() == "升级") return clip;
        }
        return nullptr;
    }

    /// Once the first level-up shows, watches it to its end in small steps: the game clock and the foes stand
    /// still meanwhile, and run again after it.
    void watchLevelUp() {
        if (seen.sawLevelUpClip || !levelUpClip()) return;
        seen.sawLevelUpClip = true;
        const double clock = ZSetTimeout::localNow();
        std::vector<double> places;
        for (const auto& foe : foes()) places.push_back(foe->x());
        for (int step = 0; levelUpClip() && step < 100; ++step) {
            std::vector<double> now;
            for (const auto& foe : foes()) now.push_back(foe->x());
            seen.wasHeldByLevelUp &=
                Util::realIsPauseing() && ZSetTimeout::localNow() == clock && now == places;
            advance(50);
        }
        advance(100);
        seen.wentOnAfterLevelUp =
            !levelUpClip() && !Util::realIsPauseing() && ZSetTimeout::localNow() > clock;
    }

    void look() {
        watchLevelUp();
        seen.lanes.insert(hero->line());
        seen.furthestX = std::max(seen.furthestX, hero->x());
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
        const double zoom = std::round(world->getCameraScale() * 100) / 100;
        if (!label.isText()) {
            seen.freeZooms.insert(zoom);
            return;
        }
        if (seen.cameraLabels.insert(label.str()).second) {
            const double left = world->getCameraLeft();
            seen.placesAtLock.push_back((hero->x() - left) / (world->getCameraRight() - left));
        }
        seen.lockedZooms.insert(zoom);
    }

    /// The whole forest road, played by `hands` to its victory screen: the foes are met in both lanes, the
    /// camera locks on the sections by the bridge and at the far end with the hero in the middle of the view
    /// and zooms over the bridge, the skill button sweeps through its cool-down, the session's first level-up
    /// holds the fight, and the pay of the fallen sums up on the victory screen.
    void playTheForestRoad(const Hands& hands, const std::string& shots) {
        std::vector<std::string> cleared;
        fight->addEventListener(ParseMosterLogic::EVENT_CLEAR_CAMERA,
                                [&](const Event& event) { cleared.push_back(event.data.str()); });
        const auto isWon = [&] {
            watchSkillButton(shots + "-skill");
            const auto fin = UIFightFin::instance;
            return fin && fin->screen();
        };
        ASSERT_TRUE(play(hands, isWon, 3000)) << "cleared " << testing::PrintToString(cleared);
        // The panel slides in, and the last coins and orbs fly to the hero.
        advance(3000);
        savePng(screenshot(), shots + "-victory");

        EXPECT_FALSE(hero->isDie);
        EXPECT_LE(seen.furthestX, world->rightBorder) << "he stops at the end of the scene";
        EXPECT_THAT(cleared, testing::ElementsAre("2", "3"));
        EXPECT_EQ(seen.lanes, (std::set<int>{1, 2})) << "foes in the back lane are met there";
        EXPECT_TRUE(seen.wasBehindTheMiddleLayer) << "the back lane lies behind the dead trees";
        EXPECT_EQ(seen.cameraLabels, (std::set<std::string>{"2", "3"}));
        // The scene's box over the bridge zooms in to 720 / 600, and the camera zooms back out beyond it; the
        // sections keep the scene's zoom.
        EXPECT_THAT(seen.freeZooms, testing::IsSupersetOf({1.0, 1.2}));
        EXPECT_EQ(seen.lockedZooms, (std::set<double>{1.0}));
        // Each wave finds him in the middle of the view, clear of the pad and the buttons in its corners.
        EXPECT_THAT(seen.placesAtLock, testing::Each(testing::AllOf(testing::Gt(0.3), testing::Lt(0.7))));

        EXPECT_TRUE(seen.sawSweep) << "the skill's button swept through its cool-down";
        // The whole seconds left, plus one.
        EXPECT_THAT(seen.seconds, testing::IsSupersetOf({"6秒", "5秒", "4秒", "3秒", "2秒", "1秒"}));
        EXPECT_EQ(seen.seconds.front(), "6秒");
        EXPECT_TRUE(seen.sweepEnded) << "and came back ready";

        EXPECT_EQ(role->level(), kLevelBefore + 1);
        EXPECT_THAT(seen.levels, testing::ElementsAre(kLevelBefore + 1)) << "one level-up, for the new level";
        EXPECT_TRUE(seen.sawLevelUpClip);
        EXPECT_TRUE(seen.wasHeldByLevelUp) << "the fight stands still while the level-up plays";
        EXPECT_TRUE(seen.wentOnAfterLevelUp);

        // What the HUD showed, what the hero got and what the victory screen says of the fight's record are
        // the same.
        const auto panel = UIFightFin::instance->screen()->child("面板");
        EXPECT_EQ(seen.hudMoney, kForestCoins);
        EXPECT_EQ(role->getTotalExp(), kExpBefore + kForestExp);
        EXPECT_EQ(findChild<ZTextField>(panel, "钱_txt")->text(), fmt::format("+{}", kForestCoins));
        EXPECT_EQ(findChild<ZTextField>(panel, "经验_txt")->text(), fmt::format("+{}", kForestExp));
    }

    /// The pay of the forest's monsters, shared out of the stage's budget by the monster table.
    static constexpr int kForestCoins = 8;
    static constexpr int kForestExp = 19;
    static constexpr int kLevelBefore = 3;
    static constexpr int kExpBefore = 135;
    static constexpr double kReach = 110;

    const Ref<ZHitNumLogic> numbers = make<ZHitNumLogic>();
    Ref<ZFightUI2> hud;
    Seen seen;
};

TEST_F(WholeFightTest, TheForestRoadPlayedByKeyboard) {
    start("灰谷林", "灰谷战场");
    playTheForestRoad(keyboard(), "whole-fight-keys");
}

TEST_F(WholeFightTest, TheForestRoadPlayedOnThePad) {
    Value pad;
    ZAssetManager::load("RoundControl", "other", [&](const Value& loaded) { pad = loaded; });
    ASSERT_TRUE(advanceUntil([&] { return !pad.isUndefined(); }));
    start("灰谷林", "灰谷战场", pad);
    ASSERT_TRUE(hero->zc->contralView().as<RoundControl>());
    playTheForestRoad(touches(), "whole-fight-pad");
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
        const auto boss = Util::newPerson(library("灯魇", "person")).as<BasicPerson>();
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
