/*
 * Checks the asset queue from request to callback: which file is read, which names find the
 * result, who is told, how progress moves, and what remains after damage, a stop or a pause. Tests
 * add entries with addLoad, start them with loadQueue, loadStart or the fixture's helpers, and
 * compare values, logged errors and texture memory. The parameterised tests run once for each
 * value of the static isSyncLoadFile, where true is the parallel mode; those on plain AssetsTest
 * do not depend on that parameter.
 */
#include "AssetsTest.h"
#include "movie/sound/PlaySound.h"
#include "platform/audio/codec/MediaWriter.h"
#include "platform/module/Module.h"
#include "platform/skeleton/SkeletonAtlas.h"
#include "runtime/codec/Xml.h"
#include "support/Tones.h"
#include "tooles/assets/DisplayLoader.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"
#include "tooles/util/WorkerBridge.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// What must hold in the parallel and in the sequential mode.
class LoadingTest : public AssetsTest, public testing::WithParamInterface<bool> {
protected:
    LoadingTest() { ZAssetManager::isSyncLoadFile = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Modes, LoadingTest, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "Parallel" : "Sequential"; });

TEST_P(LoadingTest, LibraryIsFoundByAnySpellingOfItsName) {
    // The file is written under its pinyin name and asked for under the Chinese one. Lookups
    // accept either script, other capitals and a missing extension, but path and getLibName keep
    // the capitals of the file.
    writePictured("UIbeibao", kRed, R"({"aliasImg": {"other": "p_all", "dangling": "none"},
                                       "mcObjs": {"root": {"layers": [], "totalFrame": 1}}})");
    EXPECT_TRUE(assets->getLibObj("UI背包").isNull());
    const Value library = load("UI背包");

    for (const auto name : {"UI背包", "ui背包.zmc", "uibeibao", "UIbeibao.zmc"}) {
        EXPECT_TRUE(assets->getLibObj(name).same(library)) << name;
    }
    EXPECT_EQ(library["path"].str(), "/res/ui/UIbeibao.zmc");
    EXPECT_EQ(assets->getLibName(library), "UIbeibao.zmc");
    EXPECT_TRUE(assets->getMCObject("UI背包")["isParse"]);
    EXPECT_EQ(colorOf("UI背包", "other"), kRed);
    EXPECT_EQ(colorOf(library, "p"), kRed);
    EXPECT_FALSE(assets->getLibTexture(library, "dangling"));
    EXPECT_FALSE(assets->getLibTexture("absent", "p"));

    assets->disposeLib("UI背包");
    EXPECT_TRUE(assets->getLibObj("UI背包").isNull());
    EXPECT_EQ(RootTexture::totalMemory(), 0u);
}

TEST_P(LoadingTest, RepeatedRequestsShareOneRead) {
    writeCacheFile("/res/a.txt", "text");
    std::vector<std::string> calls;
    const Function first = [&](const Value&, std::string cs) { calls.push_back("first " + cs); };
    const Function second = [&](const Bytes& content) { calls.push_back("second " + content.data); };
    // Callback and cs together identify a request: the second x is dropped and the first keeps its
    // place. Callbacks then run newest first, so second comes before y and y before x, and the one
    // that throws is reported without stopping the rest.
    for (const auto cs : {"x", "y", "x"}) assets->addLoad("a.txt", {}, first, cs);
    assets->addLoad("a.txt", {}, [] { fail("broken"); });
    assets->addLoad("a.txt", {}, second);
    runQueue();
    EXPECT_THAT(calls, ElementsAre("second text", "first y", "first x"));
    EXPECT_TRUE(takeError("ZAssetManagerRetErr:broken"));

    // The content is already in memory, yet the callback waits for loadStart and does not run
    // inside addLoad. The file is still read only once.
    assets->addLoad("a.txt", {}, first, "again");
    EXPECT_EQ(calls.size(), 3u);
    assets->loadStart();
    EXPECT_EQ(calls.back(), "first again");
    EXPECT_EQ(logged("读取文件:"), 1);
    EXPECT_THAT(runQueue(), ElementsAre(0, 1));
}

