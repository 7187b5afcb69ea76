#include <gmock/gmock.h>

#include "game/debug/DebugUDP.h"
#include "platform/storage/Settings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "support/GameTest.h"
#include "tooles/Log.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using testing::ElementsAre;

/// The console with one peer, "dev", that it reaches through the hook for clients of the game's server.
class ConsoleTest : public test::GameTest {
protected:
    void SetUp() override {
        console = DebugUDP::getInstance();
        ZUDPConnect::serverSend = Function([this](const std::string& name, const Value& record) {
            EXPECT_EQ(name, "dev");
            sent.push_back(record);
        });
        console->udp->receHandle(
            Value::record({{"type", "userName"}, {"userName", "dev"}, {"appId", "zclient"}}), true);
    }

    void receive(const Value& message) {
        message.set("name", "dev");
        console->udp->receHandle(message, true);
    }

    std::vector<std::string> sentTypes() const {
        std::vector<std::string> types;
        for (const Value& record : sent) types.push_back(record["type"].str());
        return types;
    }

    static Value push(std::string_view path, std::string_view bytes) {
        const Value file = Value::record({{"ba", make<Bytes>(std::string(bytes))}, {"path", path}});
        return Value::record({{"type", "saveFile"}, {"ba", make<Bytes>(compress(amf3::encode(file)))}});
    }

    Ref<DebugUDP> console;
    std::vector<Value> sent;
};

TEST_F(ConsoleTest, AnnouncedPeersGetTheTableWithoutItsFunctionsAndRunCommands) {
    std::vector<std::string> runs;
    DebugUDP::addCommend("greet", Function([&](const std::string& parameter, const MaybeText& name) {
                             runs.push_back(parameter + "/" + name.value_or("none"));
                         }),
                         "first")
        .set("parameter", "whom");
    DebugUDP::addCommend("greet", Function([&](const std::string& parameter, const MaybeText& name) {
                             runs.push_back("second " + parameter + "/" + name.value_or("none"));
                         }),
                         "second");
    receive(Value::record({{"type", "quorinDebug"}}));
    ASSERT_THAT(sentTypes(), ElementsAre("debugOK"));
    const Value greet = sent[0]["value"]["greet"];
    EXPECT_EQ(greet["desc"], "second");
    EXPECT_FALSE(greet.has("fun"));
    EXPECT_EQ(sent[0]["name"], console->udp->name());
    EXPECT_TRUE(console->startDebugPid.has("dev"));

    receive(Value::record({{"type", "command"}, {"command", "greet"}, {"parameter", "all"}}));
    receive(Value::record({{"type", "command"}, {"command", "missing"}}));
    console->runCommend("greet", "here");
    DebugUDP::addCommend("fails", Function([] { fail("boom"); }));
    receive(Value::record({{"type", "command"}, {"command", "fails"}}));
    EXPECT_THAT(runs, ElementsAre("second all/dev", "second here/none"));
    EXPECT_EQ(logged("boom"), 1);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ConsoleTest, APushedFileIsConfirmedOnlyOnceInstalled) {
    receive(push("res/a.txt", "A"));
    std::vector<std::string> installed;
    DebugUDP::saveFileFun = Function([&](const Ref<Bytes>& bytes, const std::string& path) {
        if (path == "res/locked.txt") fail("the disk is full");
        installed.push_back(path + "=" + std::string(bytes->view()));
    });
    receive(push("../outside.txt", "B"));
    receive(push("/etc/outside.txt", "C"));
    receive(push("res/locked.txt", "D"));
    receive(push("res/b.txt", "E"));
    receive(Value::record({{"type", "saveFile"}, {"ba", make<Bytes>("not zlib")}}));

    EXPECT_THAT(installed, ElementsAre("res/b.txt=E"));
    ASSERT_THAT(sentTypes(),
                ElementsAre("showLog", "showLog", "showLog", "showLog", "saveFileOK", "showLog"));
    EXPECT_NE(sent[0]["value"].str().find("res/a.txt"), std::string::npos);
    EXPECT_NE(sent[1]["value"].str().find("../outside.txt"), std::string::npos);
    EXPECT_NE(sent[3]["value"].str().find("the disk is full"), std::string::npos);
    DebugUDP::saveFileFun = {};
}

TEST_F(ConsoleTest, TheLogStreamsToEachWatchingPeerOnceUntilItStops) {
    Util::appConfig.set("debug", "true");
    Log::debug("before");
    console->startLog("dev");
    console->startLog("dev");
    ASSERT_THAT(sentTypes(), ElementsAre("debugCatch", "debugCatch"));
    EXPECT_EQ(sent[0]["value"][0]["str"], "before");

    sent.clear();
    Log::debug("after");
    ASSERT_THAT(sentTypes(), ElementsAre("appendLog"));
    EXPECT_EQ(sent[0]["value"]["str"], "after");

    sent.clear();
    receive(Value::record({{"type", "quit"}}));
    console->stopLog("dev");
    Log::debug("unheard");
    ASSERT_THAT(sentTypes(), ElementsAre("showLog"));
    EXPECT_EQ(sent[0]["value"], "已停止连接的客户端日志输出~");
}

TEST_F(ConsoleTest, ADeviceCommandAnswersTheLinksOwnListenersOnly) {
    std::vector<std::string> heard;
    console->udp->addListenerFun(Function([&](const std::string& kind, const Value& record) {
        heard.push_back(kind + ":" + record["value"].str());
    }));
    console->showlog("typed here");
    console->startLog({});
    EXPECT_THAT(heard, ElementsAre("message:typed here"));
    EXPECT_TRUE(sent.empty());
}

TEST_F(ConsoleTest, TheGroupIsJoinedOnlyByAGameSetUpForDebugging) {
    Settings::current().debug.token = "secret";
    Util::appConfig.set("debug", "false");
    EXPECT_EQ(console->start(), 0);
    EXPECT_TRUE(console->isStart);
    EXPECT_FALSE(console->udp->getNearID());
    EXPECT_EQ(logged("当前连接:"), 0);
}

}  // namespace
}  // namespace quorin
