/*
 * Checks the in-process server that answers game requests without a network. Each test writes the
 * tables it needs, hands over request envelopes through send() or ask(), and reads the replies
 * collected by the callback given to VMServer. With isTmpConnLocal set, requests work on a stored
 * role of their own; without it, fights reward the live record. SceneScriptTest adds the tables
 * for towns, wars, monsters and rewards. Within a test the requests build on each other, so their
 * order matters.
 */
#include "game/connserver/vmserver/VMServer.h"

#include <set>

#include "../role/RoleTest.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {
namespace {

using json::parse;
using json::stringify;
using testing::ElementsAre;
using testing::MatchesRegex;

class VMServerTest : public RoleTest {
public:
    VMServerTest() {
        // The tables and switches have to be in place before the first request, which is when the
        // server is made.
        installFileHooks();
        Util::isTmpConnLocal = true;
        // Several cases ask for tables that are not there.
        allowErrors(".jobj");
    }

    /// Hands over an envelope with these requests, and waits for what must be loaded.
    void send(std::string_view requests) {
        // Made once and then kept, so that later requests of a test meet the state left by earlier
        // ones.
        if (!local)
            local = make<VMServer>([this](const std::string& text) { replies.push_back(parse(text)); });
        // `replies` holds only the answers to the latest call, so a test that needs older ones
        // must copy them.
        replies.clear();
        local->rece(parse(fmt::format(R"({{"rid": 101, "data": [{}]}})", requests)));
        advance(300);
    }
    /// The reply item of one request; `fields` continues its JSON text.
    Value ask(std::string_view type, std::string_view fields = {}) {
        send(fmt::format(R"({{"id": 9, "type": "{}"{}{}}})", type, fields.empty() ? "" : ",", fields));
        // Exactly one envelope must come back. A request that may stay unanswered has to go
        // through send() instead.
        EXPECT_EQ(replies.size(), 1u) << type << fields;
        return replies.at(0)["data"][0];
    }
    std::string read(std::string_view type, std::string_view fields = {}) {
        return stringify(ask(type, fields)["data"]);
    }
    // Replaces nothing in the live record: the role is registered with the server, and its gold is
    // then granted as a change from zero.
    void registerWith(int gold) {
        ask("registerRole", R"("job": 1, "roleName": "Ann")");
        ask("modifyGold", fmt::format(R"("gold": {})", gold));
    }

