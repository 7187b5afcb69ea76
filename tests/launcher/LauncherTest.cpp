/*
 * Runs the start of the application from the packaged files through the update and the splash to
 * the main program, then the relays to the store and analytics. The fixture builds an application
 * folder in a temporary directory: ship() adds a package, serve() plays the update host on a local
 * port, and boot() runs one Update to its end. Tests of the whole start call Ashvale::start()
 * instead. The cache folder and the version in UpdateSaveLogic last from one boot to the next
 * within a test, and the unpacking tests depend on that.
 */
#include "Ashvale.h"
#include "AshvaleLib.h"
#include "init/Init.h"
#include "platform/display/NativeStage.h"
#include "platform/net/Tcp.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/Folders.h"
#include "platform/storage/LocalStore.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
#include "runtime/codec/Zip.h"
#include "sdk/EntryPoint.h"
#include "sdk/standin/ProductStoreStandIn.h"
#include "sdk/standin/Recorder.h"
#include "sdk/standin/StoreStandIn.h"
#include "support/GameTest.h"
#include "support/Pixels.h"
#include "support/runner/Folders.h"
#include "update/Update.h"
#include "update/UpdateSaveLogic.h"

namespace quorin::launcher {
namespace {

class LauncherTest : public test::GameTest {
protected:
    LauncherTest() {
        // This has to come before the first app() call, which resolves its paths below this
        // folder.
        Settings::current().appDir = File(test::tempDir()).child("app").nativePath();
        // Becomes a part of the download path, as in /files/ashvale/res/CorePlugin.qmod.
        Update::vtype = "ashvale";
        for (const char* name : {"TextureRestoryDisplay", "TarrowbyLOGO", "StoreLogo", "Jankangzhonggao"}) {
            app(fmt::format("zres/launcher/{}.png", name)).write(encodePng(*make<Picture>(8, 4, 0xFF336699)));
        }
        // By default no server is asked. serve() and some tests overwrite this file before they
        // start.
        app("gameres/res/config.txt").write("noUpdate:true");
    }

    // app() is the folder as shipped, cache() the one that packages are unpacked into. A file read
    // through cache() shows what a boot has done.
    static File app(std::string_view path) { return File(Folders::application()).child(path); }
    static File cache(std::string_view path) { return File(Update::tmpDirectoryPath()).child(path); }

    static void ship(const std::string& version, const std::string& table,
                     const std::string& tablePath = "res/table") {
        ZipWriter zip;
        // The version is written twice, inside the archive and in zipver.txt next to the
        // resources, and the two have to agree.
        zip.add("tmpConfig", amf3::encode(Value::record({{"version", version}})));
        for (int i = 0; i < 12; ++i) zip.add(fmt::format("res/filler/{}", i), "x");
        zip.add(tablePath, table);
        app("zres/res.zip").write(zip.finish());
        app("gameres/res/zipver.txt").write(version);
    }

    /// Runs a fresh boot updater to its end.
    static Ref<Update> boot() {
        // A new object for each boot, so that what is remembered comes from the disk and the saved
        // version, not from fields of an earlier run.
        const auto update = make<Update>();
        bool hasEnded = false;
        update->start([&] { hasEnded = true; });
        EXPECT_TRUE(advanceUntil([&] { return hasEnded; }));
        return update;
    }

    /// The host update.example answers each version request with `item`, and each download with `file`.
    void serve(const Value& item, const std::string& file) {
        // The version reply is shifted by an amount taken from defKey, as the updater expects.
        // Downloaded files are sent as they are.
        const int shift = scramble::shiftOf(Settings::current().defKey);
        const std::string reply =
            scramble::shift(json::stringify(Value::record({{"data", Value::list({item})}})), shift);
        // Port 0 lets the system pick a free port. It is read back below, where the host name is
        // directed to it, so listening must come first.
        server_->listen(0, "127.0.0.1");
        server_->addEventListener(TcpServer::CONNECT, [=, this](const Event&, Ref<TcpSocket> client) {
            client->addEventListener(TcpSocket::DATA, [=, this](const Event&, const std::string& request) {
                // The query is cut off so that repeated downloads of one file compare as equal.
                requests.push_back(text::before(request, "?"));
                const std::string& body = request.starts_with("GET") ? file : reply;
                client->send(
                    fmt::format("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
                                body.size(), body));
            });
        });
        Settings::current().connectTo.push_back({"update.example", "127.0.0.1", server_->localPort()});
        // The text has stray spaces and names server twice. Only update.example is directed to the
        // local port, so the spaces must be trimmed and the first server must win.
        app("gameres/res/config.txt")
            .write("server:update.example; download : update.example/files:80;server:other");
    }

