/*
 * Drives the launcher's update, its repair commands and the plugin loader from start to exit, with
 * downloads answered by a small HTTP server inside the fixture. A test publishes files, which
 * fills both the server's bodies and the file list given to the update, then runs the update or
 * the plugin start and answers the alerts that come up. Downloads, plugin starts, exits and the
 * final callback are written to one shared event list, so a test can check their order across
 * these parts. Time moves on through explicit advance calls, so a result has to be read after
 * enough of them.
 */
#include <gmock/gmock.h>

#include <map>

#include "logic/boot/PluginLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/ZSql.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/net/Tcp.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The update and the plugin loader against a download server on loopback.
class HotUpdateTest : public EngineTest {
protected:
    HotUpdateTest() {
        useSampleContent();
        Util::connType = 1;
        // The exit is replaced by a note in the event list, so the test process lives on and can
        // tell a restart from a plain quit.
        Util::exit = [this](bool isRestart) { events.push_back(isRestart ? "relaunch" : "quit"); };
        Util::downloadURLArr = Util::getURLArr("files.example/");
        // Port 0 lets the system pick a free port, so the listening has to come before localPort()
        // is read for the redirect of files.example.
        server_->listen(0, "127.0.0.1");
        Settings::current().connectTo.push_back({"files.example", "127.0.0.1", server_->localPort()});
        server_->addEventListener(TcpServer::CONNECT, [this](const Event&, Ref<TcpSocket> client) {
            client->addEventListener(TcpSocket::DATA, [=, this](const Event&, const std::string& request) {
                // The request line "GET /res/a.bin?v=1 HTTP/1.1" becomes the event "res/a.bin":
                // second word, query cut off, leading slash dropped.
                events.push_back(text::before(text::piece(request, " ", 1), "?").substr(1));
                // A path that was never published gets an empty body here, since the map's
                // operator[] creates the entry. The client then sees a 200 reply of length 0, not
                // an error status, and some tests use this as their failed download.
                const std::string& body = served[events.back()];
                client->send(
                    fmt::format("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
                                body.size(), body));
            });
        });
    }

    // The listed size is taken from the bytes given here. A test that changes served afterwards
    // makes the reply disagree with the list.
    void publish(const std::string& path, const std::string& bytes) {
        served[path] = bytes;
        fileData.push(Value::record({{"fileName", "/" + path}, {"fileSize", bytes.size()}, {"time", 5}}));
    }
    // Each run starts with an empty event list and works on a deep copy, so nothing the update
    // does to its list can leak into the next run.
    void update(const Value& reply = Value::record()) {
        events.clear();
        UpdateVersionLogic::getInstance()->show(fileData.deepCopy(), "1.0.9", reply,
                                                [this] { events.push_back("go on"); });
        advance(1000);
    }
    void startPlugins() {
        PluginLogic::getInstance()->start([this] { events.push_back("go on"); });
        advance(1000);
    }
    /// A plugin that came with the launcher, and notes its calls.
    void link(
        const std::string& name, const Function& init = [] {}) {
        // The entry goes straight into fileObject, with no module file behind it. An init that
        // throws stands for a plugin that fails before its start.
        const Function pluginInit = [=, this] { events.push_back(name + " started"); };
        PluginLogic::getInstance()->fileObject.set(
            name, Value::record({{"init", init}, {"pluginInit", pluginInit}}));
    }
    // The advance lets whatever the click sets off take place before the caller looks at the
    // results.
    static void answer(bool isOk) {
        isOk ? ZAlert::instance->clickOK() : ZAlert::instance->clickCancel();
        advance(1000);
    }

    static std::string alertText() { return ZAlert::getCurrObj().opt("cont").str(); }
    static Value storedVersion() { return SaveLogicToTmp::getInstance()->getObject("version"); }
    static File cached(std::string_view path) { return File(Util::tmpDirectoryPath).child(path); }
    static File shipped(const std::string& name) {
        return File(Folders::application()).child("res/gameplugins/" + name);
    }
    static std::string originalModule() {
        return File(buildDir() + "/bin/res/gameplugins/MainPlugin.qmod").read();
    }
    static std::string updatedModule() {
        return File(buildDir() + "/tests/samples/UpdatedPlugin.qmod").read();
    }
    // Flips the lowest bit of the middle byte. The length stays the same, so a size check alone
    // can't notice the damage. The input must hold at least one byte.
    static std::string damaged(std::string bytes) {
        bytes[bytes.size() / 2] ^= 1;
        return bytes;
    }