TEST_P(LoadingTest, LoadTypeChoosesTheFolder) {
    for (const auto name : {"/res/0.json", "/res/2.json"}) writeCacheFile(name, R"("cache")");
    for (const auto name : {"/res/0.json", "/res/1.json", "/res/2.json", "/res/app.json"}) {
        writeAppFile(name, R"("app")");
    }
    // Type 0 takes the cache copy and type 2 the app copy, even where the cache has one too. Type
    // 1 fails for 1.json because it does not fall back from the cache to the app folder.
    for (int type = 0; type < 3; ++type) {
        assets->addLoad(fmt::format("{}.json", type), {}, nullptr, nullptr, nullptr, "/res", false, 0, type);
    }
    assets->addLoad("app.json");
    const std::string absolute = writeCacheFile("/elsewhere/b.obj", amf3::encode(7));
    assets->addLoad(absolute, {}, nullptr, nullptr, nullptr, "/res", true);
    runQueue();

    EXPECT_EQ(assets->getLibObj("0.json").str(), "cache");
    EXPECT_TRUE(takeError("加载资源错误,没有找到文件:/res/1.json"));
    EXPECT_EQ(assets->getLibObj("2.json").str(), "app");
    EXPECT_EQ(assets->getLibObj("app.json").str(), "app");
    EXPECT_EQ(assets->getLibObj(absolute).toInt(), 7);
}

TEST_P(LoadingTest, ProgressEndsOnlyAfterTheDependencies) {
    // The rely texts contain a leading slash, an empty entry and a cycle between hero and cloak,
    // and none of these may upset the queue.
    writePictured("hero", kRed, R"({"rely": "/ui/cloak.zmc;;ui/剑.zmc"})");
    writePictured("cloak", kGreen, R"({"rely": "ui/hero.zmc"})");
    writePictured("jian", kBlue);
    assets->addLoad("hero", "ui");
    EXPECT_THAT(assets->addLoadCheckCatch, ElementsAre("hero.zmc"));

    bool wasComplete = false;
    // Overwritten on each call, wasComplete ends with the state at the last one. It is true only
    // if 剑 already had its picture when progress 1 was told.
    assets->loadQueue([&](double) { wasComplete = static_cast<bool>(assets->getLibTexture("剑", "p")); });
    EXPECT_THAT(runQueue(), ElementsAre(0, 0.5, 1));
    EXPECT_TRUE(wasComplete);
    EXPECT_THAT(assets->autoRelyAddLoad, UnorderedElementsAre("cloak.zmc", "jian.zmc"));

    // The two libraries that name each other are each visited once.
    assets->addLoad("hero", "ui");
    EXPECT_THAT(queued(), ElementsAre("hero.zmc", "jian.zmc", "cloak.zmc"));
}

TEST_P(LoadingTest, DamagedFilesAreLoggedByNameAndTheQueueGoesOn) {
    const std::string library = amf3::encode(json::parse(R"({"fileName": "cut", "mcObjs": {}})"));
    // The entries break at different stages: cut bytes, a number where a record belongs, a clip
    // without layers, a frame count of 2e9, a skin that borrows its clips from itself, broken
    // JSON, unreadable pictures and the bare start of a module.
    const std::pair<std::string, std::string> files[] = {
        {"cut.zmc", library.substr(0, library.size() - 2)},
        {"empty.zmc", ""},
        {"number.zmc", amf3::encode(3)},
        {"layerless.zmc", amf3::encode(R"({"fileName": "layerless", "mcObjs": {"root": {}}})")},
        {"endless.zmc",
         amf3::encode(R"({"fileName": "endless", "mcObjs": {"a": {"layers": [], "totalFrame": 2e9}}})")},
        {"skin.zmc", amf3::encode(R"({"fileName": "skin", "moveData": "/ui/skin.zmc"})")},
        {"table.jobj", "{\"a\":"},
        {"data.json", "[1,"},
        {"book.zbook", "\x0a"},
        {"picture.png", png(kRed).substr(0, 40)},
        {"picture.atf", "no such format"},
        {"unsigned.qmod", "\177ELF"},
    };
    int nulls = 0;
    const Function count = [&](const Value& content) { nulls += content.isNull(); };
    for (const auto& [name, bytes] : files) {
        writeCacheFile("/res/ui/" + name, bytes);
        assets->addLoad(name, "ui", count, name);
    }
    assets->addLoad("missing", "ui", count);
    writePictured("good", kRed);

    EXPECT_EQ(colorOf(load("good")), kRed);
    // A failed load still answers, with null: 12 damaged files and the missing one make 13. Failed
    // entries do not stay behind, so only good.zmc is listed.
    EXPECT_EQ(nulls, std::ssize(files) + 1);
    EXPECT_THAT(queued(), ElementsAre("good.zmc"));
    for (const auto& [name, bytes] : files) EXPECT_TRUE(takeError("/res/ui/" + name)) << name;
    EXPECT_TRUE(takeError("/res/ui/missing.zmc"));
    EXPECT_TRUE(takeError("加载ATF资源异常:"));
}

