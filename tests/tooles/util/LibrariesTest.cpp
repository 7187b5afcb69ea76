/*
 * Checks how loaded libraries are turned into clips, actors and picture pieces, which libraries
 * stay resident, and how textures are restored one after another or together. Most tests build a
 * small library in memory and pass it directly or provide it under a name. The restore tests keep
 * the application in the background, so that restores start but do not finish on their own.
 */
#include "tooles/util/Libraries.h"

#include "game/hero/persons/RMBasicPerson.h"
#include "movie/ZSkeletonClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Skeletons.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/State.h"
#include "tooles/util/TextureRestores.h"

namespace quorin {
namespace {

using test::ClipLibrary;
using test::ClipRecord;
using LibrariesTest = test::EngineTest;

/// Keeps what it was made with.
class Witness : public ZGameSprite {
public:
    // Storing the clip name and the options as text proves which arguments reached the class named
    // by the clip.
    void construct(const Value&, std::string_view mcName, const Value& initObj) {
        madeWith = fmt::format("{} {}", mcName, json::stringify(initObj));
    }
    std::string madeWith;
};

ClipRecord clipOfClass(std::string_view className) {
    return ClipRecord().set("property", Value::record({{"className", className}}));
}

// Without a clip name the clip called root is made. An unknown clip and a library that is not
// loaded both give an empty result instead of failing.
TEST_F(LibrariesTest, MakesClipsByLibraryAndName) {
    test::provideLibrary("火花", "effect",
                         ClipLibrary().clip("root", ClipRecord()).clip("small", ClipRecord()));

    EXPECT_EQ(Util::newMovieDisplay("火花").as<ZClip>()->mcName(), "root");
    EXPECT_EQ(Util::newMovieDisplay("火花", "small").as<ZClip>()->mcName(), "small");
    EXPECT_FALSE(Util::newMovieDisplay("火花", "large"));
    EXPECT_FALSE(Util::newMovieDisplay("未加载"));
    EXPECT_TRUE(Util::getMcObject("火花", "small").isRecord());
    EXPECT_TRUE(Util::getMcObject("未加载", "root").isNull());
}

// A library holding only a skeleton has no root clip, so the default request falls to its first
// skeleton. An explicit name that does not exist gets no such substitute.
TEST_F(LibrariesTest, ALibraryOfSkeletonsGivesItsFirstForTheMainClip) {
    const Value library = ClipLibrary().set("aliasObj", Value::record({{"bones", test::skeletonEntry()}}));

    EXPECT_TRUE(Util::newMovieDisplay(library).as<ZSkeletonClip>());
    EXPECT_FALSE(Util::newMovieDisplay(library, "other"));
}

// The clip's className property picks the class, which must be registered with a matching
// constructor. A clip without that property, a missing clip and an unregistered class all fall
// back to RMBasicPerson, and the unregistered one also reports an error.
TEST_F(LibrariesTest, AnActorIsOfTheClassThatItsClipNamesOrElseTheDefault) {
    defineClass<Witness, ZClip>("test.Witness").constructor<Value, std::string, Value>();
    const Value library = ClipLibrary()
                              .clip("root", clipOfClass("test.Witness"))
                              .clip("plain", ClipRecord())
                              .clip("typo", clipOfClass("test.Whitness"));

    const auto named = Util::newPerson(library, {}, Value::record({{"maxEffectScale", 2}}));
    EXPECT_EQ(named.as<Witness>()->madeWith, R"(root {"maxEffectScale":2})");
    for (const char* mcName : {"plain", "missing", "typo"}) {
        EXPECT_TRUE(Util::newPerson(library, mcName).as<RMBasicPerson>()) << mcName;
    }
    EXPECT_TRUE(takeError("没有找到类:test.Whitness"));
    // These clips have no labels, so each fighter says that it cannot stand idle.
    allowErrors("不存在的标签:待机");
}

// The pieces are gathered from the end: d, then c, then b has no picture and ends the walk, so a
// is left out although its picture exists. A name without a clipping entry gives its own picture
// as a single piece, and a missing picture or library gives none.
TEST_F(LibrariesTest, ACutPictureGivesItsPiecesFromTheLastAsFarAsTheyAreThere) {
    const Value library =
        ClipLibrary().picture("a").picture("c").picture("d").set("clipping", json::parse(R"({
        "wall": [{"name": "a"}, {"name": "b"}, {"name": "c", "x": 20, "y": 2}, {"name": "d", "x": 30, "y": 3}]})"));

    const auto pieces = Util::getTextureArrByName(library, "wall");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(library["ts"]["d"]["t"].same(pieces[0].t));
    EXPECT_EQ((Point{pieces[1].x, pieces[1].y}), (Point{20, 2}));
    EXPECT_EQ(Util::getTextureArrByName(library, "a").size(), 1u);
    EXPECT_TRUE(Util::getTextureArrByName(library, "b").empty());
    EXPECT_TRUE(Util::getTextureArrByName(nullptr, "a").empty());
}

// Nothing is held until holding is switched on. The setting lists folder names separated by
// semicolons, and a file counts when it lies in such a folder at any depth; the bare folder path
// /res/person does not.
TEST_F(LibrariesTest, HoldsTheLibrariesOfResidentFolders) {
    const auto isHeld = [](const Value& path) {
        return Util::checkHoldDirLib(Value::record({{"path", path}}));
    };
    Util::isDemo = true;
    Util::staticObj.set("常驻资源文件夹", "person;effect");
    EXPECT_FALSE(isHeld("/res/person/x.zmc"));

    Util::setIsHoldDirLib(true);
    EXPECT_TRUE(isHeld("/res/person/x.zmc"));
    EXPECT_TRUE(isHeld("/res/effect/fire/x.zmc"));
    EXPECT_FALSE(isHeld("/res/ui/y.zmc") || isHeld("/res/person") || isHeld(nullptr));

    Util::staticObj.set("常驻资源文件夹", "");
    EXPECT_FALSE(isHeld("/res/x.zmc"));
    // Once the setting is blank, its entry is gone from staticObj after the check.
    EXPECT_FALSE(Util::staticObj.has("常驻资源文件夹"));
}

// The call returns the stored table itself, not a copy, and files the branch under its id. The
// second call, without an id, still finds b1 there.
TEST_F(LibrariesTest, ABranchIsFiledInTheStoredTable) {
    const Value table = test::provideTable("shop", Value::record());
    const std::string path = Util::tablePath("shop.jobj");
    const Value branch = Value::record();

    EXPECT_TRUE(Util::addBranch(path, branch, "b1").same(table));
    EXPECT_TRUE(Util::addBranch(path, Value::record())["branch"]["b1"].same(branch));
}

// The effect is stretched to 1024 by 768 whatever the size of its picture, and takes itself off
// root after playing through once.
TEST_F(LibrariesTest, AFullScreenEffectCoversTheScreenOnce) {
    test::provideLibrary(
        "闪光", "effect",
        ClipLibrary().picture("light").clip("flash", ClipRecord(10).layer({test::keyframe("light", 10)})));

    Util::showFullScreenEffect("闪光", "flash");
    advance(100);
    ASSERT_EQ(root->numChildren(), 1);
    EXPECT_NEAR(root->width(), 1024, 0.01);
    EXPECT_NEAR(root->height(), 768, 0.01);
    advance(500);
    EXPECT_EQ(root->numChildren(), 0);
}

// A list passed in receives the two file records and the asset manager's queue stays empty.
// Without a list they go into that queue, but loading is left for the caller to start.
TEST_F(LibrariesTest, ACaveAddsItsFilesToTheListOrElseToTheQueue) {
    const Value list = Value::list();
    Util::addLoadCave(list);
    EXPECT_EQ(json::stringify(list),
              R"([{"model":"特效_洞穴特效.zmc","dir":"effect"},{"model":"墓穴音效.qmod","dir":"sound"}])");
    EXPECT_TRUE(ZAssetManager::getInstance()->loadv().empty());

    Util::addLoadCave();
    // The files are missing, so a queue that had started would log errors.
    advance(100);
    EXPECT_EQ(ZAssetManager::getInstance()->loadv().size(), 2u);
}

/// In the background a restore that is started only says that it waits, so the test decides when it ends.
class RestoreQueueTest : public test::EngineTest {
protected:
    // The background state has to be set before a test adds a restore. Each event is noted as
    // sign, path and number remaining, so "+a1" means that a was added and one is now waiting.
    RestoreQueueTest() {
        Util::setIsDeactive(true);
        Util::addTexturRestoryListener([this](bool isAdd, const Ref<TextureRestore>& restore, int remaining) {
            heard += fmt::format("{}{}{} ", isAdd ? "+" : "-", restore ? restore->path() : "", remaining);
        });
    }