    Ref<VMServer> local;
    std::vector<Value> replies;
};

TEST_F(VMServerTest, ImmediateAnswersShareAnEnvelopeAndTheOthersComeInTheirOwn) {
    // Job 2 selects the 刺客 entry of this table.
    writeTable("renwushujubiao", parse(R"({"刺客": {"1": [{"exp": 5}]}})"));
    send(R"({"id": 1, "type": "getUserLevelInfo", "job": 2}, {"id": 2, "type": "version"},
            {"id": 3, "type": "getSkill"}, {"id": 4, "type": "getJson", "name": "x"}, {"id": 5, "type": "getRoleList"})");
    // The set sorts the texts, since the envelope that waits for a table may arrive before or
    // after the shared one.
    std::set<std::string> texts;
    for (const Value& reply : replies) texts.insert(stringify(reply));
    // Id 1 needs a table and comes alone, while ids 2, 4 and 5 share an envelope. Id 3 gets no
    // item at all.
    EXPECT_THAT(texts,
                ElementsAre(R"({"rid":101,"data":[{"type":"result","id":1,"data":{"1":[{"exp":5}]}}]})",
                            R"({"rid":101,"data":[{"type":"result","id":2},{"type":"result","id":4},)"
                            R"({"type":"result","id":5,"data":[]}]})"));

    EXPECT_FALSE(ask("getUserLevelInfo", R"("job": 4)").has("data"));
    send(R"({"id": 1, "type": "getSkill"})");
    // With nothing to say, not even an empty envelope is sent.
    EXPECT_TRUE(replies.empty());
}

TEST_F(VMServerTest, NothingWaitsForEverOnWhatIsMissing) {
    // A table that is missing still leads to a result, only without data, so the caller is not
    // left waiting.
    EXPECT_EQ(stringify(ask("getUserLevelInfo", R"("job": 1)")), R"({"type":"result","id":9})");
    EXPECT_TRUE(ask("getSkillArr", R"("job": 1)")["data"]["arr"].isNull());
    // No role is registered and no scene table written here, and the last text is broken JSON.
    // Each must be answered with an error rather than with silence.
    for (const auto& [type, fields] : {std::pair{"modifyGold", R"("gold": 5)"},
                                       {"modifyRole", R"("data": {"level": 3})"},
                                       {"setPower", R"("power": 5)"},
                                       {"getScript", R"("method": "city")"},
                                       {"getScript", R"("action": "fightFin", "method": "{")"}}) {
        EXPECT_EQ(stringify(ask(type, fields)), R"({"type":"error","id":9})") << type << fields;
    }
}

TEST_F(VMServerTest, TheStoredRoleChangesOnlyByWhatIsGranted) {
    registerWith(100);
    // `state` lists name, level, gold, diamonds and skill points after the step, and each step
    // starts from the state before it.
    const struct {
        const char *type, *fields, *answer, *state;
    } steps[] = {
        {"modifyGold", R"("gold": -101)", "error", "Ann 1 100 0 0"},
        {"modifyGold", R"("gold": 7, "data": {"gold": -40.9})", "result", "Ann 1 60 0 0"},
        {"modifyRole", R"("data": {"level": 4, "roleName": "Bo"})", "result", "Bo 4 60 0 0"},
        {"modifyRole", R"("data": {"gold": 1, "diamond": 9, "roleName": "Cy"})", "result", "Bo 4 61 0 0"},
        {"modifyRole", R"("data": {"level": 5, "diamond": -1})", "error", "Bo 5 61 0 0"},
        {"modifyDiamond", R"("diamond": 3)", "result", "Bo 5 61 3 0"},
        {"modifyRole", R"("data": {"skillPoint": 2})", "result", "Bo 5 61 3 2"},
        {"updateSkill", R"("skillPoint": -2, "data": {"cut": 1})", "result", "Bo 5 61 3 0"},
        {"updateSkill", R"("skillPoint": -1, "data": {"cut": 2})", "error", "Bo 5 61 3 0"},
        {"setPower", R"("power": 30)", "result", "Bo 5 61 3 0"},
    };
    Value stored;
    for (const auto& step : steps) {
        EXPECT_EQ(ask(step.type, step.fields)["type"].str(), step.answer) << step.fields;
        stored = ask("getRoleList")["data"][0];
        EXPECT_EQ(fmt::format("{} {} {} {} {}", stored["roleName"], stored["level"], stored["gold"],
                              stored["diamond"], stored["skillPoint"]),
                  step.state);
    }
    EXPECT_EQ(stringify(stored["skill"]), R"({"cut":1})");
    // The digits after the comma differ from run to run, so only their number is checked.
    EXPECT_THAT(stored["power"].str(), MatchesRegex("30,[0-9]{13}"));
    // The live record keeps its gold: in local mode the stored role alone pays and earns.
    EXPECT_EQ(role->gold(), 1000);
}

TEST_F(VMServerTest, ItemsAndEquipmentAreBoughtWornRefinedAndSold) {
    registerWith(100);
    // 2.9 counts as 2 pieces, which with the next 3 makes the 5 listed below. The gold is the
    // price of the whole purchase, not of one piece.
    ask("buyItem", R"("gold": 10, "itemId": "ore", "num": 2.9)");
    ask("buyItem", R"("gold": 10, "itemId": "ore", "num": 3)");
    // Without a price nothing is bought, so this item is absent from the list.
    ask("buyItem", R"("itemId": "unpriced", "num": 3)");
    EXPECT_EQ(ask("buyItem", R"("diamond": 1, "itemId": "ore", "num": 3)")["type"], "error");
    EXPECT_EQ(ask("sell", R"("gold": 500, "itemId": "ore", "num": 6)")["type"], "error");
    EXPECT_EQ(read("getItem"), R"([{"itemId":"ore","num":5}])");

    const Value first = ask("buyEquip", R"("gold": 5, "equipId": "axe")")["reId"];
    const Value second = ask("buyEquip", R"("gold": 5, "equipId": "bow")")["reId"];
    // Both pieces ask for position 1; the later one takes it and the earlier one loses its
    // position.
    for (const Value& id : {first, second})
        ask("setEquip", fmt::format(R"("reId": "{}", "position": 1)", id));
    // The gem is not held, so its 50 exp are not granted. The two ore entries use up 2 + 3 = 5
    // pieces and give 4 + 6 = 10 exp.
    ask("updateEquip",
        fmt::format(R"("data": {{"gold": 20, "arr": [{{"itemId": "ore", "num": 2, "eid": "{0}", "exp": 4}},
        {{"itemId": "gem", "num": 1, "eid": "{0}", "exp": 50}}, {{"itemId": "ore", "num": 3, "eid": "{0}", "exp": 6}}]}})",
                    second));
    const Value pieces = ask("getEquip")["data"];
    EXPECT_FALSE(pieces[0].has("position"));
    EXPECT_EQ(pieces[1]["position"], 1);
    EXPECT_EQ(pieces[1]["exp"], 10);
    EXPECT_EQ(read("getItem"), "[]");

    // The second sale finds the piece gone and must not pay again.
    for (const char* answer : {"result", "error"})
        EXPECT_EQ(ask("sell", fmt::format(R"("reId": "{}", "gold": 3)", first))["type"], answer);
    // 100 - 10 - 10 for ore, - 5 - 5 for equipment, - 20 for refining, + 3 for the sale = 53.
    EXPECT_EQ(ask("getRoleInfo")["data"]["gold"], 53);
}