TEST_P(LoadingTest, NoDamageToALibraryHangsTheQueue) {
    const Value library = json::parse(R"({"fileName": "a", "rely": "ui/b.zmc", "aliasImg": {"x": "p_all"},
        "mcObjs": {"root": {"totalFrame": 3, "layers": [[{"libName": "x", "frameNum": 2, "mx": 1}]],
                            "areaObject": {"0": [{"fNum": 1}]}, "scriptObj": {"0": {"frameNum": 1}}}},
        "aliasObj": {"s": {"a": "{}", "p": {"one": "p"}}}, "pObj": {"e": {"xml": "<e/>"}}})");
    library.set("imgArr", Value::list({page("p")}));
    writeCacheFile("/res/ui/a/p.png", png(kRed));
    writeLibrary("b", "ui");
    allowErrors();

    const std::string whole = amf3::encode(library);
    // Each byte of the encoded library is replaced in turn, by 0x7f at even places and 0x01 at odd
    // ones. The load may end in a library or in null, but it has to end. The forced disposal then
    // empties the manager, so that leftovers of one round cannot serve the next.
    for (size_t i = 0; i < whole.size() && !HasFailure(); ++i) {
        writeCacheFile("/res/ui/a.zmc", std::string(whole).replace(i, 1, 1, i % 2 ? '\x01' : '\x7f'));
        EXPECT_FALSE(load("a").isUndefined()) << "byte " << i;
        assets->disposeAll(nullptr, true);
        EXPECT_THAT(queued(), IsEmpty()) << "byte " << i;
    }
}

TEST_P(LoadingTest, LibraryFinishesWithoutItsDamagedPicturesAndSounds) {
    const Value library = json::parse(R"({"pObj": {"good": {"xml": "<e/>"}, "bad": {"xml": "<e"}},
        "aliasObj": {"bones": {"a": "{\"head\": {\"page\": \"one\"}}", "p": {"one": "lost.png"}}}})");
    const Value ownAtlas = Value::record({{"name", "own"}});
    // own carries no xmlStr, so its XML is read from own.xml; bare has no such file and is
    // reported as bare.xml. cut and missing bring their XML but no usable picture, which leaves
    // one entry in ts.
    library.set("imgArr",
                Value::list({page("cut"), ownAtlas, page("missing"), Value::record({{"name", "bare"}}),
                             Value::record({{"name", "garbled"}, {"xmlStr", "<a"}})}));
    library.set("sObj", Value::record({{"noise", make<Bytes>("no sound")},
                                       {"tone", make<Bytes>(MediaWriter::encodeMp3(tone(100, 0.5, 0.5)))}}));
    writeLibrary("a", "ui", library);
    writeAppFile("/res/ui/a/cut.png", png(kRed).substr(0, 50));
    writeAppFile("/res/ui/a/own.xml", page("own")["xmlStr"].view());
    writeAppFile("/res/ui/a/own.png", png(kGreen));

    const Value loaded = load("a");
    EXPECT_EQ(colorOf(loaded, "own_all"), kGreen);
    EXPECT_EQ(loaded["ts"].size(), 1);
    EXPECT_TRUE(loaded["pObj"]["good"]["xml"].as<Xml>());
    EXPECT_THAT(loaded["sObj"].as<Record>()->keys(), ElementsAre("tone"));
    // The parallel reader's decoder says only what went wrong; the reader's own line names the file.
    if (GetParam()) EXPECT_TRUE(takeError("loadDisplayFinErr:this is no picture"));
    for (const auto name :
         {"cut.png", "missing.png", "bare.xml", "lost.png", "a bones", "a bad", "a noise"}) {
        EXPECT_TRUE(takeError(name)) << name;
    }
    allowErrors();

    // SoundBaCatch is keyed by the identity of the library's bytes, so the entry has to go when
    // the library does.
    EXPECT_EQ(PlaySound::SoundBaCatch.count(loaded["sObj"]["tone"].identity()), 1u);
    assets->disposeLib(loaded);
    EXPECT_THAT(PlaySound::SoundBaCatch, IsEmpty());
}

