/*
 * Runs the session driver against a fake server, from the version check through login, role choice
 * and plugin steps to the libraries it holds. A test writes its answers by request type, logs in,
 * which serves requests until none is left, and then reads what was sent or what the singletons
 * now hold. The gate stores its continuation in `resume`, so a filled `resume` shows that the load
 * chain got as far as the plugin steps, and an empty one that it stopped short of them.
 */
#include "SessionTest.h"
#include "game/role/RoleInfo.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/ZSql.h"
#include "support/engine/Assets.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Cipher.h"
#include "tooles/util/Time.h"
#include "ui/account/UIRegLogic.h"
#include "ui/account/UISaveSelect.h"

namespace quorin {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Its first plugin step holds the load chain just short of the stage switcher.
class GameConnectTest : public test::SessionTest {
protected:
    // With NaN as its time limit the gate does not run out: the plugin test lets ten seconds pass
    // and the gate is still the step that waits.
    GameConnectTest() { GameConnect::addGameInitConnFun(gate, "gate", kNaN); }

    /// The role that was last played on this device.
    static void keepLocalRole(std::string_view role) {
        // The user's database is set up before the record is saved. Call this before logIn(),
        // which looks for the local role.
        ZSql::getInstance()->init("ann", Util::getPWKey("ann"));
        SaveLogic::getInstance()->saveToSql("roleInfo", json::parse(role), false);
    }

    Function resume;
    Function gate = [this](const Function& done) { resume = done; };
};

TEST_F(GameConnectTest, TheVersionCheckSendsTheBuildAndTakesTheServersClock) {
    answers["version"] = R"({"serverDate":1800000000000})";
    int done = 0;
    // The last of three parts is sent, so "1.2.345" gives "345". No version gives "0", and ".5",
    // which lacks three parts, goes out whole.
    for (const MaybeText& version : {MaybeText("1.2.345"), MaybeText(), MaybeText(".5")}) {
        driver->checkVersion(
            version, [&](int step) { done += step; }, Value::list({10}));
        serve();
    }
    EXPECT_THAT(sent("version", "version"), ElementsAre("345", "0", ".5"));
    // Each of the three callbacks is handed the 10 from its argument list.
    EXPECT_EQ(done, 30);
    EXPECT_TRUE(Util::isConnServerSuccess);
    EXPECT_NEAR(Util::timestamp(), 1.8e12, 1000);
}

TEST_F(GameConnectTest, TheVersionCheckGivesUpOnceOrIsSkippedInLocalMode) {
    Util::connType = 1;
    int done = 0;
    driver->checkVersion("1", [&] { ++done; });
    // The wait ends between 4900 and 5100 ms. The request is answered only after that, and the
    // late answer must neither call back again nor count as a connection.
    advance(4900);
    EXPECT_EQ(done, 0);
    advance(200);
    serve();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Util::isConnServerSuccess);

