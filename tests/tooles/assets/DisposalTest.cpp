/*
 * Checks what the asset manager frees, keeps and reports when libraries are disposed of singly, in
 * whole purges, in a cache release or because an upload finds no texture memory. A test puts small
 * libraries in place, disposes of some and compares what queued() still lists; that list shows
 * loaded libraries as well as waiting ones, while tables are looked up one by one. Hold rules,
 * plugin hooks, the world and preload marks live in statics and singletons, so they are set before
 * the purge that reads them.
 */
#include "AssetsTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/Preload.h"
#include "movie/ZTexture.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class DisposalTest : public AssetsTest {
protected:
    static void writeNeeding(std::string_view name, std::string_view rely = {}) {
        writeLibrary(name, "ui", Value::record({{"rely", rely}}));
    }
    static void keepFolder(std::string_view folder) {
        Util::isDemo = true;
        Util::setIsHoldDirLib(true);
        Util::staticObj.set("常驻资源文件夹", folder);
    }
};

TEST_F(DisposalTest, DependencyGoesWithItsLastUserUnlessItWasAskedFor) {
    // Names are turned into pinyin file names, so 共用 and gongyong.zmc are one library, which a and
    // b share. 要的 is a dependency of a as well, but the test also loads it directly.
    writeNeeding("a", "ui/共用.zmc;ui/要的.zmc");
    writeNeeding("b", "ui/gongyong.zmc");
    writeNeeding("共用");
    writeNeeding("要的");
    for (const auto name : {"a", "要的"}) load(name);
    std::vector<std::string> removed;
    assets->addEventListener(ZAssetManager::EVENT_REMOVE_LOAD,
                             [&](const Event&, std::string name) { removed.push_back(name); });

    assets->addLoad("b", "ui");
    assets->disposeLib("a");
    EXPECT_THAT(removed, ElementsAre("a.zmc")) << "a library that is only queued counts as a user";
    runQueue();
    // With b gone nobody needs gongyong.zmc, so it follows b in the same call; yaode.zmc stays
    // because of the direct request.
    assets->disposeLib("b");
    EXPECT_THAT(removed, ElementsAre("a.zmc", "b.zmc", "gongyong.zmc"));
    EXPECT_THAT(queued(), ElementsAre("yaode.zmc"));
}

TEST_F(DisposalTest, FreeingAnOldCopyLeavesTheNewOneAlone) {
    writePictured("a", kRed);
    const Value old = load("a");
    assets->disposeLib(old);
    load("a");
    // This passes the freed value again while a fresh library has the same name. A disposal that
    // went by name would free the fresh one and its picture.
    assets->disposeLib(old);
    EXPECT_EQ(colorOf("a"), kRed);
}

TEST_F(DisposalTest, HoldRulesKeepALibraryUnlessForced) {
    const Value held = provideLibrary("held", "person");
    const Value resident = provideLibrary("resident", "ui");
    const Value other = provideLibrary("other", "stage");
    Util::checkIsHoldLib = [held](const Value& library) { return library.same(held); };
    keepFolder("ui");
    Util::setIsHoldAllLib(true);

    // The rules differ in how they count. The library picked by checkIsHoldLib gets no counter,
    // while the other two are kept and their disposeNum rises by one a pass, to 3 here.
    for (int i = 0; i < 3; ++i) assets->disposeAll();
    EXPECT_FALSE(held.has("disposeNum"));
    EXPECT_EQ(resident["disposeNum"].toInt(), 3);
    EXPECT_EQ(other["disposeNum"].toInt(), 3);
    assets->addLoad("resident", "ui");
    EXPECT_FALSE(resident.has("disposeNum"));

    assets->disposeAll(nullptr, true);
    EXPECT_THAT(queued(), IsEmpty());
}

