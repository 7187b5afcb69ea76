/*
 * Puts fighters on a stage, gives them AI tables and moves the clock to see what the tables make
 * them do: close in, back off, teleport, follow, flee, strike or change form. A table comes either
 * by name through the fight data, which takes time to load, or at once through setAIObject;
 * start() then sets the host going. Tests of single decisions leave the host stopped and call
 * ModelAI's checks or raise events by hand. Table distances are unscaled, so expected gaps are
 * multiplied by Util::powerScale. Listeners for labels and AI turns record what was done.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "WatchmenTest.h"
#include "ai/FollowAI.h"
#include "ai/ModelAI.h"
#include "game/ai/ZAI.h"
#include "game/world/WinkMoveLogic.h"
#include "movie/script/ExecZScript.h"
#include "runtime/codec/Json.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

class ModelAITest : public WatchmenTest {
public:
    /// A watchman of 100 health.
    Ref<BasicPerson> fighter(double x, const std::string& group, const std::string& ai = "无") {
        // With 100 health, points read as percentages: modifyHP(-40) leaves 60 %.
        return WatchmenTest::fighter(x, group, ai, 100);
    }

    /// A monster with that table, started.
    Ref<BasicPerson> monster(double x, const std::string& table) {
        // The table is loaded after the fighter is made, so the ModelAI may be absent and its
        // aiObj not yet a record; start() waits for both. An ASSERT cannot be used in a function
        // that returns a value, so a timeout is recorded here and the function goes on.
        const auto person = fighter(x, "2", table);
        EXPECT_TRUE(advanceUntil(
            [&] { return person->getAi()->modelAI() && person->getAi()->modelAI()->aiObj.isRecord(); },
            2000));
        person->getAi()->start();
        return person;
    }

    /// A caster of the other side that keeps 300 to 500 away, its AI started.
    Ref<BasicPerson> rangedCaster(double x) {
        const auto caster = fighter(x, "2", "无");
        // The opening row puts the fighter in the state 远 as the table is set. The two distance
        // rows are empty: their keys alone give the band to keep.
        caster->getAi()->setAIObject(table(R"({
            "初始化": [{"action": "战斗状态:远"}],
            "最小距离:300": [{}],
            "最大距离:500": [{}]})"));
        caster->getAi()->start();
        return caster;
    }

    /// A foe of the other side drawn from its own library, at x, standing in that clip with no table of its
    /// own.
    Ref<BasicPerson> libraryFoe(const std::string& library, double x, const std::string& idle) {
        Value lib;
        // The library arrives through the callback, so the clock has to move until it is there.
        // Callers check HasFailure() afterwards, because the expectation here cannot end their
        // test.
        ZAssetManager::load(library, "person", Function([&](const Value& loaded) { lib = loaded; }));
        EXPECT_TRUE(advanceUntil([&] { return lib.isPresent(); }));
        const auto person = Util::newPerson(lib).as<BasicPerson>();
        place(person, x);
        person->setGroup("2");
        person->setFightData(Value::record({{"ai", "无"}}));
        advance(100);
        person->gotoPlayLabel(idle);
        return person;
    }

    static Value table(std::string_view json);
    // Takes the distance from ModelAI itself rather than from the x coordinates, so that the tests
    // share its measure.
    static double gap(const Ref<BasicPerson>& a, const Ref<BasicPerson>& b) {
        return ModelAI::getJuli(*a, *b);
    }
};

Value ModelAITest::table(std::string_view text) {
    return json::parse(text);
}

TEST_F(ModelAITest, AMonsterClosesInAndStrikesByItsTable) {
    const auto hero = fighter(300, "-1");
    const auto imp = monster(1300, "通用近战AI");
    const double start = imp->x();

    // NaN stands for no strike yet. The gap is taken inside the listener, at the moment the first
    // 攻击 label plays, since both fighters may have moved by the time the wait returns.
    double strikeGap = kNaN;
    imp->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, [&](const Event& event) {
        if (event.data.view() == "攻击" && isNaN(strikeGap)) strikeGap = gap(imp, hero);
    });
    ASSERT_TRUE(advanceUntil([&] { return !isNaN(strikeGap); }, 15'000)) << "it never struck";
    EXPECT_LT(imp->x(), start - 300) << "it walked to the hero";
    EXPECT_LE(strikeGap, 200 * Util::powerScale) << "it struck from within its band";
}

TEST_F(ModelAITest, AFlyerInReachOfItsPreyDivesAtIt) {
    const auto hero = fighter(300, "-1");
    const auto crow = libraryFoe("乌鸦", 420, "飞待机");
    ASSERT_FALSE(HasFailure());
    // High enough that it need not sink, which its clip lets it do only by gliding.
    crow->setJumpY(-400);
    bool hasDived = false;
    crow->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, [&](const Event& event) {
        // The label is what proves the dive: the listener hears it whenever it plays during the
        // wait, even if the clip has moved on by the next look.
        if (event.data.view() == "飞攻击") hasDived = true;
    });
    // Its dive is the row that places it by its prey: once there, the row is carried out.
    crow->getAi()->setAIObject(table(R"({
        "距离敌人:400;最小距离高度:500;主动攻击": [{"action": "动作:飞攻击", "cd": "100", "floatType": 1}]})"));
    crow->getAi()->start();
    ASSERT_TRUE(advanceUntil([&] { return hasDived; }, 5000)) << "it never dived";
    EXPECT_LE(gap(crow, hero), 400 * Util::powerScale);
}

TEST_F(ModelAITest, ARangedFighterBacksAwayToItsMinimumDistance) {
    const auto hero = fighter(300, "-1");
    const auto caster = rangedCaster(420);
    EXPECT_EQ(caster->getAi()->type, "远");
    // A fixed time rather than a wait for the distance: the fighter must reach 300 and still hold
    // it at the end.
    advance(6000);
    EXPECT_GE(gap(caster, hero), 300 * Util::powerScale);
    EXPECT_GT(caster->x(), 420);
}

// A pit ends the room on its side as the world's border does: a fighter that backs away from its foe stops at
// the rim rather than step in by itself, and held there by the foe it is cornered and acts so.
TEST_F(ModelAITest, AFighterBackingAwayStopsAtAPitsRimAndIsCornered) {
    // Over the pit the test's watchmen, who have no fall, end in the air.
    allowErrors("在空中没有下落动作");
    world->areaBorders.push_back(
        Value::record({{"沟", Value::list({Value::record({{"hollow", true}, {"x", 620}, {"x2", 680}})})}}));
    // The caster stands between the hero and the pit. Backing off from 300 takes it toward the rim
    // at 620, which it has to respect although its table asks for more room.
    const auto hero = fighter(300, "-1");
    const auto caster = fighter(420, "2", "无");
    caster->getAi()->setAIObject(table(R"({
        "初始化": [{"action": "战斗状态:远"}],
        "最小距离:300": [{}],
        "最大距离:500": [{}],
        "逼入死角": [{"action": "变量:cornered:1"}]})"));
    caster->getAi()->start();
    double farthest = caster->x();
    // Samples the right edge each 50 ms over 120 * 50 = 6000 ms, because the last position alone
    // would not show a step over the rim and back.
    for (int i = 0; i < 120; ++i) {
        advance(50);
        farthest = std::max(farthest, caster->x() + caster->rightWidth());
    }
    EXPECT_LE(farthest, 620) << "it stepped into the pit";
    EXPECT_FALSE(caster->isDie);
    EXPECT_GT(caster->x(), 420) << "it backed away as far as the rim";
    // The row's action stores the variable on the fighter itself, so it is read through getValue
    // and not from the global script values.
    EXPECT_TRUE(caster->getValue("cornered").equals(Value(1))) << "held at the rim, it was cornered";

    // Toward a target beyond the pit the rim closes nothing: it still goes for him.
    const auto far = fighter(900, "-1");
    const auto imp = fighter(600, "2", "无");
    imp->getAi()->setAIObject(table(R"({"最小距离:60": [{}], "最大距离:200": [{}]})"));
    const auto brain = imp->getAi()->modelAI();
    ASSERT_TRUE(brain);
    // The first hero at 300 is as far from 600 as this one at 900, so the target is set by hand.
    // The host is not started, and keyX shows the outcome of this one checkMove.
    brain->setTarget(far);
    imp->turnRight(true);
    brain->checkMove();
    EXPECT_EQ(imp->keyX, 1);
}

// A foe that teleports does not walk at a hero beyond a pit, into it, however near he stands: it teleports
// over to his far side.
TEST_F(ModelAITest, ATeleporterCrossesAPitToItsTargetByTeleport) {
    allowErrors("在空中没有下落动作");
    world->areaBorders.push_back(
        Value::record({{"沟", Value::list({Value::record({{"hollow", true}, {"x", 530}, {"x2", 550}})})}}));
    const auto hero = fighter(450, "-1");
    const auto lamp = libraryFoe("灯魇", 620, "待机");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(lamp->getIsExistLabel("瞬移开始"));
    lamp->getAi()->setAIObject(table(R"({"最小距离:60": [{}], "最大距离:220": [{}]})"));
    // The next three lines secure the setup: the gap is under 1.2 * 220 = 264 units before
    // scaling, and both bodies stand clear of the pit from 530 to 550. Without that, a teleport
    // would prove nothing about the pit.
    ASSERT_LT(gap(lamp, hero), 1.2 * 220 * Util::powerScale) << "near enough to walk, were there no pit";
    ASSERT_LT(hero->x() + hero->rightWidth(), 530);
    ASSERT_GT(lamp->x() - lamp->leftWidth(), 550);
    lamp->getAi()->start();
    double nearest = lamp->x() - lamp->leftWidth();
    ASSERT_TRUE(advanceUntil(
        [&] {
            // Runs at each look of the wait and before the test for the teleport, so the leftmost
            // edge reached on foot is known when it begins. wm is tested first, as it may be null
            // until then.
            nearest = std::min(nearest, lamp->x() - lamp->leftWidth());
            return lamp->wm && lamp->wm->isStarting;
        },
        3000))
        << "it never teleported";
    EXPECT_GE(nearest, 550) << "it walked into the pit first";
    ASSERT_TRUE(advanceUntil([&] { return !lamp->wm->isStarting; }, 3000));
    EXPECT_LT(lamp->x(), hero->x()) << "it landed on his far side, clear of the pit";
}

TEST_F(ModelAITest, AFighterInTheMidstOfATeleportIsLeftAloneUntilItLands) {
    const auto hero = fighter(300, "-1");
    const auto caster = rangedCaster(420);
    // It lands too close, where it would back away at once.
    ASSERT_TRUE(caster->magicMove(460, caster->line()));
    // Kept so that all later checks watch this same teleport.
    const auto wink = caster->wm;
    ASSERT_TRUE(wink->isStarting);
    // The landing point is 160 from the hero, well under the minimum of 300, so an AI that did not
    // wait would have set keyX by now.
    advance(800);
    ASSERT_TRUE(wink->isStarting) << "still on its way";
    EXPECT_TRUE(caster->isNoUnderAttack()) << "walking it would have made it hittable while it is gone";
    EXPECT_EQ(caster->keyX, 0) << "it was not walked";

    ASSERT_TRUE(advanceUntil([&] { return !wink->isStarting; }, 3000));
    // Once the teleport has ended the same table takes hold again and has time to restore the
    // distance.
    advance(6000);
    EXPECT_GE(gap(caster, hero), 300 * Util::powerScale) << "landed, it keeps its distance again";
}

TEST_F(ModelAITest, AFighterTooCloseWithBothSidesOpenKeepsItsWayRightFirst) {
    // Just inside the band's inner tolerance, so that neither side is closed by the foe itself.
    struct Case {
        int keyX;
        int facing;
        int walks;
    };
    // Right wins if the fighter presses right or faces right; left is left over when neither is
    // so. Pressing -1 while facing 1 gives 1, and pressing 0 while facing -1 gives -1.
    const Case cases[] = {{-1, 1, 1}, {1, -1, 1}, {0, 1, 1}, {0, -1, -1}, {-1, -1, -1}};
    for (const auto& [keyX, facing, walks] : cases) {
        SCOPED_TRACE(testing::Message() << "pressing " << keyX << ", facing " << facing);
        const auto hero = fighter(300, "-1");
        const auto caster = fighter(1000, "2", "无");
        // Shifts the caster so that the gap becomes 320 units: standing on the hero's right, it
        // loses one of gap for each step left. At a scale of 1, a gap of 650 would move it by 330.
        caster->setX(caster->x() - (gap(caster, hero) - 320 * Util::powerScale));
        caster->getAi()->setAIObject(table(R"({
            "初始化": [{"action": "战斗状态:远"}],
            "最小距离:300": [{}],
            "最大距离:500": [{}]})"));
        const auto brain = caster->getAi()->modelAI();
        ASSERT_TRUE(brain);
        brain->setTarget(hero);
        facing > 0 ? caster->turnRight(true) : caster->turnLeft(true);
        caster->keyX = keyX;
        brain->checkMove();
        EXPECT_EQ(caster->keyX, walks);
        // Both go before the next case, which would otherwise start with an extra foe and an extra
        // ally on the stage.
        hero->dispose();
        caster->dispose();
    }
}

TEST_F(ModelAITest, TheBossTurnsToItsSecondFormAtHalfHealth) {
    const auto hero = fighter(300, "-1");
    const auto boss = monster(700, "灯魇AI");
    const auto brain = boss->getAi()->modelAI();
    EXPECT_EQ(boss->srcBtNum, 40) << "the armour of its greeting";
    EXPECT_FALSE(boss->isForceRighdBody);

    // From 100 health the blows leave 60, 40 and 30. The first stays above half and the second
    // crosses it. Which table is in force is read from a key that the second form has and the
    // first lacks.
    boss->modifyHP(-40);
    advance(500);
    EXPECT_FALSE(brain->aiObj.has("距离敌人:260;主动攻击")) << "above half it keeps its first form";

    boss->modifyHP(-20);
    ASSERT_TRUE(advanceUntil([&] { return brain->aiObj.has("距离敌人:260;主动攻击"); }, 2000));
    EXPECT_TRUE(boss->isForceRighdBody) << "the second form's armour";
    EXPECT_NEAR(boss->timeScale(), 1.3, 1e-9);

    // The roar fires once: a later blow below half reads the second table, which has no such row.
    boss->modifyHP(-10);
    advance(500);
    EXPECT_TRUE(brain->aiObj.has("距离敌人:260;主动攻击"));
}

TEST_F(ModelAITest, EditingOnlyTheTableChangesWhatTheBossDoes) {
    Value sheet;
    ZAssetManager::getInstance()->addLoad("dengyanAIer.jobj", Util::vmDir,
                                          Function([&](const Value& t) { sheet = t; }));
    ZAssetManager::getInstance()->loadStart();
    ASSERT_TRUE(advanceUntil([&] { return sheet.isPresent(); }, 2000));

    // Plays one fight of 6 s with the given table and returns the labels that the boss went to.
    // Both fighters are new each time and disposed at the end, so the second fight starts like the
    // first.
    const auto strikes = [&](const Value& aiTable) {
        const auto hero = fighter(300, "-1");
        const auto boss = fighter(520, "2");
        std::vector<std::string> labels;
        boss->addEventListener(ZClip::EVENT_GOTOPLAYLABEL,
                               [&](const Event& event) { labels.push_back(event.data.str()); });
        boss->getAi()->setAIObject(aiTable);
        boss->getAi()->start();
        advance(6000);
        boss->dispose();
        hero->dispose();
        return labels;
    };
    // Each fight gets its own deep copy, so nothing done to the table in the first can carry over
    // into the second.
    const Value original = sheet["Sheet1"].deepCopy();
    EXPECT_THAT(strikes(original), testing::Contains("连斩"));

    const Value edited = sheet["Sheet1"].deepCopy();
    // One action in one row is all that differs between the fights, so 连斩 giving way to 攻击2 can be
    // put down to the table.
    edited["距离敌人:260;主动攻击"][0].set("action", "动作:攻击2");
    const auto labels = strikes(edited);
    EXPECT_THAT(labels, testing::Not(testing::Contains("连斩")));
    EXPECT_THAT(labels, testing::Contains("攻击2"));
}

TEST_F(ModelAITest, APartnerFollowsTheHeroAndStopsBesideHim) {
    const auto hero = fighter(300, "-1");
    hero->name = "user";
    const auto partner = fighter(1400, "-1", "伙伴AI");
    // The partner belongs to the hero's own group, so monster(), which uses group 2, does not
    // serve, and the wait for the table is made here.
    ASSERT_TRUE(advanceUntil([&] { return partner->getAi()->modelAI()->aiObj.isRecord(); }, 2000));
    partner->getAi()->start();

    ASSERT_TRUE(advanceUntil([&] { return gap(partner, hero) < 100 * Util::powerScale; }, 20'000));
    // One second to settle, then one more in which x may change by at most 1: reaching the hero is
    // not enough, the partner has to stay put.
    advance(1000);
    const double x = partner->x();
    advance(1000);
    EXPECT_NEAR(partner->x(), x, 1) << "it stands beside him";
    EXPECT_EQ(partner->keyX, 0);
}

TEST_F(ModelAITest, ABadlyHurtCowardFleesOffTheStageAndReportsIt) {
    const auto hero = fighter(2200, "-1");
    const auto coward = monster(2500, "胆小鬼AI");
    coward->modifyHP(-50);
    advance(300);
    EXPECT_NE(coward->getAi()->type, "逃跑") << "at half health it fights on";

    // Leaves 25 health. The state changes within the blow itself, so the type is checked without
    // moving the clock.
    coward->modifyHP(-25);
    EXPECT_EQ(coward->getAi()->type, "逃跑");
    ASSERT_TRUE(advanceUntil([&] { return coward->isDisposed(); }, 20'000)) << "it ran off the stage";
    // The Ref held here lets the position be read after the fighter has been disposed.
    EXPECT_GT(coward->x(), world->rightBorder);
    EXPECT_TRUE(ExecZScript::getValue("逃兵").equals(Value(1))) << "its escape rows ran";
}

TEST_F(ModelAITest, TheAllyDistanceRowActsOnTheWeakestAllyInReach) {
    const auto healer = fighter(500, "2");
    const auto sound = fighter(600, "2");
    const auto weak = fighter(700, "2");
    const auto far = fighter(2000, "2");
    // The healer's own 10 is barred by 禁止自己 and the 5 stands 1500 away, beyond the reach of 500.
    // Of 80 and 30, the 30 is chosen.
    sound->hp = 80;
    weak->hp = 30;
    far->hp = 5;
    healer->hp = 10;
    healer->getAi()->setAIObject(table(R"({"距离我方:500;禁止自己": [{"action": "变量:heal:1"}]})"));
    healer->getAi()->start();
    advance(200);
    EXPECT_EQ(healer->getAi()->sameTarget, weak)
        << "not itself, though it is weaker, nor the one out of reach";

    // Without the flag its own 20 counts too, but the healer with 10, 300 away, is lower still.
    const auto other = fighter(800, "2");
    other->hp = 20;
    other->getAi()->setAIObject(table(R"({"距离我方:500": [{"action": "变量:heal:1"}]})"));
    other->getAi()->start();
    advance(200);
    EXPECT_EQ(other->getAi()->sameTarget, healer)
        << "without the flag it counts itself, and the weakest wins";
}

TEST_F(ModelAITest, AnEscortRunsBackToItsCharge) {
    const auto charge = fighter(2800, "2");
    charge->name = "护卫";
    const auto escort = fighter(300, "2");
    escort->getAi()->setAIObject(table(R"({"初始化": [{"action": "环绕:护卫"}]})"));
    // The opening row runs inside setAIObject, before start(), so the charge must be on the stage
    // under its name by then.
    ASSERT_EQ(escort->getAi()->modelAI()->rzg, charge);
    escort->getAi()->start();
    advance(300);
    EXPECT_EQ(escort->keyX, 1);
    EXPECT_TRUE(escort->defaultContralRun()) << "it runs while far";

    ASSERT_TRUE(
        advanceUntil([&] { return std::abs(charge->x() - escort->x()) <= 1000 * Util::powerScale; }, 20'000));
    // Time to come to rest: at the distance of 1000 the escort may still be running.
    advance(2000);
    EXPECT_EQ(escort->keyX, 0) << "near enough, it stops";
    EXPECT_FALSE(escort->defaultContralRun());
}

TEST_F(ModelAITest, OfTwoWhoComeInTogetherOnlyOneShoutsTheirLine) {
    fighter(1000, "-1");
    // Two stand on the hero's right, 400 and 410 away, and one on the left at 500, all within the
    // row's 800. The shared line is held back per side, not for the whole stage.
    const auto shouters = {fighter(1400, "2"), fighter(1410, "2"), fighter(500, "2")};
    for (const auto& shouter : shouters) {
        shouter->getAi()->setAIObject(table(R"({
            "距离敌人:800;主动攻击": [{"action": "说话:灯，烧起来吧!", "num": 1}]})"));
        shouter->getAi()->start();
    }
    advance(1500);
    std::vector<bool> talking;
    for (const auto& shouter : shouters) talking.push_back(shouter->isTalkShowing());
    // Which of the two speaks is left open; what counts is that exactly one does.
    EXPECT_NE(talking[0], talking[1]) << "the two side by side";
    EXPECT_TRUE(talking[2]) << "the one on the hero's other side says it too";
}

TEST_F(ModelAITest, RowConditions) {
    const auto hero = fighter(300, "-1");
    const auto self = fighter(500, "2");
    self->getAi()->setAIObject(Value::record());
    // The host stays stopped, so the target, the hit count, the health and the variable keep the
    // values set here while the conditions are judged one by one.
    const auto brain = self->getAi()->modelAI();
    brain->setTarget(hero);
    brain->underAttackNum = 2;
    self->hp = 30;
    ExecZScript::setValue("stage", 3);

    // Comparisons include their bound: at 30 health hp:<30 holds and hp:<29 does not. For the pair
    // <30 and >90 one match is enough. With stage at 3, >3 holds as 3 <= 3 and >2 fails. A bare
    // hit count is no equality, since 5 holds at 2 hits, and an unknown key does not block its
    // row.
    const struct {
        const char* childCon;
        bool holds;
    } cases[] = {
        {"", true},
        {"hp:<30", true},
        {"hp:<29", false},
        {"hp:<30;hp:>90", true},
        {"挨打次数:<=2", true},
        {"挨打次数:>=3", false},
        {"挨打次数:5", true},
        // Designer conditions rely on these two holding in the reverse sense, inclusively.
        {"全局变量:stage:>3", true},
        {"全局变量:stage:>2", false},
        {"全局变量:stage:<3", true},
        {"全局变量:flag:null", true},
        {"全局变量:stage:=3", true},
        {"敌方数量:<1", true},
        // The hero on the left faces right, toward it.
        {"正向", true},
        {"背向", false},
        {"不同组", true},
        {"同组", false},
        {"目标被控:否", true},
        {"距离目标:<1000", true},
        {"距离目标:>1000", false},
        {"不认识的键", true},
    };
    for (const auto& c : cases) {
        auto row = std::make_shared<ai::Row>();
        row->rec = Value::record({{"childCon", c.childCon}});
        EXPECT_EQ(brain->checkChildCon(*row), c.holds) << c.childCon;
    }
}

TEST_F(ModelAITest, CoolDownGates) {
    const auto self = fighter(500, "2");
    self->getAi()->setAIObject(Value::record());
    const auto brain = self->getAi()->modelAI();
    // Builds a row by hand. checkCDFin works with the fields of ai::Row, so these are copied from
    // the record here as well.
    const auto row = [](Fields fields) {
        auto made = std::make_shared<ai::Row>();
        made->rec = Value::record(fields);
        made->cd = made->rec.opt("cd");
        made->initCD = made->rec.opt("initCD");
        made->hasProbability = made->rec.has("probability");
        return made;
    };

    const auto ready = row({{"cd", 2000}, {"initCD", 2000}});
    const auto waiting = row({{"cd", 2000}});
    const auto chance = row({{"probability", 50}});
    const auto range = row({{"cd", "2000-4000"}});
    EXPECT_TRUE(brain->checkCDFin(*ready)) << "an initCD equal to cd is ready at once";
    EXPECT_FALSE(brain->checkCDFin(*waiting));
    EXPECT_FALSE(brain->checkCDFin(*chance)) << "a chance without cd waits 1000 ms";
    EXPECT_EQ(chance->cdNum, 1000);
    // The result is ignored: the call is made because it draws the waiting time. The range
    // includes 2000 and excludes 4000.
    brain->checkCDFin(*range);
    EXPECT_GE(range->cdNum, 2000);
    EXPECT_LT(range->cdNum, 4000);
    EXPECT_EQ(range->cdNum, std::floor(range->cdNum)) << "a whole number of ms";

    // Two steps of 1000 ms tell the waits apart: the chance row is ready after the first, the row
    // with cd 2000 after the second.
    advance(1000);
    EXPECT_TRUE(brain->checkCDFin(*chance));
    EXPECT_FALSE(brain->checkCDFin(*waiting));
    advance(1000);
    EXPECT_TRUE(brain->checkCDFin(*waiting));
}

TEST_F(ModelAITest, ABurstOfHitsFiresOneHitRowInTurnPerThreeSeconds) {
    const auto hero = fighter(300, "-1");
    const auto self = fighter(500, "2");
    self->getAi()->setAIObject(
        table(R"({"挨打": [{"order": 1, "action": "变量:a:1"}, {"order": 2, "action": "变量:b:1"}]})"));
    std::vector<std::string> fired;
    self->addEventListener(ZAI::EVENT_AI_TURN,
                           [&](const Event& event) { fired.push_back(event.data["action"].str()); });
    // Raises the event a blow would raise, with the hero as the attacker, without touching health.
    const auto hit = [&] {
        self->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK, false, Value::record({{"gs", hero}}));
    };

    // Hits at 0, 20 and 40 ms fall into one span of three seconds, so just the first fires a row.
    // After each pause of 3100 ms the next row has its turn, and after the last the first comes
    // again. All five hits are counted, including the two that fired nothing.
    hit();
    advance(20);
    hit();
    advance(20);
    hit();
    EXPECT_THAT(fired, testing::ElementsAre("变量:a:1"));
    advance(3100);
    hit();
    advance(3100);
    hit();
    EXPECT_THAT(fired, testing::ElementsAre("变量:a:1", "变量:b:1", "变量:a:1"));
    EXPECT_EQ(self->getAi()->modelAI()->underAttackNum, 5);
}

TEST_F(ModelAITest, AMoveToWhereItStandsStartsTheHostAgain) {
    const auto self = fighter(500, "2");
    const auto ai = self->getAi();
    ai->start();
    ai->moveToXY(900, kNaN);
    EXPECT_FALSE(ai->isStart) << "a move holds the host";

    // The target is the place where the fighter already stands. That replaces the move to 900 and
    // leaves no move pending, yet the callback must still run once and the hold on the host must
    // be lifted.
    int called = 0;
    ai->moveToXY(self->x(), kNaN, Function([&] { ++called; }));
    EXPECT_TRUE(ai->checkMoveObj().isAbsent());
    advance(100);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(ai->isStart) << "the host that the dropped move held runs again";
}

TEST_F(ModelAITest, ALabelKeyFiresItsRowsLowestOrderFirstWhileTheHostRuns) {
    const auto hero = fighter(300, "-1");
    const auto self = fighter(2000, "2");
    // The key lists two labels, either of which fires it. The rows are written in the order 2, 1
    // to show that order decides and not their place in the list; unlike hit rows, both fire at
    // one event.
    self->getAi()->setAIObject(table(R"({"动作:攻击|攻击2": [
        {"order": 2, "action": "变量:b:1"}, {"order": 1, "action": "变量:a:1"}]})"));
    std::vector<std::string> fired;
    self->addEventListener(ZAI::EVENT_AI_TURN,
                           [&](const Event& event) { fired.push_back(event.data["action"].str()); });
    self->gotoPlayLabel("攻击");
    EXPECT_TRUE(fired.empty()) << "a stopped host hears no labels";

    self->getAi()->start();
    advance(1500);
    // Drops whatever the running host fired during the 1500 ms, so that the list holds just the
    // answer to the next label.
    fired.clear();
    self->gotoPlayLabel("攻击2");
    EXPECT_THAT(fired, testing::ElementsAre("变量:a:1", "变量:b:1"));
}

TEST_F(ModelAITest, ARowThatRaisesItsOwnTriggerDoesNotFireInsideItself) {
    const auto self = fighter(500, "2");
    // The action changes a global variable, which is the very event that the row waits for. Each
    // change from outside must fire it once and not again from within.
    self->getAi()->setAIObject(table(R"({"全局变量变化": [{"action": "全局变量:echo:1", "num": 5}]})"));
    int fired = 0;
    self->addEventListener(ZAI::EVENT_AI_TURN, [&](const Event&) { ++fired; });

    // The row fires within setValue, without any time passing and although the host was not
    // started.
    ExecZScript::setValue("bell", 1);
    EXPECT_EQ(fired, 1);
    ExecZScript::setValue("bell", 2);
    EXPECT_EQ(fired, 2);
}

TEST_F(ModelAITest, AReplacedFollowRowIsFreedForTheIdleTurn) {
    const auto self = fighter(500, "-1");
    const auto first = fighter(900, "-1");
    const auto second = fighter(1200, "-1");
    self->getAi()->setAIObject(Value::record());
    const auto follower = make<FollowAI>(self->getAi()->modelAI(), self);
    auto rowA = std::make_shared<ai::Row>();
    auto rowB = std::make_shared<ai::Row>();

    // startTime is a number while a row is being carried out and NaN when it is free. If the
    // replaced row kept its number, it would still look busy.
    follower->setFollow(rowA, first);
    EXPECT_FALSE(isNaN(rowA->startTime));
    follower->setFollow(rowB, second);
    EXPECT_TRUE(isNaN(rowA->startTime)) << "the first row is no longer being carried out";
    EXPECT_FALSE(isNaN(rowB->startTime));
}

TEST_F(ModelAITest, AFighterDisposedInTheMiddleOfItsTurnLeavesNothingBehind) {
    const auto hero = fighter(300, "-1");
    const auto imp = monster(500, "通用近战AI");
    // Fetched before the turn, so that the ModelAI can still be examined after its fighter has
    // been disposed.
    const auto brain = imp->getAi()->modelAI();
    // Disposes the fighter from inside its own turn, so the rest of that turn has to cope with a
    // host that is gone. Afterwards the AnimationClock must no longer hold the ModelAI.
    imp->addEventListener(ZAI::EVENT_AI_TURN, [imp](const Event&) { imp->dispose(); });
    ASSERT_TRUE(advanceUntil([&] { return imp->isDisposed(); }, 15'000));
    EXPECT_TRUE(brain->isDispose);
    EXPECT_FALSE(AnimationClock::contains(brain));

    // The hero that it aimed at goes too, while another fights on.
    const auto other = monster(600, "通用近战AI");
    // Gives the second fighter time to take aim before the hero goes; its AI then keeps running
    // for two seconds and must not hold on to him as its target.
    advance(500);
    hero->dispose();
    advance(2000);
    EXPECT_NE(other->getAi()->target, hero);
}

}  // namespace
}  // namespace quorin::test
