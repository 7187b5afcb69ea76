/*
 * Starts the whole program in a test process and checks how configuration, restarts, pauses, saves
 * and the Back key behave around it. The fixture lays out the folders, and boot() then hands
 * MainLogic a launcher table, options and an exit function that just records its argument.
 * Whatever a test changes in the options or the stored config has to be in place before boot().
 * Simulated time is advanced after each start or key press so that the effects can settle. The
 * tests of config text and of the core library need no running program and skip boot().
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "game/debug/DebugUDP.h"
#include "logic/boot/Game.h"
#include "logic/boot/MainLogic.h"
#include "logic/session/GameConnect.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "plugins/CoreGameLib.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "support/GameTest.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/DieUI.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

/// Starts the main program as a launcher would, on the sample content and with no server to be reached.
class BootTest : public GameTest {
protected:
    BootTest() {
        Settings& settings = Settings::current();
        settings.dataDir = tempDir() + "/data";
        settings.appDir = tempDir() + "/app";
        settings.connectTo.push_back({"play.ashvale.example", "127.0.0.1", 1});
        // The app folder must exist before a link can be made inside it. The link lets each test
        // use the built content without a copy.
        std::filesystem::create_directories(settings.appDir);
        std::filesystem::create_directory_symlink(buildDir() + "/content/installed",
                                                  settings.appDir + "/gameres");
    }

    void boot(double width = 1000, double height = 600) {
        NativeStage::instance()->setWindowSize(width, height);
        // Records the request instead of ending the process: true asks for a restart, false for a
        // plain quit.
        const Function exit = [this](bool isRestart) { exits.push_back(isRestart); };
        make<MainLogic>(NativeStage::instance(), width, height, exit, launcher, nullptr, false, options);
        advance(kSettleMs);
    }

    static std::string alertText() { return ZAlert::getCurrObj().opt("cont").str(); }
    static void press(int keyCode) {
        Input::pressKey(keyCode);
        advance(kSettleMs);
    }
    // Applies the config to the global state and returns the server list as text, several servers
    // being joined by commas.
    static std::string serversOf(std::string_view config) {
        Game::applyConfig(config);
        return Value(Util::clientURL).str();
    }

    static constexpr double kSettleMs = 1200;
    const Value launcher = Value::record();
    const Value options =
        json::parse(R"({"vmDir": "demovmserver", "showStats": false, "noLoadPlugin": true})");
    std::vector<bool> exits;
};

TEST_F(BootTest, TheOptionsAndTheGlobalValuesReachTheEngine) {
    options.set("isDemo", false);
    options.set("vtype", "Beta");
    options.set("CHANNEL", "qv");
    // A null option must read as false and not as a value that was set.
    options.set("skewtype", nullptr);
    boot();

    EXPECT_FALSE(GameConnect::isDemo);
    EXPECT_EQ(GameConnect::updateLogName, "gengxinrizhi_Beta");
    EXPECT_EQ(Util::CHANNEL, "qv");
    EXPECT_FALSE(Util::skewtype);
    EXPECT_EQ(Util::tmpDirectoryPath, Folders::storage());
    EXPECT_EQ(Util::staticObj["等级上限"], 60);
    EXPECT_EQ(Value(Util::clientURL).str(), "http://play.ashvale.example/interface/test");
    EXPECT_FALSE(Util::isPad);
    EXPECT_FALSE(Screen::current()->isShowingStats());
}

TEST_F(BootTest, ATallScreenIsLetterboxedAlikeAtEveryRestart) {
    boot(1024, 768);
    const auto first = Screen::current();
    // Switched on while running, against the option that starts with the figures hidden; they must
    // still show after the restart.
    DebugUDP::getInstance()->runCommend("showstatus", "true");
    Util::restart();
    advance(kSettleMs);

    EXPECT_TRUE(first->isDisposed());
    // The picture keeps 5 to 3: a width of 1024 gives a height of 614.4. The 153.6 left over is
    // halved to 76.8, and the top edge is cut to 76. Measuring a restart from the reduced area
    // would shrink the picture again.
    EXPECT_EQ(first->viewport(), (Rect{0, 76, 1024, 614.4}));
    EXPECT_EQ(Screen::current()->viewport(), first->viewport());
    EXPECT_EQ(Util::root(), Screen::current()->root());
    EXPECT_TRUE(Util::isPad);
    EXPECT_TRUE(Screen::current()->isShowingStats());
    EXPECT_EQ(logged("销毁:config.txt"), 2);
}

TEST_F(BootTest, ControlFRestartsOnTheFullScreen) {
    boot();
    const auto first = Screen::current();
    press('F');
    EXPECT_EQ(Screen::current(), first);
    Input::pressKey('F', {.ctrl = true});
    advance(kSettleMs);

    EXPECT_NE(Screen::current(), first);
    EXPECT_TRUE(NativeStage::instance()->isFullScreen());
    EXPECT_EQ(Util::stageW, NativeStage::instance()->stageWidth());
}

TEST_F(BootTest, AConfigWithoutAServerSaysSoAndQuits) {
    // The program reads this stored config at its start, so it must be written before boot().
    File(Folders::storage()).child("res/config.txt").write("debug:false");
    boot();
    EXPECT_TRUE(takeError("没有服务器地址"));
    press(KeyCode::ENTER);
    EXPECT_THAT(exits, ElementsAre(false));
}

TEST_F(BootTest, ConfigEntriesAreCutAtColonsAndTheFirstOfAPlainKeyCounts) {
    // Spaces and line breaks around keys and values are dropped, as are entries without a key or
    // without a colon. A repeated server takes the last, s2, while a plain key such as debug keeps
    // its first. The value ends at the next colon, so the download address loses its 80. Keys with
    // a meaning of their own do not appear in appConfig.
    EXPECT_EQ(serversOf("ioserver:i1; server:s1;\n server : s2 ;:odd;bare; download:d:80;"
                        "debug:true;debug:false;updatePath:u/;debugFightID:7"),
              "http://s2");
    EXPECT_EQ(Value(Util::downloadURL).str(), "http://d");
    EXPECT_EQ(json::stringify(Util::appConfig), R"({"debug":"true"})");
    EXPECT_EQ(UpdateVersionLogic::getInstance()->updatePath, "http://u/");
    EXPECT_EQ(GameConnect::debugFightID, "7");

    SaveLogic::getInstance()->saveObject("isConnLocal", true);
    EXPECT_EQ(serversOf("server:s1"), "http://localhost");
    // A server list in the global save wins even over the local connection saved just above.
    // Unlike config values, its entries keep their ports.
    SaveGlobalLogic::getInstance()->saveObject("server", "a:81;b");
    EXPECT_EQ(serversOf("server:s1"), "http://a:81,http://b");
}

TEST_F(BootTest, AnIphoneTakesTheFirstOfItsOwnServers) {
    Settings::current().device = DeviceProfile::IPhone;
    EXPECT_EQ(serversOf("ioserver:i1;server:s1;ioserver:i2"), "http://i1");
    // Without a server of its own the iPhone falls back to the common ones, where the last counts
    // again.
    EXPECT_EQ(serversOf("server:s1;server:s2"), "http://s2");
}

TEST_F(BootTest, TheBackgroundReleasesOnlyThePauseThatItTook) {
    boot();
    Input::deactivate();
    EXPECT_TRUE(Util::isDeactive() && Util::isPauseing() && !Screen::current()->isStarted());
    // Stands for a second holder of the pause. Coming back to the front wakes the screen, but the
    // game stays paused until this same holder lets go.
    const Value capture = Value::record();
    Util::pauseAll(true, capture);
    Input::activate();
    EXPECT_TRUE(!Util::isDeactive() && Util::isPauseing() && Screen::current()->isStarted());

    Input::deactivate();
    Input::activate();
    EXPECT_TRUE(Util::isPauseing());
    Util::pauseAll(false, capture);
    EXPECT_FALSE(Util::isPauseing());
}

TEST_F(BootTest, WaitingSavesAreWrittenBeforeTheProcessCanEnd) {
    boot();
    // Decodes the file itself, so a value still waiting in memory does not pass for a saved one.
    const auto onDisk = [] {
        return amf3::decode(File(Util::tmpDirectoryPath).child("tmpConfig").read())["version"];
    };
    SaveLogicToTmp::getInstance()->save("version", "1");
    Input::deactivate();
    EXPECT_EQ(onDisk(), "1");
    SaveLogicToTmp::getInstance()->save("version", "2");
    Util::exit(true);
    EXPECT_EQ(onDisk(), "2");
    EXPECT_THAT(exits, ElementsAre(true));
}

TEST_F(BootTest, TheBackKeyAsksToQuitAndGivesBackTheQuestionThatItPushedAside) {
    boot();
    std::vector<int> answers;
    const Function note = [&](int answer) { answers.push_back(answer); };
    ZAlert::show("notice", ZAlert::OK, note);
    advance(kSettleMs);
    press(KeyCode::BACK);
    EXPECT_EQ(alertText(), "");

    ZAlert::show("question", ZAlert::OK | ZAlert::CLOSE, note);
    advance(kSettleMs);
    press(KeyCode::BACK);
    EXPECT_EQ(alertText(), "是否要退出游戏");
    // The second Back dismisses the quit question without quitting, and the alert beneath it
    // returns with its callback intact: the Enter that follows answers it with OK.
    press(KeyCode::BACK);
    EXPECT_EQ(alertText(), "question");
    press(KeyCode::ENTER);
    EXPECT_THAT(answers, ElementsAre(ZAlert::CANCEL, ZAlert::OK));
    EXPECT_TRUE(exits.empty());

    // With no alert open, Back brings up the quit question again, and this time Enter confirms it.
    press(KeyCode::BACK);
    press(KeyCode::ENTER);
    EXPECT_THAT(exits, ElementsAre(false));
}

TEST_F(BootTest, SomeChannelsAskToQuitThemselvesButNotOverTheDeathScreen) {
    options.set("CHANNEL", "wendo");
    boot();
    int asked = 0;
    // Set after the start, so the launcher's SDK has to be looked up when the key is pressed. The
    // count stays at 1 because the second Back comes while the death screen is up.
    launcher.set("getSDK", Function([&] {
                     return Value::record({{"exitGame", Function([&] { ++asked; })}});
                 }));
    press(KeyCode::BACK);
    DieUI::instance = make<DieUI>();
    DieUI::instance->isShow = true;
    press(KeyCode::BACK);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(alertText(), "");
}

TEST_F(BootTest, TheCoreLibraryFillsAHostsTableAndKeepsSomeKeysForTheEngines) {
    // One key is already the host's and must survive, the other holds a stale value and must be
    // replaced by the library's function. So filling the table neither overwrites everything nor
    // skips every key that exists.
    const Value table = Value::record({{"checkExcelObj", "the host's"}, {"zalert", "stale"}});
    CoreGameLib::getInstance()->init(nullptr, table);

    EXPECT_EQ(table.size(), 55);
    EXPECT_EQ(table["checkExcelObj"], "the host's");
    EXPECT_TRUE(table["zalert"].isFunction());
    EXPECT_TRUE(Util::pluginObj.has("getSkewtype") && !table.has("getSkewtype") &&
                !Util::pluginObj.has("zalert"));
    EXPECT_TRUE(table["showStageLogic"]() && table["storyLogic"]());
    EXPECT_EQ(Util::testParameterArr[0], "com.velkor.quorin.test.TestFilter");
    // These classes are looked up by name at run time, so they must be registered even where no
    // code refers to them directly.
    for (const char* name : {"ui.ZStageEdit", "movie.ZPlaneVideo", "platform.filters.BlurFilter"}) {
        EXPECT_TRUE(Util::getClassByString(fmt::format("com.velkor.quorin.{}", name))) << name;
    }
}

}  // namespace
}  // namespace quorin::test