TEST_F(DisposalTest, UploadMakesRoomByHalves) {
    for (const int count : {1, 2, 3, 10, 0}) {
        const std::string name = fmt::format("n{}", count);
        writePictured(name, kRed);
        const Value library = load(name);
        if (count > 0) library.set("disposeNum", count);
    }
    // With the limit set to what is in use now, the next upload can succeed only after something
    // has been freed.
    RootTexture::setMemoryLimit(RootTexture::totalMemory());

    const auto first = ZTexture::fromBitmapData(make<Picture>(8, 16));
    EXPECT_TRUE(first);
    // Of the counters 1, 2, 3 and 10, the first upload takes 1 and 10, which fits an ordering as
    // text: 1, 10, 2, 3. The second upload takes the other two.
    EXPECT_THAT(queued(), ElementsAre("n2.zmc", "n3.zmc", "n0.zmc"));
    const auto second = ZTexture::fromBitmapData(make<Picture>(8, 16));
    EXPECT_TRUE(second);
    EXPECT_THAT(queued(), ElementsAre("n0.zmc"));

    // n0 has no counter, so it is not given up even though memory is short; the upload returns
    // nothing and its callback must not run.
    EXPECT_FALSE(ZTexture::fromBitmapData(make<Picture>(1, 1), 1, [] { ADD_FAILURE(); }));
    EXPECT_TRUE(takeError("加载BD资源异常:"));
    // The line that says so needs a texture too.
    allowErrors("no texture memory left");
}

TEST_F(DisposalTest, DisposeAllKeepsWhatTheListNames) {
    const Value table = provideTable("kept", Value::record());
    provideTable("dropped", Value::record());
    const Value byItself = provideLibrary("itself", "ui");
    for (const auto name : {"Hero", "other"}) provideLibrary(name, "ui");
    int events = 0;
    assets->addEventListener(ZAssetManager::EVENT_DISPOSE_ALL, [&] { ++events; });

    // While the plugin object has a storyDisposeAll hook, nothing is freed and no event is sent,
    // which is why events ends at 1 after two calls.
    Util::pluginObj.set("storyDisposeAll", Function([] {}));
    assets->disposeAll();
    EXPECT_EQ(queued().size(), 3u);
    Util::pluginObj.remove("storyDisposeAll");

    // An entry can be a name, a table or a library value. Names match without regard to case, and
    // the caller's own list is rewritten: hero becomes hero.zmc in it.
    const Value overcome = Value::list({"hero", table, byItself});
    assets->disposeAll(overcome);
    EXPECT_THAT(queued(), ElementsAre("itself.zmc", "Hero.zmc"));
    EXPECT_EQ(overcome[0].str(), "hero.zmc");
    EXPECT_TRUE(assets->getLibObj("kept.jobj", false));
    EXPECT_FALSE(assets->getLibObj("dropped.jobj", false));
    EXPECT_EQ(events, 1);
}

TEST_F(DisposalTest, CacheReleaseKeepsThePersonsThatArePlayed) {
    const auto shadow = Texture::fromColor(1, 1);
    const auto hitBitmap = make<Picture>(1, 1);
    const Value played = provideLibrary("played", "person", json::parse(R"({"mcObjs": {"root":
        {"layers": [], "totalFrame": 1, "frameTime": 40, "areaObject": {"0": [{}]}, "shadowObj": {"0": {}}}}})"));
    const Value clip = played["mcObjs"]["root"];
    clip["shadowObj"][0].set("t", shadow);
    clip["areaObject"][0][0].set("bd", hitBitmap);
    provideLibrary("unused", "person");
    provideLibrary("screen", "ui");
    ZWorld::instance = make<ZWorld>();
    // The sprite in worldSprites is what marks played as in use. unused is a person too but has no
    // sprite and is freed, and screen is outside the person folder.
    ZWorld::instance->worldSprites.push_back(make<ZGameSprite>(played));

    assets->disposeAllCatch(1);
    EXPECT_THAT(queued(), ElementsAre("played.zmc", "screen.zmc"));
    EXPECT_TRUE(shadow->isDisposed() && hitBitmap->isDisposed());
    EXPECT_FALSE(clip.has("shadowObj") || clip["areaObject"][0][0].has("bd"));
}