    driver->start(Value::list({GameConnect::kLoopback}).as<List>());
    // In loopback mode the callback runs within the call: `done` goes from 1 to 2 with no time
    // advanced and no request queued.
    driver->checkVersion("1", [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(Util::isConnServerSuccess && server->isVMStart && server->requests.empty());
}

TEST_F(GameConnectTest, ALoginLoadsTheRoleFromTheServersNewerRecords) {
    answers["getJsonVersion"] = R"({"data":{"sv_fightInfo":5,"sv_json_currGameStageInfo":5}})";
    answers["getJson sv_fightInfo"] = R"({"data":{"minfo":{"user":{"totalExp":77},"gone":{"isDie":true}}}})";
    answers["getJson sv_json_currGameStageInfo"] = R"({"data":{"sceneid":"town"}})";
    logIn();

    // The password sent is the key made from the user name, not the text that logIn() passes.
    EXPECT_THAT(sent("login", "password"), ElementsAre(Util::getPWKey("ann")));
    EXPECT_EQ(SaveLogic::getInstance()->getKey(), "ann_7");
    EXPECT_EQ(Util::roleId(), "7");
    EXPECT_THAT(sent("saveJson", "roleId"), Each("7"));
    EXPECT_THAT(sent("getOrder", "noType"), ElementsAre("2"));
    const auto role = RoleInfo::getInstance();
    // The product is zero if either table came out empty, so one check covers both.
    EXPECT_GT(role->prop.size() * role->wuqi().size(), 0);
    EXPECT_EQ(role->getTotalExp(), 77);
    EXPECT_EQ(ParseMosterLogic::fightInfo["minfo"].size(), 2);
    EXPECT_EQ(driver->stageData["sceneid"], "town");
    EXPECT_TRUE(resume);
    EXPECT_FALSE(GameConnect::isLoginFin);
}

TEST_F(GameConnectTest, AnItemTableThatWasNotInstalledIsWaitedForAndPrepared) {
    allowErrors("没有找到文件");
    // Both copies have to be out of reach: the cached one is deleted, and the one of the sample
    // content is hidden by moving the application directory.
    File(Util::tmpDirectoryPath + Util::tablePath("daojubiao.jobj")).remove();
    Util::applicationDirectoryPath = test::tempDir();
    logIn();
    EXPECT_FALSE(resume);

    test::writeTable("道具表", json::parse(R"({"道具表":{"gem":[{"id":"gem","name":"宝石"}]}})"));
    advance(200);
    EXPECT_EQ(RoleInfo::getInstance()->prop["gem"]["name"], "宝石");
}

TEST_F(GameConnectTest, EachRefusalOnTheWayOffersAnotherTry) {
    answers["login"] = answers["getRoleList"] = answers["getJsonVersion"] = R"({"type":"error","code":5})";
    logIn();
    // An answer is looked up when it is served, so each refusal is lifted before the serve() that
    // handles the retry.
    answers.erase("login");
    EXPECT_EQ(confirmAlert(), "登陆异常，错误号:5");
    serve();
    answers["getRoleList"] = kOneRole;
    EXPECT_THAT(confirmAlert(), HasSubstr("获取用户列表错误，错误号:5"));
    serve();
    answers.erase("getJsonVersion");
    EXPECT_THAT(confirmAlert(), HasSubstr("同步玩家数据异常，错误号:5"));
    serve();

    // The login goes out twice, for the first try and its own retry. The two later retries repeat
    // their own step and do not log in again.
    EXPECT_THAT(sent("login", "username"), ElementsAre("ann", "ann"));
    EXPECT_TRUE(resume);
}

TEST_F(GameConnectTest, AWrongPasswordLogsOut) {
    answers["login"] = R"({"type":"error","code":0})";
    logIn();
    EXPECT_THAT(confirmAlert(), HasSubstr("密码可能已经变更"));
    // Code 0 ends the session once the alert is confirmed, where code 5 offers another try.
    EXPECT_FALSE(GameConnect::instance);
    EXPECT_TRUE(server->isStop);
}

TEST_F(GameConnectTest, TheUpdateLogOpensOnceForEachDownload) {
    SaveLogicToTmp::getInstance()->save("downloadConfig",
                                        json::parse(R"({"res/other/gengxinrizhi.zbook":"9_1"})"));
    const auto letter = make<EventDispatcher>();
    Util::pluginObj.set("书信", Function([letter] { return letter; }));
    driver->login("ann", "typed");
    EXPECT_THAT(server->requests, IsEmpty());
    letter->dispatchEventWith("closestart");
    // The second event must not log in again, so one request is queued, not two.
    letter->dispatchEventWith("closestart");
    EXPECT_EQ(server->requests.size(), 1u);

    GameConnect::isShowUpdateLog = true;
    driver->login("ann", "typed");
    // No close event is sent this time, yet the count rises to two: the second login is not held
    // back by the log.
    EXPECT_EQ(server->requests.size(), 2u);
}

TEST_F(GameConnectTest, TheLocalRoleIsEnteredUnderTheServersName) {
    // The id is a number here and text in the server's list, and the two still match. The name
    // then comes from the server, the gold from this record.
    keepLocalRole(R"({"roleId":7,"roleName":"Old","job":1,"username":"ann","gold":9})");
    answers["getRoleList"] = R"({"data":[{"roleId":"7","roleName":"New"},{"roleId":8,"roleName":"Other"}]})";
    logIn();
    EXPECT_EQ(RoleInfo::getInstance()->roleName(), "New");
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 9);
}

TEST_F(GameConnectTest, ALocalRoleThatTheServerLacksIsRegisteredAndSavesUnderItsNewId) {
    keepLocalRole(R"({"roleId":3,"roleName":"Old","job":2,"username":"ann","gold":9})");
    answers["registerRole"] = R"({"data":{"roleId":12}})";
    logIn();
    EXPECT_THAT(sent("registerRole", "roleName"), ElementsAre("Old"));
    // Each alone would also hold for an empty list. Contains demands at least one save, and no
    // save may go out under the old id 3.
    EXPECT_THAT(sent("saveJson", "roleId"), testing::AllOf(Contains("12"), Each("12")));
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 9);
}