TEST_P(LoadingTest, SkeletonPagesComeFromFilesOrFromTheLibrary) {
    // whole and cropped share s.png. whole names width 8 and height 4 but keeps a height of 8,
    // while cropped, with width 4, is cut to height 4. own takes its page from the library's atlas
    // and not from a file.
    writePictured("a", kRed, R"({"aliasObj": {"bones": {
        "a": "{\"w\": {\"page\": \"whole\"}, \"c\": {\"page\": \"cropped\"}, \"o\": {\"page\": \"own\"}}",
        "p": {"whole": {"imgName": "s.png", "w": 8, "h": 4}, "cropped": {"imgName": "s.png", "w": 4, "h": 4},
              "own": "p_all"}}}})");
    writeAppFile("/res/ui/a/s.png", png(kBlue));

    const Value skeleton = load("a")["aliasObj"]["bones"];
    const auto atlas = skeleton["skeletonAtlas"].as<SkeletonAtlas>();
    EXPECT_EQ(atlas->picture("w")->height(), 8);
    EXPECT_EQ(atlas->picture("c")->height(), 4);
    EXPECT_EQ(atlas->picture("c")->toPicture()->pixel(1, 1), kBlue);
    EXPECT_EQ(atlas->picture("o")->toPicture()->pixel(1, 1), kRed);
    EXPECT_FALSE(skeleton.has("a") || skeleton.has("p"));

    // Held across the disposal to see that the root texture is freed with the library although a
    // reference to the page remains.
    const auto cropped = atlas->picture("c");
    assets->disposeLib("a");
    EXPECT_TRUE(cropped->root().isDisposed());
}

TEST_P(LoadingTest, SkinBorrowsItsClipsAndAReadAheadLibraryIsReadOnce) {
    writePictured("skin", kRed, R"({"moveData": "/ui/身体.zmc"})");
    writePictured("shenti", kBlue, R"({"mcObjs": {"root": {"layers": [], "totalFrame": 2}}})");
    assets->addLoad("skin", "ui");
    // readLibObj gives the data at once, before the queue has run, so path is still unset. The
    // queue later completes this very value.
    const Value bare = assets->readLibObj("skin", "ui");
    EXPECT_FALSE(bare.has("path"));
    runQueue();

    EXPECT_TRUE(assets->getLibObj("skin").same(bare));
    EXPECT_EQ(colorOf(bare), kRed);
    EXPECT_EQ(bare["moveDataObj"]["mcObjs"]["root"]["frameLayer"].size(), 2);
    EXPECT_THAT(queued(), ElementsAre("skin.zmc"));

    // A purge that spares the skin must also spare the data it borrowed, so the read below gets
    // the same value.
    assets->disposeAll(Value::list({"skin"}));
    EXPECT_TRUE(assets->readJson("/res/ui/shenti.zmc").same(bare["moveDataObj"]));

    // The borrowed data has no pictures, and is no answer for somebody who wants the library itself.
    const Value body = load("身体");
    ASSERT_TRUE(assets->getLibObj("身体").same(body));
    EXPECT_EQ(colorOf(body), kBlue);
}