    std::map<std::string, std::string> served;
    // The const covers just the handle: the list behind it still grows through publish() and
    // shrinks through pop().
    const Value fileData = Value::list();
    /// Downloads, starts and exits, in their order.
    std::vector<std::string> events;

private:
    Ref<TcpServer> server_ = make<TcpServer>();
};

// The list is published in another order than the expected one: global values come first, then the
// loading clip, then the plugin module, after which plugins start, and the rest follows.
TEST_F(HotUpdateTest, FilesComeInTheirOrderWithThePluginsStartedMidwayAndOnlyOnce) {
    link("linked");
    cached("res/old.txt").write("old");
    publish("res/a/juqingbiao.jobj", "{}");
    publish("res/note.txt", "note");
    // Empty bytes give a listed size of 0, which tells the update to delete the cached file. No
    // download is expected for it.
    publish("res/old.txt", "");
    publish("res/plugins/MainPlugin.qmod", updatedModule());
    publish("res/b/juqingbiao.jobj", "{}");
    publish("res/other/Loading.zmc", File(buildDir() + "/content/updates/res/other/Loading.zmc").read());
    publish("res/demovmserver/quanjujingtaibianliang.jobj", R"({"Sheet1": [{"key": "k", "val": 2}]})");
    update();
    // The total depends on the size of the built module and clip, so the question about a large
    // download may or may not appear.
    if (!alertText().empty()) answer(true);

    // The two story tables share a file name in different folders, and either may come first.
    EXPECT_THAT(events, ElementsAre("res/demovmserver/quanjujingtaibianliang.jobj", "res/other/Loading.zmc",
                                    "res/plugins/MainPlugin.qmod", "linked started", "res/note.txt",
                                    HasSubstr("juqingbiao"), HasSubstr("juqingbiao"), "go on"));
    EXPECT_TRUE(Util::pluginObj["isUpdatedPlugin"]);
    EXPECT_EQ(Util::staticObj["k"], 2);
    EXPECT_FALSE(cached("res/old.txt").exists());
    EXPECT_EQ(storedVersion(), "1.0.9");

    // With the same list and version there is nothing left to fetch, and the linked plugin must
    // not start a second time.
    update();
    EXPECT_THAT(events, ElementsAre("go on"));
}

TEST_F(HotUpdateTest, TheVersionIsOnTheDiskWhenTheStartUpGoesOn) {
    publish("res/note.txt", "note");
    Value onDisk;
    UpdateVersionLogic::getInstance()->show(fileData, "1.0.9", Value::record(), [&onDisk] {
        // Dropping the instance inside the callback makes the next read build a new one, which can
        // know the version only from disk. A version written after the callback would be missed
        // here.
        SaveLogicToTmp::instance = nullptr;
        onDisk = storedVersion();
    });
    advance(1000);
    EXPECT_EQ(onDisk, "1.0.9");
}