    static std::string statusLine() { return NativeStage::instance()->getChildAt(0).as<TextField>()->text(); }

    std::vector<std::string> requests;

private:
    Ref<TcpServer> server_ = make<TcpServer>();
};

TEST_F(LauncherTest, UnpacksEachPackageOnceButNeverOverANewerUpdate) {
    ship("20", "first");
    EXPECT_EQ(boot()->lver, "20");
    EXPECT_EQ(cache("res/table").read(), "first");

    // Changing the unpacked file by hand makes a second unpacking visible: it would bring back
    // "first".
    cache("res/table").write("left alone");
    boot();
    EXPECT_EQ(cache("res/table").read(), "left alone");

    // Version 10 is lower than 20 and is unpacked all the same, since what counts is that the
    // package differs from the last one. The downloaded module belonged to the old package and has
    // to go with it.
    ship("10", "rebuilt");
    cache(Update::mainModulePath()).write("for the old application");
    boot();
    EXPECT_EQ(cache("res/table").read(), "rebuilt");
    EXPECT_FALSE(cache(Update::mainModulePath()).exists());

    // The saved update version 99 is above the package's 30, so the package stays unopened even
    // though the application's own version has changed.
    UpdateSaveLogic::getInstance()->save("version", "99");
    ship("30", "older than the update");
    Settings::current().app.versionLabel = "2.0.0";
    boot();
    EXPECT_EQ(cache("res/table").read(), "rebuilt");
    EXPECT_EQ(NativeStage::instance()->numChildren(), 0);
}

TEST_F(LauncherTest, ABadArchiveLeavesTheUnpackDueAndStartsAllTheSame) {
    // The entry's path climbs out of the cache folder. It must not be written there, which the
    // last check of this part looks for in the parent.
    ship("1", "hostile", "../escaped");
    boot();
    EXPECT_TRUE(takeError("unzipErr:"));
    // tmpConfig is the first entry of the archive, yet it may not remain after a failure, or the
    // package would pass for unpacked.
    EXPECT_FALSE(cache("tmpConfig").exists());
    EXPECT_FALSE(File(Update::tmpDirectoryPath()).parent().child("escaped").exists());

    app("zres/res.zip").write("no archive");
    boot();
    EXPECT_TRUE(takeError("unzipErr:"));
}

TEST_F(LauncherTest, SaysSoWhenTheConfigurationIsMissing) {
    app("gameres/res/config.txt").remove();
    Ashvale::start();
    advance(1000);
    EXPECT_TRUE(takeError("config.txt"));
    EXPECT_TRUE(text::contains(statusLine(), "config.txt"));
}

TEST_F(LauncherTest, GoesOnWithoutAServerAfterFiveSeconds) {
    app("gameres/res/config.txt").write("server:update.example");
    // Port 1 on this machine is expected to have no listener, so no answer ever comes.
    Settings::current().connectTo.push_back({"update.example", "127.0.0.1", 1});
    const double began = Clock::now();
    EXPECT_TRUE(boot()->rece.isAbsent());
    // The five seconds of waiting and about 100 ms around them, within 50 ms either way.
    EXPECT_NEAR(Clock::now() - began, 5100, 50);
}

TEST_F(LauncherTest, KeepsTryingAnUnsignedModuleButNeverInstallsIt) {
    // fileSize is 8, the very length of "unsigned", so a wrong size cannot be the reason for the
    // refusal. The second name points outside the cache folder.
    serve(json::parse(R"({"fileData":[{"fileName":"/res/CorePlugin.qmod","fileSize":8,"time":1},
                                      {"fileName":"../res/CorePlugin.qmod","fileSize":8,"time":1}]})"),
          "unsigned");
    EXPECT_EQ(boot()->rece["fileData"].size(), 2);
    EXPECT_EQ(std::ranges::count(requests, "GET /files/ashvale/res/CorePlugin.qmod"), 10);
    EXPECT_TRUE(takeError("加载错误"));
    EXPECT_FALSE(cache(Update::mainModulePath()).exists());
}