// A scene's set-up reads its stage before it queues it; the queue, or a look at the dependencies, takes
// that read over. A scene change drops one that nobody took.
TEST_P(LoadingTest, LibraryReadBeforeItIsQueuedIsNotReadAgain) {
    writePictured("stage", kRed, R"({"rely": "ui/jian.zmc"})");
    writePictured("jian", kBlue);
    for (const bool isDependencyLookedAt : {false, true}) {
        const Value bare = assets->readLibObj("stage", "ui");
        ASSERT_TRUE(bare.isRecord());
        assets->addLoad("stage", "ui");
        if (isDependencyLookedAt) ASSERT_TRUE(assets->getRely("stage", true));
        runQueue();
        EXPECT_TRUE(assets->getLibObj("stage").same(bare)) << isDependencyLookedAt;
        EXPECT_EQ(colorOf(bare), kRed);
        EXPECT_TRUE(assets->getLibTexture("jian", "p"));
        // Without this purge the second round would find stage already loaded and show nothing
        // about the early read.
        assets->disposeAll(nullptr);
    }

    const Value unclaimed = assets->readLibObj("stage", "ui");
    assets->disposeAll(nullptr);
    const Value loaded = load("stage");
    EXPECT_TRUE(loaded.isRecord());
    EXPECT_FALSE(loaded.same(unclaimed));
}

TEST_P(LoadingTest, LibraryAskedForInASecondFolderIsSharedAndFreedWhole) {
    writePictured("Hero", kRed);
    const Value library = load("Hero");
    EXPECT_TRUE(load("Hero", "person").same(library));
    assets->disposeLib(library);
    EXPECT_THAT(queued(), IsEmpty());
}

TEST_P(LoadingTest, StoppingAtAnyMomentLeavesNothingHalfLoaded) {
    writePictured("a", kRed);
    writeAppFile("/res/ui/b.png", png(kBlue));
    for (int ms = 0; ms < 60; ms += 3) {
        assets->addLoad("a", "ui");
        assets->addLoad("b.png", "ui");
        bool isStopped = false;
        assets->loadQueue([&](double) { EXPECT_FALSE(isStopped) << ms; });
        if (ms > 0) advance(ms);
        assets->stopLoad();
        isStopped = true;

        // Only a is asked for again. b.png has to be there as well, so stopLoad must leave
        // unfinished entries in the queue for the next run.
        EXPECT_EQ(colorOf(load("a")), kRed) << ms;
        EXPECT_TRUE(assets->getLibObj("b.png").as<Texture>()) << ms;
        assets->disposeAll();
        // Work begun before the stop may finish late, so it gets time to do so before texture
        // memory is compared with 0.
        settle();
        EXPECT_EQ(RootTexture::totalMemory(), 0u) << ms;
    }
}

TEST_P(LoadingTest, FreeingALibraryInTheMiddleOfItsLoadLetsTheRunEnd) {
    writePictured("a", kRed);
    assets->addLoad("a", "ui");
    double progress = 0;
    assets->loadQueue([&](double share) { progress = share; });
    settle();
    // Makes sure the load is caught half way. The disposal then has to let the entry count as
    // finished, or progress would not reach 1.
    ASSERT_EQ(progress, 0.5);

    assets->disposeLib("a");
    advance(50);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(RootTexture::totalMemory(), 0u);
}

TEST_P(LoadingTest, PauseHoldsOnlyTheParallelMode) {
    writeLibrary("a", "ui");
    Util::pauseAll(true);
    assets->addLoad("a", "ui");
    assets->loadStart();
    advance(100);
    // Absence is compared with the mode: under the pause the parallel queue delivers nothing,
    // while the sequential one has finished. Lifting the pause later is enough to go on, without
    // another loadStart.
    EXPECT_EQ(assets->getLibObj("a").isAbsent(), GetParam());

    Util::pauseAll(false);
    advance(100);
    EXPECT_TRUE(assets->getLibObj("a"));
}

