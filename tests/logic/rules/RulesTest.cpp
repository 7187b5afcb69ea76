/*
 * Checks game rules through their results: condition strings, ratings, drop sources, skills, talk
 * texts, and the lists of listeners and loading steps. Many tests put small tables straight into
 * the asset cache, call a rule, and read the role, the save store or the notes in `calls`, whose
 * order is the order of the calls. Role, store and managers are shared singletons, so later lines
 * of a test often build on what earlier ones left. Work put off to a later frame shows only after
 * the clock has advanced.
 */
#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/GameUtil.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/script/ExecZScript.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "support/engine/WebServer.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"
#include "tooles/util/UIType.h"

namespace quorin {
namespace {

using namespace GameUtil;
using testing::ElementsAre;

class RulesTest : public test::EngineTest {
protected:
    RulesTest() {
        Util::isTmpConnLocal = true;
        role->setValue(json::parse(R"({"roleId":7,"roleName":"Ann","job":1,"gold":100})"));
    }

    static void writeTable(std::string_view name, std::string_view text) {
        // The cache key is the table's path without its first character; under another key the
        // rules would not find the table.
        ZAssetManager::getInstance()->readJsonCatch.set(Util::tablePath(name).substr(1), json::parse(text));
    }

    /// A function that notes its name and answers `answer`.
    Function noting(const std::string& name, const Value& answer = {}) {
        return [this, name, answer] {
            calls.push_back(name);
            return answer;
        };
    }