TEST_F(LauncherTest, GivesUpOnAMainProgramThatNeverLoads) {
    // The file is there but cannot be loaded, so this covers a failed load and not a missing file.
    app("gameres/res/CorePlugin.qmod").write("not a module");
    Ashvale::start();
    advance(60'000);
    EXPECT_EQ(statusLine(), "多次加载主程序失败，请尝试重启游戏");
    EXPECT_EQ(logged("CorePlugin.qmod"), 10) << "five loads, each looking in two folders";
    EXPECT_TRUE(takeError("加载错误"));
}

TEST_F(LauncherTest, APhoneShowsItsSplashAndThenStartsALinkedMainProgram) {
    // The frames lie in the sheets out of their order, and the last covers only the left half.
    const std::pair<uint32_t, const char*> sheets[] = {{0xFF0000FF, R"({"frames":{"f02":{"w":8,"h":16}}})"},
                                                       {0xFFFF0000, R"({"frames":{"f00":{"w":16,"h":16}}})"},
                                                       {0xFF00FF00, R"({"frames":{"f01":{"w":16,"h":16}}})"}};
    for (size_t i = 0; i < std::size(sheets); ++i) {
        app(fmt::format("zres/logo/{}.jpg", i)).write(encodePng(*make<Picture>(16, 16, sheets[i].first)));
        app(fmt::format("zres/logo/{}.json", i)).write(sheets[i].second);
    }
    Value other;
    // Registering the class under this name links the main program in, so no module file is
    // needed. The factory keeps its last argument, which holds the launch settings checked below.
    defineStatics("com.velkor.quorin.logic.MainLogic").factory([&](Args arguments) {
        return other = arguments.back();
    });
    Settings::current().device = DeviceProfile::Android;
    NativeStage::instance()->setWindowSize(200, 100);

    Ashvale::start();
    advance(100);
    const auto logo = test::screenshot();
    // The two points lie left and right of the middle at x = 100. The last frame, f02, is blue and
    // half as wide as the others, so the green f01 must still show on the right; playing the
    // sheets in file order would end on another picture.
    EXPECT_EQ(logo->pixel(60, 50), 0xFF0000FF);
    EXPECT_EQ(logo->pixel(140, 50), 0xFF00FF00);

    const double began = Clock::now();
    EXPECT_TRUE(advanceUntil([&] { return other.isPresent(); }));
    EXPECT_NEAR(Clock::now() - began, 5550, 100);
    EXPECT_EQ(other["CHANNEL"].str(), "lumbo");
    EXPECT_EQ(other["loginType"].toInt(), 1);
    EXPECT_EQ(NativeStage::instance()->numChildren(), 0);
}

TEST_F(LauncherTest, TheStudioLogoRisesByATenthInTenSteps) {
    // The fixture writes no logo sheets, so complaints about that folder are expected.
    allowErrors("zres/logo");
    make<Init>(Function([] {}));
    const auto stage = NativeStage::instance();
    // The backdrop, the logo and its glow.
    ASSERT_TRUE(advanceUntil([&] { return stage->numChildren() == 3; }));
    const auto logo = stage->getChildAt(1);
    std::vector<double> steps;
    // Time moves by 1 ms and only a changed alpha is noted, so each step is recorded once, however
    // long it lasts. The 200 ms limit ends the loop if the logo never becomes opaque.
    for (int ms = 0; ms < 200 && (steps.empty() || steps.back() < 1); ++ms) {
        advance(1);
        if (logo->alpha() != (steps.empty() ? 0 : steps.back())) steps.push_back(logo->alpha());
    }
    ASSERT_EQ(steps.size(), 10u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 0.1 * static_cast<double>(i + 1), 1e-9);
    // An exact comparison: adding 0.1 ten times gives slightly less than 1 in floating point,
    // which the tolerance above would let through.
    EXPECT_EQ(steps.back(), 1);
}

TEST_F(LauncherTest, RelaysTheStoreAndAnalytics) {
    allowErrors("zres/logo");
    Settings::current().device = DeviceProfile::Android;
    Ashvale::start();
    const Value root = AshvaleLib::instance;
    std::string ready;
    // Only one callback can wait. The second call replaces this one, so "replaced" must not
    // appear.
    root["SDKInitFinRet"](Function([&] { ready += "replaced"; }));
    root["SDKInitFinRet"](Function([&] { ready += "waiting"; }));
    EntryPoint::Instance()->context().as<StoreStandIn>()->raise("LOG", "onPause");
    settle();
    EXPECT_EQ(ready, "waiting");
    EXPECT_FALSE(root["sdkActive"]);

    // The store takes text: the number 7 arrives as "7" and each list as its JSON.
    root["getSDK"]()["openGift"](7, Value::list({"a"}), Value::list());
    EXPECT_EQ(Recorder::calls().back(), R"(store.opengift["7","[\"a\"]","[]"])");
    // Analytics values are made flat: null becomes an empty string, 2.7 is cut to 2, true becomes
    // 1, and the nested record is left out.
    root["setAnalyticsCustomEvent"]("e", json::parse(R"({"t":"x","n":null,"f":2.7,"b":true,"r":{}})"));
    EXPECT_EQ(Recorder::calls().back(), R"(analytics.Sdk.onEvent["e",{"t":"x","n":"","f":2,"b":1}])");
    // The channel is the third part of the application id.
    EXPECT_EQ(AshvaleLib::channelOf("com.velkor.qv.debug"), "qv");
}

TEST_F(LauncherTest, TheBridgeTakesEachChannelsOwnPayment) {
    const Value bridge = EntryPoint::Instance();
    // Three forms of payment with different numbers of arguments. The one with seven has them all
    // turned into strings and gets an empty eighth; those with three and fourteen pass unchanged,
    // with 6 still a number.
    const std::pair<const char*, const char*> cases[] = {
        {R"([6,"o",1,"url","gem","p","Al"])", R"(["6","o","1","url","gem","p","Al",""])"},
        {R"([6,"o","{}"])", R"([6,"o","{}"])"},
        {R"(["o","x","url",6,"d","gem","","","3","","1","Al","","s"])",
         R"(["o","x","url",6,"d","gem","","","3","","1","Al","","s"])"}};
    for (const auto& [given, passed] : cases) {
        bridge["pay"].apply(json::parse(given).as<List>()->snapshot());
        EXPECT_EQ(Recorder::calls().back(), fmt::format("store.pay{}", passed));
    }
    bridge["GetCompleteOrder"]();
    EXPECT_EQ(Recorder::calls().back(), "store.getcompleteorder[]");
}

TEST_F(LauncherTest, TheInAppStoreReportsAPaidTransactionAtEachLaunchUntilItIsFinished) {
    Value paid;
    const Function handle = [&](const Value& event) { paid = event["transactions"]; };
    const auto launch = [&] {
        // Clearing this first means that a filled list can only come from the new store.
        paid = {};
        // Closing the storage makes the next store read what was really saved, as after a restart.
        LocalStore::closeAll();
        const auto store = make<ProductStoreStandIn>(Value::record({{"transactionHandle", handle}}));
        settle();
        return store;
    };

    const auto store = launch();
    store->makePurchaseTransaction("gems", 1);
    store->makePurchaseTransaction("gold", 1);
    settle();
    // paid holds the latest event only, which is the purchase of gold. Finishing that one leaves
    // gems as the transaction that the next launch must report.
    store->finishTransaction(paid[0]["identifier"].view());

    launch();
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0]["productIdentifier"], "gems");
}

}  // namespace
}  // namespace quorin::launcher