TEST_F(VMServerTest, OutsideLocalModeAFightRewardsTheLiveRecord) {
    // Has to come before the first ask(), which makes the server.
    Util::isTmpConnLocal = false;
    ask("fightFin", R"("sceneid": "wood", "isWin": true, "exp": 15, "money": 5,
                       "propArr": [{"id": "ore", "num": 2}, {"id": "axe", "info": {"lv": 2}}])");
    // Without isWin the fight counts as lost, and a negative reward takes nothing: the gold stays
    // at 1000 + 5.
    ask("fightFin", R"("sceneid": "wood", "money": -5000)");
    EXPECT_EQ(read("getMapUserSave"), R"({"wood":{"winNum":1,"loseNum":1}})");
    EXPECT_EQ(role->level(), 2);
    EXPECT_EQ(role->gold(), 1005);
    // The ore came without info and is kept as an item; the axe came with info and is kept as
    // equipment.
    EXPECT_EQ(stringify(saved("prop")), R"([{"itemId":"ore","num":2}])");
    EXPECT_EQ(saved("equip")[0]["equipId"], "axe");
}

class SceneScriptTest : public VMServerTest {
public:
    SceneScriptTest() {
        // A scene may be a record or a list holding one, as inn is. Both forms must be read.
        writeTable("ditupeizhibiao",
                   parse(R"({"city": {"id": "city"}, "inn": [{"id": "inn"}], "map": {"id": "map"},
            "wood": {"id": "wood", "warid": "w1"}, "waridToSceneid": {"w2": "wood"}})"));
        writeTable("stage_wood", parse(R"([{"warid": "w1"}, {"warid": "w2", "uiType": "5"}])"),
                   "zhanchangbiao");
        // Only a and b, whose acon is 0 as a number or as text, may appear in the town; c has 1
        // and d has none.
        writeTable("chengzhenNPC", parse(R"({"Sheet1": {"inn": {"a": {"nid": "a", "acon": 0},
            "b": {"nid": "b", "acon": "0"}, "c": {"nid": "c", "acon": 1}, "d": {"nid": "d"}}}})"));
        writeTable("youxichushihua", parse(R"({"Sheet1": {"战士": [{"warID": "w2"}]}})"));
        // Edited in place: the server reads the same object from the asset manager, so these rows
        // need no file.
        const Value monsters = ZAssetManager::getInstance()->getLibObj("guaiwuNPCbiao.jobj");
        monsters.set("怪物组",
                     parse(R"({"w1": [{"monsterId": "imp", "num": "3"}, {"monsterId": "nobody"}]})"));
        // Reward names are parted by | and may have spaces around them. coin is named twice and so
        // is drawn twice per monster, while lost has no table.
        monsters["怪物表"].set(
            "imp", parse(R"([{"rewardpa_g": " coin|lost ", "rewardpa_1": "coin", "rewardpa_2": "x"}])"));
        monsters["怪物表"].set("ogre", parse(R"([{"rewardpa_g": "chest"}])"));
        writeTable("coin", parse(R"([{"pid": "c", "snum": 1}])"), "wpdlb");
    }
    Value script(std::string_view fields) { return ask("getScript", fields)["data"]; }
};

