/*
 * Covers the start of the game up to the login, and the keeper that counts and saves the time
 * played. Two servers take part: `web` hands out its queued answers in the order of the fetches,
 * while the fake game server answers by request type through serve(). A test queues the web
 * answers before start(), then reads which game requests followed. The tests of the time keeper
 * share the fixture but call the keeper directly.
 */
#include "logic/session/GameLogic.h"

#include "SessionTest.h"
#include "logic/session/SaveTimeLogic.h"
#include "platform/storage/File.h"
#include "runtime/Strings.h"
#include "support/engine/WebServer.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/BanWord.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Time.h"
#include "ui/account/Login.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GameLogicTest : public test::SessionTest {
protected:
    GameLogicTest() {
        // The refused role list stops the session right after the login, so no role is loaded. The
        // saved user lets the login go ahead without a screen.
        answers["getRoleList"] = R"({"type":"error"})";
        Util::appConfig.set("stopservercheck", "web.example/notice");
        Util::appConfig.set("getservertime", "http://web.example/time");
        SaveLogic::getInstance()->saveObject("userInfo", json::parse(R"({"un":"ann","pw":"x"})"));
    }

    void start() {
        GameLogic::getInstance()->start();
        serve();
    }

    test::WebServer web;
};

TEST_F(GameLogicTest, TheGateSetsTheClockLoadsTheWordsAndLogsIn) {
    std::vector<std::string> units;
    // The time goes out as one number per digit, the character code plus the shift: '1' has code
    // 49 and is sent as 49 + timeShift.
    for (const char digit : std::string("1800000000"))
        units.push_back(std::to_string(digit + Settings::current().timeShift));
    // The notice is fetched before the time, so it is queued first. Blank text counts as no
    // notice.
    web.willAnswer(" \r\n");
    web.willAnswer(text::join(units, ","));
    start();

    EXPECT_NEAR(Util::timestamp(), 1.8e12, 5000);
    EXPECT_EQ(sent("version").size(), 1u);
    EXPECT_THAT(sent("login", "username"), ElementsAre("ann"));
    EXPECT_EQ(BanWord::getIsBan("我是Admin"), "admin");
    EXPECT_EQ(BanWord::getIsBan("灰谷"), std::nullopt);
}

TEST_F(GameLogicTest, ANoticeEndsTheGame) {
    bool hasQuit = false;
    Util::exit = [&] { hasQuit = true; };
    web.willAnswer("维护中");
    start();
    EXPECT_EQ(confirmAlert(), "维护中");
    EXPECT_TRUE(hasQuit);
    EXPECT_THAT(asked, IsEmpty());
}

TEST_F(GameLogicTest, FailedFetchesHoldNothingUpButAForcedMailDoes) {
    const double before = Util::timestamp();
    int mailChecks = 0;
    Util::appConfig.set("noUpdate", "true");
    Util::pluginObj.set("checkMail", Function([&] { return ++mailChecks > 0; }));
    // Nothing is queued on `web`, so both fetches fail. The start still reaches the mail check,
    // whose true result keeps the login from being sent.
    start();
    EXPECT_EQ(mailChecks, 1);
    EXPECT_THAT(asked, IsEmpty());
    EXPECT_NEAR(Util::timestamp(), before, 5000);
}

TEST_F(GameLogicTest, ARefusedLoginWaitsForThePlayer) {
    answers["login"] = R"({"type":"error","code":5})";
    start();
    // Five more seconds would show a login that is repeated on its own.
    advance(5000);
    serve();
    EXPECT_TRUE(Login::instance);
    EXPECT_EQ(sent("login").size(), 1u);
}