TEST_P(LoadingTest, SoundModuleIsServedByItsTwin) {
    writeLibrary("Steps", "sound");
    // No Steps.qmod is written, so the library Steps answers for it. Repeated requests and lookups
    // under the module name must give that same value.
    const Value twin = load("Steps.qmod", "sound");
    EXPECT_TRUE(twin.isRecord());
    EXPECT_TRUE(load("Steps.qmod", "sound").same(twin));
    EXPECT_TRUE(assets->getLibObj("Steps.qmod").same(twin));

    // Where another library has the twin's name, the twin takes a prefix.
    for (const std::string name : {"hero", "wolf"}) {
        Util::isLoadModule = name == "hero";
        writeLibrary(name, "ui");
        writeLibrary("音效_" + name, "sound");
        load(name);
        // The loaded ui library of the same name must not be taken for the sound twin. This has to
        // hold with isLoadModule on, as for hero, and off, as for wolf.
        EXPECT_TRUE(assets->getLibObj(name + ".qmod").isNull());
        EXPECT_EQ(load(name + ".qmod", "sound")["fileName"].str(), "yinxiao_" + name);
        EXPECT_EQ(assets->getLibObj(name + ".qmod")["fileName"].str(), "yinxiao_" + name);
    }
}

TEST_F(AssetsTest, SignedModuleIsLoadedButAThreadStaysBytes) {
    const std::string module = File(buildDir() + "/tests/samples/SampleCore.qmod").read();
    writeAppFile("/res/ui/Thread.qmod", module);
    writeAppFile("/res/ui/Core.qmod", module);

    // Both files hold the same bytes, so the name alone decides. Thread.qmod is handed over unrun,
    // which the absent log line confirms, while Core.qmod runs and its content reports visit 1.
    EXPECT_TRUE(load("Thread.qmod").isBytes());
    EXPECT_EQ(logged("the sample core runs"), 0);
    EXPECT_EQ(load("Core.qmod").as<DisplayLoader>()->content().toText(), "visit 1");
}

TEST_F(AssetsTest, BackgroundLibraryGoesThroughTheWorker) {
    Util::setWorkerByteArray(make<Bytes>(File(buildDir() + "/tests/samples/SampleWorker.qmod").read()));
    // The sample worker answers with the file's text, so bare JSON can only load through it.
    writeAppFile("/res/ui/a.zmc", R"({"fileName": "a"})");
    assets->addLoad("a", "ui", nullptr, nullptr, nullptr, "/res", false, 1);
    runQueue();
    EXPECT_TRUE(assets->getLibObj("a"));
    Util::workerClear();
}

TEST_F(AssetsTest, SequentialModeChecksNamesAndTakesBackgroundEntriesLast) {
    ZAssetManager::isSyncLoadFile = false;
    // The data calls itself b while the file is a.zmc. The sequential mode compares the two and
    // answers null, with an error that gives the file's path.
    writeAppFile("/res/ui/a.zmc", amf3::encode(R"({"fileName": "b"})"));
    EXPECT_TRUE(load("a").isNull());
    EXPECT_TRUE(takeError("/res/ui/a.zmc"));

    // late.txt is queued first, but the 1 marks it as a background entry and puts it behind
    // early.txt.
    assets->addLoad("late.txt", {}, nullptr, nullptr, nullptr, "/res", false, 1);
    assets->addLoad("early.txt");
    assets->loadStart();
    EXPECT_EQ(assets->getCurrLoadName(), "early.txt");
    assets->stopLoad();
}

TEST_F(AssetsTest, EmptyNamesAndMutedSoundsQueueNothing) {
    std::vector<Value> answers;
    const Function answer = [&](const Value& content) { answers.push_back(content); };
    for (const auto name : {"", ".zmc"}) {
        assets->addLoad(name, "ui", answer);
        EXPECT_TRUE(takeError("将要加载的资源错误:"));
    }
    Util::isDemo = true;
    Util::setIsPlaySound(false);
    assets->addLoad("music", "sound", answer);
    advance(80);
    // The two rejected names do not call back. The muted sound answers null, but only between 80
    // and 140 ms after the request, so a caller must not expect it inside addLoad.
    EXPECT_THAT(answers, IsEmpty());
    advance(60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].isNull());
    EXPECT_THAT(queued(), IsEmpty());
}

}  // namespace
}  // namespace quorin::test