TEST_F(SceneScriptTest, TheLastTownIsReopenedAndAFightEndsOnTheMap) {
    // No town has been visited yet, so the opening war w2 from youxichushihua is used.
    EXPECT_EQ(script(R"("action": "main")")["stage"]["warid"], "w2");
    EXPECT_EQ(script(R"("method": "nowhere")")["stage"]["id"], "city");
    EXPECT_EQ(script(R"("method": "inn", "cs": "P", "missionID": "m")")["missionID"], "m");
    // A fight scene must not become the last town: main still returns to inn, with the pStage it
    // was entered with.
    script(R"("method": "wood")");
    EXPECT_EQ(
        stringify(script(R"("action": "main")")),
        R"({"stage":{"id":"inn","isFight":false,"pStage":"P"},"npc":[{"nid":"a","acon":0},{"nid":"b","acon":"0"}]})");

    // The reward of 8 gold needs a stored role to go to.
    registerWith(0);
    EXPECT_EQ(stringify(script(
                  R"("action": "fightFin", "method": "{\"sceneid\": \"wood\", \"money\": 8}")")["stage"]),
              R"({"id":"map","isFight":false,"pStage":""})");
    EXPECT_EQ(read("getMapUserSave"), R"({"wood":{"loseNum":1}})");
    EXPECT_EQ(ask("getRoleInfo")["data"]["gold"], 8);
}

TEST_F(SceneScriptTest, AFightCarriesItsWarAndFreshRewardsEachTime) {
    // Action fight gives the choice of wars: the row of w2 supplies uiType, arr lists both wars,
    // and no monsters are drawn yet.
    const Value chosen = script(R"("action": "fight", "method": "wood", "cs": "w2")");
    EXPECT_EQ(chosen["stage"]["uiType"], "5");
    EXPECT_EQ(chosen["stage"]["arr"].size(), 2);
    EXPECT_FALSE(chosen.has("mosterGroup"));
    EXPECT_EQ(ask("getScript", R"("action": "fight", "method": "wood", "cs": "w9")")["type"], "error");

    // The second round shows that draws are not added to the shared monster row, where coin would
    // grow from 6 to 12.
    for (int time = 0; time < 2; ++time) {
        const Value fight = script(R"("method": "wood", "cs": "w2")");
        EXPECT_EQ(fight["stage"]["uiType"], "4");
        EXPECT_THAT(fight["fightID"].str(), MatchesRegex("r_[0-9]{1,3}"));
        const Value imp = fight["mosterGroup"][0];
        EXPECT_TRUE(imp["data"].isRecord());
        EXPECT_EQ(imp["propObj"].size(), 2);
        // Three imps with two mentions of coin each give 6 draws. lost is mentioned once and gives
        // three nulls.
        EXPECT_EQ(imp["propObj"]["coin"].size(), 6);
        EXPECT_EQ(stringify(imp["propObj"]["coin"][5]), R"([{"pid":"c","snum":1,"num":1}])");
        EXPECT_EQ(stringify(imp["propObj"]["lost"]), "[null,null,null]");
        EXPECT_EQ(stringify(fight["mosterGroup"][1]), R"({"monsterId":"nobody"})");
    }
    // The reward table must not stay in the asset library once the draws are done.
    EXPECT_FALSE(ZAssetManager::getInstance()->getLibObj("coin.jobj", false));
}

TEST_F(SceneScriptTest, DrawsFollowTheWeightsAndNeverRepeatARow) {
    // snum is the weight: of a total of 4, a and b have 1 each and c has 2. The row without one
    // can never come up.
    writeTable("chest", parse(R"([{"pid": "a", "snum": 1, "rnum": 0}, {"pid": "b", "snum": 1, "rnum": 2},
        {"pid": "c", "snum": 2, "rnum": 3}, {"pid": "never"}])"),
               "wpdlb");
    EXPECT_EQ(read("getMosterData", R"("mosters": [{"arr": [{"monsterId": "rat"}]}])"), "[]");

    const Value entries =
        ask("getMosterData",
            R"("mosters": [{"arr": [{"monsterId": "ogre", "num": 2000}]}, {"arr": [{"monsterId": "rat"}]}])")
            ["data"];
    // The rat has no row here and comes back bare, ahead of the ogre that was asked for first.
    EXPECT_EQ(stringify(entries[0]), R"({"monsterId":"rat"})");
    std::map<std::string, int> firstDraws;
    for (const Value& drops : entries[1]["propObj"]["chest"].items()) {
        ASSERT_EQ(drops.size(), 2);
        ASSERT_NE(drops[0]["pid"], drops[1]["pid"]);
        ++firstDraws[drops[0]["pid"].str()];
    }
    EXPECT_EQ(firstDraws.size(), 3u);
    // Of 2000 first draws a quarter, 500, should be a and half, 1000, should be c. The spread is
    // about 20, so a margin of 80 rarely fails by chance.
    EXPECT_NEAR(firstDraws["a"], 500, 80);
    EXPECT_NEAR(firstDraws["c"], 1000, 80);
}

}  // namespace
}  // namespace quorin::test