TEST_F(GameConnectTest, ATakenNameLeadsBackToTheCharacterChoice) {
    keepLocalRole(R"({"roleId":3,"roleName":"Old","job":1,"username":"ann"})");
    answers["registerRole"] = R"({"type":"error","code":0})";
    logIn();
    // The screen waits for the alert to be confirmed.
    EXPECT_FALSE(UIRegLogic::instance);
    EXPECT_THAT(confirmAlert(), HasSubstr("“Old”"));
    EXPECT_TRUE(UIRegLogic::instance);
    EXPECT_FALSE(driver->currRegisterRoleData);
}

TEST_F(GameConnectTest, AfterALogoutThePlayerPicksTheRole) {
    // With this mark set, even a single role on the server is not entered by itself.
    SaveGlobalLogic::getInstance()->saveObject("logout", true);
    logIn();
    EXPECT_TRUE(UISaveSelect::instance);
    EXPECT_THAT(sent("getJsonVersion"), IsEmpty());

    driver->setLocalData(json::parse(kOneRole)["data"][0]);
    EXPECT_EQ(Util::roleId(), "7");
    EXPECT_FALSE(SaveGlobalLogic::getInstance()->getObject("logout"));
}

TEST_F(GameConnectTest, LocalPlayAsksForTheVariantAndResumesItsRole) {
    Util::isTmpConnLocal = true;
    answers["getRoleList"] = "{}";
    logIn();
    EXPECT_THAT(sent("login", "forceSendToServer"), ElementsAre(""));
    EXPECT_THAT(confirmAlert(), HasSubstr("和谐模式"));
    EXPECT_TRUE(Util::isHexie() && UIRegLogic::instance);

    // Requests left over from the first login would otherwise be answered along with those of the
    // second.
    server->requests.clear();
    answers["getRoleList"] = kOneRole;
    logIn();
    EXPECT_TRUE(resume);
}

TEST_F(GameConnectTest, PluginStepsRunInOrderWhateverTheyDo) {
    std::string ran;
    // A step is finished by passing that step itself to `done`. This one passes another step and
    // then nothing, so neither call moves the chain on and it has to time out.
    const Function silent = [&](const Function& done) {
        ran += "silent ";
        done(gate);
        done();
    };
    const Function removed = [&] { ran += "removed "; };
    const Function last = [&] { ran += "last"; };
    GameConnect::addGameInitConnFun(silent, "first label", 60'000);
    GameConnect::addGameInitConnFun(removed);
    GameConnect::addGameInitConnFun([&] { fail("{}", ran += "broken "); });
    GameConnect::addGameInitConnFun(last, {}, 2000);
    // Adding a known step again changes its limit in place: `silent` runs once, second in line,
    // and gives up after 1000 ms instead of 60'000.
    GameConnect::addGameInitConnFun(silent, {}, 1000);
    GameConnect::removeGameInitConnFun(removed);
    logIn();
    advance(10'000);
    resume(gate);
    advance(900);
    EXPECT_EQ(ran, "silent ");
    advance(200);
    // The step that throws does not hold up the next one, so both have run within 200 ms.
    EXPECT_EQ(ran, "silent broken last");
    EXPECT_TRUE(takeError("必须要传入一个参数") && takeError("初始化插件超时:2 ") &&
                takeError("初始化插件错误"));

    EXPECT_FALSE(GameConnect::isLoginFin);
    // Any step's continuation will do, as the argument names the step that is done. `last` is the
    // final one, so the login is finished.
    resume(last);
    EXPECT_TRUE(GameConnect::isLoginFin);
}

TEST_F(GameConnectTest, ALibraryIsHeldAndLetGoWithWhatItReliesOn) {
    const Value hero = test::provideLibrary("英雄", "person");
    const Value sword = test::provideLibrary("sword", "other");
    hero.set("relyArr", Value::list({"sword", "火"}));
    // The two rely on each other, so a walk along these lists must stop at a library it has
    // already met.
    sword.set("relyArr", Value::list({"英雄"}));

    driver->addHoldLibArr("英雄");
    driver->addHoldLibArr(hero);
    // The hero is added by name and by object but held once: hero, sword and fire make three.
    EXPECT_EQ(driver->holdLibArr->size(), 3);
    EXPECT_TRUE(driver->checkIsHodLib("sword.qmod") && driver->checkIsHodLib("huo.zmc"));
    const Value fire = test::provideLibrary("火", "effect");
    EXPECT_TRUE(Util::checkIsHoldLib(fire)) << "held by name before it was loaded";

    // Holds are not counted. Starting from the sword, one removal reaches the hero, added twice,
    // and through it the fire.
    driver->removeHoldLibArr(sword);
    EXPECT_EQ(driver->holdLibArr->size(), 0);
}

}  // namespace
}  // namespace quorin