    Ref<RoleInfo> role = RoleInfo::getInstance();
    std::vector<std::string> calls;
};

TEST_F(RulesTest, ConditionsFollowTheDesignersGrammar) {
    role->setLevel(10);
    role->addItem("ore", 2);
    ExecZScript::setGobj(json::parse(R"({"gate":1})"));
    // The hero has level 10 and 2 ore. For items, > is met by equality as well: >2 passes and >3
    // below fails. For deaths it is strict, as 0 deaths do not pass >0. Spaces around the parts
    // are dropped, and a level that is not a number passes. An empty condition holds, though the
    // single space below does not.
    for (const char* con : {"",
                            "等级:10",
                            "等级小于:10",
                            " 等级 : x ",
                            "道具:ore:>2",
                            "道具:ore:=2",
                            "道具存在:ore",
                            "等级:11|普通",
                            "普通|",
                            "钱:>999",
                            "伙伴数:a:<1",
                            "死亡次数:x",
                            "死亡次数:0",
                            "召唤兽存在",
                            "召唤兽未装备",
                            "用户ID:",
                            "人物死亡:Bo,Cy",
                            "全局变量:gate:1,other",
                            "任务未接:a_1",
                            "随机:100%",
                            "脚本:none",
                            "场景初始化",
                            "pad:false"}) {
        EXPECT_TRUE(checkCon(con)) << con;
    }
    // A person who is nowhere to be found counts as dead: Bo passes 人物死亡 above and fails both 人物存在
    // and 人物未死亡 here. An empty side of & makes the condition fail, and 全局变量:gate fails for want of
    // a value to compare, although gate is set.
    for (const char* con : {" ",
                            "等级:11",
                            "等级小于:9",
                            "等级",
                            "普通&",
                            "困难&普通",
                            "道具:ore:>3",
                            "道具:ore:<1",
                            "伙伴数:<1",
                            "死亡次数",
                            "死亡次数:>0",
                            "任务数:a:=0",
                            "任务已接:a",
                            "人物存在:Bo",
                            "人物未死亡:Bo",
                            "全局变量:gate:2",
                            "全局变量:gate",
                            "随机:0",
                            "进入场景:w",
                            "室内气泡",
                            ":普通",
                            "场景初始化:false",
                            "召唤兽装备中"}) {
        EXPECT_FALSE(checkCon(con)) << con;
    }
    EXPECT_FALSE(checkCon(nullptr, {}, false));
    EXPECT_TRUE(checkConByName()(nullptr));
    EXPECT_TRUE(checkCon("室内气泡", "室内气泡"));
    // The last argument describes the fight, and 传奇 matches its difficult of 3. A record without a
    // difficulty does not count as 普通, although no record at all does.
    EXPECT_TRUE(checkCon("进入场景:w&传奇", {}, true, {}, json::parse(R"({"warID":"w","difficult":3})")));
    EXPECT_FALSE(checkCon("普通", {}, true, {}, Value::record()));

    Util::isStoryDebug = true;
    // In story debugging the saved text supplies the answers: 3 deaths satisfy >2, and the 1 after
    // 任务完成 makes the task a count as done.
    SaveLogic::getInstance()->saveObject("debugStoryCon", "死亡次数:3;任务完成:1");
    EXPECT_TRUE(checkCon("死亡次数:>2&任务完成:a"));
}

TEST_F(RulesTest, ConditionsAreReadFromTheRightAndStopEarly) {
    Util::pluginObj.set("yes", noting("yes", true));
    Util::pluginObj.set("no", noting("no", false));
    Util::pluginObj.set("skipped", noting("skipped", true));
    // From the right, no fails and spares its left neighbour in the & pair; yes then decides the
    // |, and the first alternative is not asked.
    EXPECT_TRUE(checkCon("脚本:skipped|脚本:yes|脚本:skipped&脚本:no"));
    EXPECT_THAT(calls, ElementsAre("no", "yes"));
}

TEST_F(RulesTest, AScenesStarsFollowItsWorstFight) {
    writeTable("zhanchangbiao/stage_wood.jobj",
               R"([{"uiType":1,"group":"walk"},{"group":"a"},{"group":"b"}])");
    // An entry's index is also the stars it earns, so a case below can name a result by its
    // rating.
    const std::array results{R"({"hpBl":0.31,"useItemNum":1})", R"({"hpBl":1})", R"({"hpBl":0.3})",
                             R"({"hpBl":0.3,"fightTime":180})"};
    // The groups are walked from the last, b before a, and a least of 0 is taken as none yet: b rated 0 and
    // then a rated 2 give the normal difficulty the least 2, while b rated 2 and then a rated 0 give no
    // entry.
    const struct {
        std::vector<std::array<int, 2>> starsByDifficulty;
        int star;
        int normalLeast;
    } cases[] = {{{{0, 2}}, 0, 0},
                 {{{2, 0}}, 1, 2},
                 {{{1, 3}}, 1, 1},
                 {{{1, 1}, {2, 3}}, 2, 1},
                 {{{3, 3}, {1, 3}}, 1, 3},
                 {{{1, 1}, {3, 3}, {3, 3}}, 3, 1},
                 {{{3, 3}, {3, 3}, {3, 1}}, 2, 3}};
    // A least of 1 earns the star of the first difficulty but not that of a later one: leasts of 1
    // and 2 give 2 stars, 3 and 1 give 1, and 3, 3 and 1 give 2.
    for (const auto& [starsByDifficulty, star, normalLeast] : cases) {
        const Value fights = Value::record();
        for (const auto& [a, b] : starsByDifficulty) {
            fights.put(fights.size() + 1,
                       Value::record({{"a", json::parse(results.at(a))}, {"b", json::parse(results.at(b))}}));
        }
        SaveLogic::getInstance()->saveToSql("ff_wood", fights);
        // No case expects -1, so a callback that has not run by the time getSceneStar returns
        // shows up as a mismatch.
        int rated = -1;
        int least = -1;
        getSceneStar("wood", [&](const Value& rating) {
            rated = rating.opt("star").toInt();
            least = rating.opt("1").opt("minStar").toInt();
        });
        EXPECT_EQ(rated, star) << json::stringify(fights);
        EXPECT_EQ(least, normalLeast) << json::stringify(fights);
    }
    // An unfought group leaves its difficulty without an entry.
    SaveLogic::getInstance()->saveToSql(
        "ff_wood", Value::record({{"1", Value::record({{"b", json::parse(results[3])}})}}));
    getSceneStar("wood",
                 [](const Value& rating) { EXPECT_TRUE(rating.isNull()) << json::stringify(rating); });
}

TEST_F(RulesTest, AnItemsSourcesNameTheEasiestWayToIt) {
    // The cave's order 10 must come before the wood's 9, which a comparison as text would reverse.
    // The town lists no rewards and the index entry is a plain list, so neither becomes a source.
    test::provideTable("ditupeizhibiao",
                       json::parse(R"({"a":{"sceneid":"wood","name":"林","order":9,"rewardpaPQ":"empty|rare"},
        "b":{"sceneid":"cave","name":"洞","order":10,"rewardpaPQ":"rare"},
        "c":{"sceneid":"town","name":"城","order":1}, "index":[1]})"));
    // The wood's own stage gives ore under 普通 and under 2星; only the easier 普通 is named, after the
    // dispatch reward from rewardpaPQ.
    writeTable("zhanchangbiao/stage_wood.jobj", R"([{"rewardpa":"common"},{"rewardpa":"rare"}])");
    writeTable("zhanchangbiao/stage_cave.jobj", "[]");
    writeTable("wpdlb/empty.jobj", "[]");
    writeTable("wpdlb/rare.jobj", R"([{"pid":"ore","con":"2星"}])");
    writeTable("wpdlb/common.jobj", R"([{"pid":"ore","con":"普通"}])");
    const Value sources = getItemTarget("ore");
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0]["obj"]["tipStr"], "“洞”2星派遣");
    EXPECT_EQ(sources[1]["obj"]["tipStr"], "“林”2星派遣 或 普通关卡");
    EXPECT_TRUE(getItemTarget("gem").isNull());
}