TEST_F(DisposalTest, PurgeKeepsHeldMarkedAndComingLibrariesAndTheirDirectDependencies) {
    writeNeeding("held", "ui/direct.zmc");
    writeNeeding("direct", "ui/indirect.zmc");
    writeNeeding("coming", "ui/needed.zmc");
    for (const auto name : {"indirect", "needed", "marked", "twin", "stale"}) writeNeeding(name);
    GameConnect::getInstance()->holdLibArr->push(load("held"));
    for (const auto name : {"needed", "twin", "stale"}) load(name);
    const auto preload = Preload::getInstance();
    preload->addPreload(load("marked"));
    provideTable("kept", Value::record());
    provideTable("dropped", Value::record());
    assets->addLoad("coming", "ui");

    // Only direct dependencies are followed: held keeps direct.zmc, but indirect.zmc goes. coming
    // keeps needed.zmc although coming itself is still unread, and twin.qmod in the list protects
    // the loaded twin.zmc.
    preload->clearPreload({"coming.zmc", "twin.qmod", "kept.jobj"});
    EXPECT_THAT(queued(), UnorderedElementsAre("held.zmc", "direct.zmc", "needed.zmc", "marked.zmc",
                                               "twin.zmc", "coming.zmc"));
    EXPECT_TRUE(assets->getLibObj("kept.jobj", false));
    EXPECT_FALSE(assets->getLibObj("dropped.jobj", false));

    runQueue();
    // Marks and names count for one purge only, so what stays now is the library in holdLibArr and
    // its direct dependency.
    preload->clearPreload();
    EXPECT_THAT(queued(), UnorderedElementsAre("held.zmc", "direct.zmc"));
}

TEST_F(DisposalTest, SoundModuleAskedForAgainByTheNextStageIsKept) {
    // A cave sound library that the first stage loaded in place of its module is asked for again by the
    // next stage, which is served by what is loaded: the purge before that stage must not free it.
    writeLibrary("墓穴音效", "sound");
    assets->addLoad("墓穴音效.qmod", "sound");
    runQueue();
    ASSERT_TRUE(assets->getLibObj("墓穴音效.qmod").isRecord());

    // Cleared so that the name can enter the list only through the second request, which needs no
    // new load but must still be recorded.
    assets->addLoadCheckCatch.clear();
    assets->addLoad("墓穴音效.qmod", "sound");
    Preload::getInstance()->clearPreload(assets->addLoadCheckCatch);
    runQueue();
    EXPECT_TRUE(assets->getLibObj("墓穴音效.qmod").isRecord());
    EXPECT_THAT(queued(), ElementsAre("muxueyinxiao.zmc"));
}

TEST_F(DisposalTest, BattlefieldIsLoadedAheadOnlyWhenAllowed) {
    writeTable("地图配置表", json::parse(R"({"waridToSceneid": {"7": "森林"}})"));
    // Where rows share a warid the last one counts: 7 leads to 森林, and there to the model 树, that
    // is shu.zmc.
    writeTable("stage_森林", json::parse(R"([{"warid": 7, "model": "old"}, {"warid": 7, "model": "树"}])"),
               "zhanchangbiao");
    writeLibrary("树", "stage");
    const auto preload = Preload::getInstance();
    preload->isPreloadStage = true;

    Preload::enable = false;
    preload->loadWarID("7");
    EXPECT_THAT(queued(), IsEmpty());

    Preload::enable = true;
    preload->loadWarID("7");
    advance(100);
    preload->clearPreload();
    EXPECT_THAT(queued(), ElementsAre("shu.zmc"));
}

}  // namespace
}  // namespace quorin::test