// The limit lies at 500 KB: 511,999 + 1 = 512,000 = 500 × 1024 bytes brings up the question, and
// one byte less does not.
TEST_F(HotUpdateTest, ALargeUpdateAsksAndDecliningStoresNoVersion) {
    publish("res/a.bin", std::string(511'999, 'x'));
    publish("res/b.bin", "x");
    update();
    EXPECT_EQ(alertText(), "总共更新需要下载大小500.00 KB的文件，是否现在下载？");
    answer(false);
    EXPECT_THAT(events, ElementsAre("go on"));
    EXPECT_FALSE(storedVersion());

    // The same refusal has another outcome for this connection type: the program quits, where with
    // 1 the start went on.
    Util::connType = 0;
    update();
    answer(false);
    EXPECT_THAT(events, ElementsAre("quit"));

    // Without b.bin the total is 511,999, so the download starts unasked even with connType still
    // 0.
    fileData.as<List>()->pop();
    update();
    EXPECT_THAT(events, ElementsAre("res/a.bin", "go on"));
}

TEST_F(HotUpdateTest, TheMainProgramComesAloneAndItsRemovalAlsoEndsInARestart) {
    publish("res/note.txt", "note");
    publish("res/CorePlugin.qmod", updatedModule());
    update();
    EXPECT_THAT(alertText(), HasSubstr("主程序更新，总共大小:"));
    // The first click accepts the download, the second the restart. note.txt is not fetched in
    // this pass and no version is stored, so the next run still has it to do.
    answer(true);
    answer(true);
    EXPECT_THAT(events, ElementsAre("res/CorePlugin.qmod", "relaunch"));
    EXPECT_FALSE(storedVersion());

    // Index 1 is the main program, and size 0 now asks for its removal. With isLoadModule off the
    // entry is passed over and the ordinary file gets its turn; with it on, the cached module is
    // deleted and a restart is demanded.
    fileData[1].set("fileSize", 0);
    Util::isLoadModule = false;
    update();
    EXPECT_THAT(events, ElementsAre("res/note.txt", "go on"));
    Util::isLoadModule = true;
    update();
    EXPECT_EQ(alertText(), "主程序已更新，请重启游戏");
    EXPECT_FALSE(cached("res/CorePlugin.qmod").exists());
}

TEST_F(HotUpdateTest, TheThirdFailureInARowAsksAndTheRetriesGoOnMeanwhile) {
    publish("res/note.txt", "note");
    // Two bytes arrive where the list says four, so the HTTP reply is complete yet each attempt
    // fails on its length.
    served["res/note.txt"] = "no";
    update();
    advance(3000);
    EXPECT_EQ(alertText(), "");
    advance(3000);
    EXPECT_EQ(alertText(), "下载异常，点击确定重新尝试下载");
    EXPECT_EQ(logged("下载错误:res/note.txt:4 len:2"), 3);

    // The alert is left unanswered on purpose. A retry behind it succeeds, and that must also take
    // the alert away.
    served["res/note.txt"] = "note";
    advance(30'000);
    EXPECT_EQ(alertText(), "");
    EXPECT_EQ(events.back(), "go on");
    EXPECT_EQ(cached("res/note.txt").read(), "note");
}

TEST_F(HotUpdateTest, AnApplicationIsOfferedOnlyWhenItsFirstTwoNumbersAreHigher) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"1.9.0", "1.10.0", true}, {"2.0.0", "1.5.0", false}, {"1.2.3", "1.2.9", false}, {"1.2", "", false}};
    for (const auto& [installed, offered, isOffered] : cases) {
        Util::appVer = installed;
        update(Value::record(
            {{"versionInfo", fmt::format(R"({{"desktopUpdate": "{}", "apkUpdate": "9.9"}})", offered)}}));
        EXPECT_EQ(text::contains(alertText(), "客户端已经升级到了"), isOffered) << installed;
        // An open offer holds the start back, so no event may have come in by then.
        EXPECT_EQ(events.empty(), isOffered) << installed;
    }
}

// With nothing stored, the package's version is reported unchanged. Otherwise its leading parts
// are joined to the stored last part: 1.1.2 with 1.0.7 gives 1.1.7, and a package of one part
// leaves an empty front, ".34". A stored version with higher leading numbers, 1.2.7 against 1.1.2,
// stands as it is.
TEST_F(HotUpdateTest, TheReportedVersionKeepsTheStoredLastPart) {
    EXPECT_EQ(UpdateVersionLogic::getVersion("35"), "35");
    const std::array<const char*, 3> cases[] = {
        {"34", "35", ".34"}, {"1.0.7", "1.1.2", "1.1.7"}, {"1.2.7", "1.1.2", "1.2.7"}};
    for (const auto& [stored, package, reported] : cases) {
        SaveLogicToTmp::getInstance()->save("version", stored);
        EXPECT_EQ(UpdateVersionLogic::getVersion(package), reported);
    }
}

TEST_F(HotUpdateTest, SuspectFilesAreFetchedAgainWithoutAVersion) {
    served["res/note.txt"] = "note";
    SaveLogicToTmp::getInstance()->save("downloadErrFile",
                                        json::parse(R"({"res/note.txt": {"fileSize": 4, "time": 1}})"));
    UpdateVersionLogic::getInstance()->errorCatchClear();
    advance(1000);
    EXPECT_EQ(alertText(), "总共有1个异常文件，总下载大小4.00 B，是否现在下载？");
    // One click starts the download, the next confirms the restart.
    answer(true);
    answer(true);
    EXPECT_THAT(events, ElementsAre("res/note.txt", "relaunch"));
    EXPECT_FALSE(storedVersion());

    // The second call finds nothing, so the repaired file must have left the stored list of
    // suspects.
    UpdateVersionLogic::getInstance()->errorCatchClear();
    advance(1000);
    EXPECT_THAT(alertText(), HasSubstr("未找到有异常的下载文件"));
}