TEST_F(RulesTest, SkillsAreLookedUpLearnedOnceAndEaten) {
    // Only cut can be learned by itself: fire belongs to job 3 while the hero has job 1, and
    // bought carries a learnType.
    const Value table = test::provideTable("jinengbiao", json::parse(R"({
        "技能动作":{"cut":[{"id":"cut","numberID":7,"actionId":"swing"}],"fire":[{"job":3}],"bought":[{"learnType":1}]},
        "技能操作":{"swing":[{"id":"swing","type":2,"action":"A"}]}, "技能":{},
        "技能功能":{"stew":[{"var":"atk","val":"20%"},{"var":"def","val":"-5"}]}})"));
    // Found by its number 7, the skill takes over the action of the row swing but keeps its own
    // id, and that row's type stays out.
    EXPECT_EQ(json::stringify(getSkillObject("7")),
              R"({"id":"cut","numberID":7,"actionId":"swing","action":"A"})");

    learnSkill(table);
    EXPECT_EQ(role->getSkill().size(), 1);
    role->learnSkill("cut", 5, 0, false);
    learnSkill(table);
    EXPECT_EQ(role->getSkill()["cut"]["lv"], 5);

    role->prop = json::parse(R"({"bowl":{"skillID":"stew"}})");
    const Value fightData = json::parse(R"({"atk":100,"v_atk":100,"def":100})");
    // 20% of atk 100 lifts v_atk from 100 to 120, and the plain -5 takes def to 95. The second
    // meal must change nothing; otherwise def would be 90.
    for (int meals = 0; meals < 2; ++meals) formatEatObj("bowl", fightData);
    EXPECT_EQ(fightData["v_atk"], 120);
    EXPECT_EQ(fightData["def"], 95);

    ZAssetManager::getInstance()->dispatchEventWith(ZAssetManager::EVENT_REMOVE_LOAD, false,
                                                    "jinengbiao.jobj");
    EXPECT_TRUE(skillCatch.isAbsent());
}