    static Ref<TextureRestore> makeRestore(const std::string& path) {
        const auto texture = Util::getTextureByName(ClipLibrary().picture("p"), "p");
        return make<TextureRestore>(texture, path, make<LoadFile>(), true, false, Value());
    }
    // Counts the log lines saying that a restore waits for activation, one for each restore
    // started.
    static int started() { return logged("等待激活"); }

    const Ref<TextureRestore> a = makeRestore("a");
    const Ref<TextureRestore> b = makeRestore("b");
    std::string heard;
};

// Adding the same restore twice is refused and starts nothing. Restart and the late restoreFin(a)
// together add only one entry, "-1 ", which carries no restore and a count of 1.
TEST_F(RestoreQueueTest, AllStartAtOnceAndARestartDropsThem) {
    EXPECT_TRUE(Util::addTextureRestore(a));
    EXPECT_TRUE(Util::addTextureRestore(b));
    EXPECT_FALSE(Util::addTextureRestore(a));
    EXPECT_EQ(started(), 2);

    Util::restoreFin(b);
    Util::restart();
    Util::restoreFin(a);
    EXPECT_EQ(heard, "+a1 +b2 -b1 -1 ");
}

// With isSyncRestore off, b has to wait until a leaves. Disposing a running restore counts as
// leaving, and restoreFin without an argument ends the one that is running, here b.
TEST_F(RestoreQueueTest, OneAtATimeTheNextStartsWhenTheRunningOneLeaves) {
    TextureRestore::isSyncRestore = false;
    Util::addTextureRestore(a);
    Util::addTextureRestore(b);
    EXPECT_EQ(started(), 1);

    a->dispose();
    EXPECT_EQ(started(), 2);
    Util::restoreFin();
    EXPECT_EQ(heard, "+a1 +b2 -a1 -b0 ");
}

}  // namespace
}  // namespace quorin