TEST_F(GameLogicTest, APausedSDKIsAskedForItsLoginOnceItIsActive) {
    struct Sdk : EventDispatcher {
        // Whatever member is asked for, the answer is the same counting function, so the test does
        // not depend on the name of the SDK's login.
        Value getMember(Key) override {
            return Function([this] { ++logins; });
        }
        int logins = 0;
    };
    const auto sdk = make<Sdk>();
    Util::CHANNEL = "corvel";
    Util::rootObject = Value::record({{"sdkActive", false}});
    Util::rootObject.set("getSDK", Function([sdk] { return sdk; }));
    Util::rootObject.set("SDKInitFinRet", Function([](const Function& ready) { ready(); }));
    start();
    advance(3000);
    EXPECT_EQ(sdk->logins, 0);
    Util::rootObject.set("sdkActive", true);
    advance(3000);

    EXPECT_EQ(sdk->logins, 1);
    EXPECT_THAT(sent("login"), IsEmpty());
    EXPECT_TRUE(sdk->hasEventListener("StatusEvent"));
    GameLogic::instance->dispose();
    // The listener must go with the logic, as the SDK object outlives it.
    EXPECT_FALSE(sdk->hasEventListener("StatusEvent"));
}

using SaveTimeLogicTest = GameLogicTest;

TEST_F(SaveTimeLogicTest, CountsThroughPausesButNotGapsAndSavesEachMinuteAndAtLogout) {
    const auto keeper = SaveTimeLogic::getInstance();
    const auto store = SaveLogic::getInstance();
    advance(1000);
    // Before start() a save sends nothing, as the empty request list below shows. The second that
    // has passed is not counted either: the first frame brings the time to 30.
    keeper->save();
    keeper->start();
    advanceFrames();
    EXPECT_EQ(keeper->getAllTime(), 30);

    Util::pauseAll(true);
    // 30 + 59'900 is 59'930, just short of a minute. The first 200 ms of serve() cross it, and the
    // time is saved close to 60'000.
    advance(59'900);
    EXPECT_THAT(server->requests, IsEmpty());
    serve();
    EXPECT_NEAR(store->readFromSql("allTime").toNumber(), 60'010, 10);
    EXPECT_EQ(sent("version").size(), 1u);

    const double played = keeper->getAllTime();
    store->logout();
    // The logout stores the time without another version request.
    serve();
    EXPECT_EQ(SaveLogic::getInstance()->readFromSql("allTime"), played);
    EXPECT_EQ(sent("version").size(), 1u);
    EXPECT_FALSE(SaveTimeLogic::instance);
}

TEST_F(SaveTimeLogicTest, NewMailIsDownloadedWithGrowingWaits) {
    int refreshes = 0;
    Util::pluginObj.set("mailUpdate", Function([&] { ++refreshes; }));
    Util::downloadURLArr = Util::getURLArr(test::WebServer::kAddress);
    answers["version"] =
        R"({"version":"9","fileData":[{"fileName":"res/vmserver/youjian.jobj","fileSize":7,"time":1},
        {"fileName":"youjian.jobj"},{"fileName":"../youjian.jobj"}]})";
    allowErrors("../youjian.jobj");
    const auto keeper = SaveTimeLogic::getInstance();
    keeper->start();
    advance(100);
    keeper->save();
    serve();

    // The first download has already failed for want of an answer. The second gets 2 bytes where 7
    // are announced, and the third gets exactly 7.
    web.willAnswer("{}");
    web.willAnswer(R"({"a":1})");
    advance(6700);
    EXPECT_EQ(web.requests().size(), 2u);
    EXPECT_EQ(refreshes, 0);
    advance(200);
    EXPECT_EQ(refreshes, 1);
    EXPECT_THAT(web.requests().at(2).target, testing::StartsWith("/res/vmserver/youjian.jobj?rand="));
    EXPECT_TRUE(File(Util::tmpDirectoryPath).child("res/vmserver/youjian.jobj").exists());

    // The new version is reported once the file has arrived.
    keeper->save();
    EXPECT_EQ(server->requests.back().json["version"], "9");
}

}  // namespace
}  // namespace quorin