TEST_F(RulesTest, TalkTextsAndSpeakersAreFilledIn) {
    EXPECT_EQ(formatTalkContent("#this#有#gold#金，#n#次", json::parse(R"({"n":2})")), "Ann有100金，2次");
    EXPECT_EQ(formatTalkContent("#1#号"), "#1#号");
    // No field is called 1, so its first # stays as text, and the # after it is free to open
    // #this#.
    EXPECT_EQ(formatTalkContent("#1#this#!"), "#1Ann!");
    role->setValue(json::parse(R"({"roleName":"z_empty_1700000000000_42"})"));
    EXPECT_EQ(formatTalkContent("欢迎#this#!"), "欢迎!") << "a role not named yet has no name in a text";
    role->setValue(json::parse(R"({"roleId":7,"roleName":"Ann","job":1,"gold":100})"));

    EXPECT_EQ(getPersonName(json::parse(R"({"name":"#this"})")), "Ann");
    // The alias is remembered: the next call passes none and still gets 旅人, so these two calls
    // depend on their order.
    EXPECT_EQ(getPersonName(json::parse(R"({"name":"this","alias":"旅人"})")), "旅人");
    EXPECT_EQ(getPersonName(json::parse(R"({"nid":"#this"})")), "旅人");
    EXPECT_EQ(getPersonName(json::parse(R"({"name":"Bo","alias":"null"})")), std::nullopt);

    // With one name in each column the random draw has a single outcome. The surname leads
    // although its row comes second, and a kind that the table lacks is served from man.
    writeTable("wanjiamingzibiao.jobj", R"({"Sheet1":[{"man":"明"},{"xing":"李"}]})");
    EXPECT_EQ(getRandName("missing"), "李明");
}

TEST_F(RulesTest, OnlyTheLastUIRequestCountsAndAForcedHidingDefersIt) {
    addUIStateModifyListener([this](const Value& type) { calls.push_back(type.toText()); });
    const auto settle = [](const Function& requests) {
        requests();
        advance(100);
    };
    settle([] { showUI("1"), hiddenUI(); });
    settle([] { showUI("3"), showUI("1"); });
    // The forced hiding announces null and holds back the 4, which comes out when the hiding ends.
    settle([] { isForceHiddenUI(true), showUI("4"); });
    settle([] { isForceHiddenUI(false); });
    settle([] { showUI("5"), disposeUI(); });
    EXPECT_THAT(calls, ElementsAre("null", "1", "null", "4", "dispose"));
}

TEST_F(RulesTest, AForcedHidingThatEndsAtOnceBringsTheHudBack) {
    showUI("1");
    advance(100);
    isForceHiddenUI(true);
    isForceHiddenUI(false);
    advance(100);
    EXPECT_EQ(Util::currUIType(), "1");
}

TEST_F(RulesTest, AListenerThatAnotherHasRemovedIsNotTold) {
    const Function screen = noting("screen");
    addUIStateModifyListener(screen);
    // Listeners are told newest first, so this one runs before screen and takes it off the list
    // during the same announcement.
    addUIStateModifyListener([&](const Value& type) {
        if (type == "dispose") removeUIStateModifyListener(screen);
    });
    calls.clear();
    disposeUI();
    EXPECT_TRUE(calls.empty());
}

TEST_F(RulesTest, AFormPostCallsBackOnlyWithAReply) {
    test::WebServer web;
    const Function note = [this](const std::string& reply, const std::string& extra) {
        calls.push_back(reply + extra);
    };
    web.willAnswer("ok");
    sdkLoginDebug(web.kAddress, json::parse(R"({"uid":7,"sign":"a&b=c+"})"), note, {"!"});
    advance(100);
    sdkLoginDebug(web.kAddress, Value::record(), note);
    advance(100);
    EXPECT_THAT(calls, ElementsAre("ok!"));
    EXPECT_TRUE(takeError("sdkLoginDebugErr:"));
    EXPECT_EQ(web.requests().at(0).body, "uid=7&sign=a%26b%3Dc%2B");
    EXPECT_EQ(web.requests().at(0).contentType, "application/x-www-form-urlencoded");
}

TEST_F(RulesTest, ARandomBossIsDrawnOnlyForAGroupWhoseFirstBossRowAllowsIt) {
    role->setTagObj(Value::record());
    // den may draw, as its first boss row has no condition. In peak that row asks for level 99,
    // and the unconditional boss b after it is not tried. pack has no boss row.
    writeTable("guaiwuNPCbiao.jobj", R"({"怪物组":{"大地图":[{"id":"den","monsterId":"随机boss:a"},
        {"id":"den","monsterId":"wolf","con":"等级:99"}, {"id":"pack","monsterId":"wolf"},
        {"id":"peak","monsterId":"随机boss:a","con":"等级:99"}, {"id":"peak","monsterId":"随机boss:b"}]}})");
    for (const char* group : {"", "pack", "peak", "nowhere"})
        EXPECT_TRUE(getRandBossByID(group).isNull()) << group;
    EXPECT_THAT(getRandBossByID("den").opt("sslv").str(), testing::AnyOf("龙之魂", "鬼之魂", "虎之魂"));

    saveRandBoosMeet("den", "bear");
    saveRandBoss("den");
    saveRandBoss("pack");
    const Value bosses = SaveLogic::getInstance()->getObject("mapMoster");
    EXPECT_EQ(bosses["den"]["meet"], "bear");
    EXPECT_TRUE(bosses["den"]["isFin"]);
    EXPECT_FALSE(bosses.has("pack"));

    // Once its mission has lapsed, the next look begins a new cycle.
    MissionLogic::getInstance()->removeMission("周期随机boss");
    EXPECT_FALSE(getRandBossByID("den")["isFin"]);
}

TEST_F(RulesTest, AHoldListenerHearsOnlyOfChangesAfterItCame) {
    const auto talk = ShowTalkLogic::getInstance();
    // The talk is under way before the listener joins, so the start event brings no change against
    // the state it joined in.
    talk->isTalking = true;
    addHoldStateChangeListener(noting("changed"));
    talk->dispatchEventWith(ShowTalkLogic::EVENT_TALK_START);
    EXPECT_TRUE(calls.empty());
    talk->isTalking = false;
    talk->dispatchEventWith(ShowTalkLogic::EVENT_TALK_END);
    EXPECT_THAT(calls, ElementsAre("changed"));
}

TEST_F(RulesTest, LoadingStepsRunInOrderPastAFailureAndWaitOnlyForAContinuationTheyAskFor) {
    Function resume;
    addInitLoadFun(noting("plain"));
    addInitLoadFun([&](const Value& stage) { calls.push_back(stage["id"].toText()); });
    addInitLoadFun([] { fail("broken step"); });
    // Taking a second parameter is what makes the sequence wait; a step without one is followed on
    // its own.
    addInitLoadFun([&](const Value&, const Function& next) {
        calls.push_back("continued");
        resume = next;
    });
    initLoadPluginStart(noting("done"), Value::record({{"id", "w1"}}));
    EXPECT_THAT(calls, ElementsAre("plain"));
    // A plain step is followed 10 ms later, in the game clock's next frame; the broken one at once.
    advance(20);
    EXPECT_THAT(calls, ElementsAre("plain", "w1"));
    advance(20);
    EXPECT_TRUE(takeError("broken step"));
    EXPECT_THAT(calls, ElementsAre("plain", "w1", "continued"));
    advance(500);
    EXPECT_THAT(calls, ElementsAre("plain", "w1", "continued"));
    // The second call of the same continuation must be ignored, or done would be noted twice.
    resume();
    resume();
    EXPECT_THAT(calls, ElementsAre("plain", "w1", "continued", "done"));
}

TEST_F(RulesTest, PreloadStepsMatchTheirStageAndEndWithASwitch) {
    Function resume;
    const Function step = [&](const Function& next, const std::string& name) {
        calls.push_back(name);
        name == "last" ? static_cast<void>(resume = next) : static_cast<void>(next());
    };
    addPreload("", "", step, {"last"});
    addPreload("wood", "", step, {"scene"});
    addPreload("wood", "w1", step, {"older"});
    addPreload("wood", "w1", step, {"newer"});
    addPreload("cave", "", step, {"elsewhere"});
    // Steps run from the newest to the oldest. An empty scene or war matches any, so scene and
    // last run for wood and w1, while the cave's step is left out.
    preload(json::parse(R"({"sceneid":"wood","warid":"w1"})"), noting("done"));
    // The preload is cancelled while last is pending, so its late continuation must not lead to
    // done.
    cancelPreload();
    resume();
    EXPECT_THAT(calls, ElementsAre("newer", "older", "scene", "last"));
}

TEST_F(RulesTest, EverySwitchCheckIsAsked) {
    // The later listener is asked first and its true already settles the answer; the older one is
    // asked all the same, and its false does not overturn it.
    addTurnStageCheckListener(noting("older", false));
    addTurnStageCheckListener(noting("newer", true));
    EXPECT_TRUE(turnStageCheck("wood", "w1"));
    EXPECT_THAT(calls, ElementsAre("newer", "older"));
}

}  // namespace
}  // namespace quorin