TEST_F(HotUpdateTest, TheAccountsDatabaseIsClearedOnlyOnConfirmationAndStaysGone) {
    ZSql::getInstance()->init("someone", "a key");
    const File database(ZSql::getInstance()->dbPath);
    for (const bool isConfirmed : {false, true}) {
        UpdateVersionLogic::getInstance()->catchClear();
        advance(1000);
        answer(isConfirmed);
        // A write after the clearing must not bring the file back. In the declined round the
        // database simply remains.
        ZSql::getInstance()->save("late", "write");
        EXPECT_EQ(database.exists(), !isConfirmed);
    }
    answer(true);
    EXPECT_THAT(events, ElementsAre("relaunch"));
}

TEST_F(HotUpdateTest, AnApplicationThatCannotBeInstalledDoesNotHoldUpTheStart) {
    Util::appVer = "1.0.0";
    // Nothing is published under this path, so the package arrives empty. The failed installation
    // is logged and the start still goes on.
    UpdateVersionLogic::getInstance()->updatePath = "http://files.example/apk/";
    update(Value::record({{"versionInfo", R"({"desktopUpdate": "1.1.0"})"}}));
    answer(true);
    EXPECT_TRUE(takeError("无法安装更新"));
    EXPECT_THAT(events, ElementsAre("apk/ketheran.tar.gz", "go on"));
}

using PluginLogicTest = HotUpdateTest;

TEST_F(PluginLogicTest, OnlyListedFilesLoadAndAnUpdatedOneHidesTheShippedOne) {
    // The name differs in case from the file and must still match, while the row without a name
    // has to be passed over.
    provideTable("插件加载配置", json::parse(R"({"Sheet1": [{"name": "MAINPLUGIN.QMOD"}, {}]})"));
    // The shipped copy is damaged, so it could not stand in unnoticed for the cached one.
    shipped("MainPlugin.qmod").write(damaged(originalModule()));
    shipped("Unlisted.qmod").write("no module");
    cached("res/plugins/MainPlugin.qmod").write(updatedModule());
    link("broken", [] { fail("no room"); });
    link("sound");
    startPlugins();
    // The second start just calls back: "sound started" appears once, "go on" twice.
    startPlugins();

    EXPECT_TRUE(takeError("no room"));
    EXPECT_THAT(events, ElementsAre("sound started", "go on", "go on"));
    EXPECT_EQ(PluginLogic::getInstance()->fileObject["MainPlugin.qmod"]["getID"](), "ZHitNumPlugin");
    EXPECT_TRUE(Util::pluginObj["isUpdatedPlugin"]);
}

TEST_F(PluginLogicTest, ARefusedModuleNeverRunsAndIsFetchedAgain) {
    cached("res/plugins/MainPlugin.qmod").write(damaged(updatedModule()));
    served["res/plugins/MainPlugin.qmod"] = updatedModule();
    startPlugins();
    EXPECT_TRUE(takeError("加载插件:MainPlugin.qmod"));
    EXPECT_EQ(alertText(), "插件:“MainPlugin.qmod”加载异常，已重新下载，请重启游戏尝试");
    answer(true);

    EXPECT_THAT(events, ElementsAre("res/plugins/MainPlugin.qmod", "quit"));
    // The new module is on disk but doesn't run in this session, which is why the alert asks for a
    // restart.
    EXPECT_FALSE(Util::pluginObj["isUpdatedPlugin"]);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binaries.
    EXPECT_TRUE(cached("res/plugins/MainPlugin.qmod").read() == updatedModule());
}

TEST_F(PluginLogicTest, ARefusedCopyThatCannotBeReplacedGivesWayToTheShippedOne) {
    cached("res/plugins/MainPlugin.qmod").write(damaged(updatedModule()));
    // No replacement is published, so the reply is empty. The refused copy must be deleted all the
    // same, or it would go on hiding the shipped one at later starts.
    startPlugins();
    allowErrors("MainPlugin.qmod");
    EXPECT_EQ(alertText(), "下载插件:“MainPlugin.qmod”异常，请重启游戏重试");
    EXPECT_FALSE(cached("res/plugins/MainPlugin.qmod").exists());
}

}  // namespace
}  // namespace quorin::test
