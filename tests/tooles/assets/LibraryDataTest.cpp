/*
 * Checks how library and table data becomes what the game uses: keyframes turn into frame items,
 * effect names into dependencies, atlas XML and embedded image bytes into textures, and table
 * files into cached values. The clip, effect, atlas and colour tests call static functions on data
 * built in memory, while the table tests write files and go through the manager. Clip and effect
 * conversion change the record they are given, so a test inspects the value it passed in.
 */
#include "AssetsTest.h"
#include "platform/geometry/Matrix.h"
#include "platform/skeleton/SkeletonAtlas.h"
#include "platform/storage/File.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/Xml.h"
#include "tooles/assets/TableFile.h"
#include "tooles/assets/textures/UNTexture.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using LibraryDataTest = AssetsTest;

Value expanded(std::string_view clip) {
    Value record = json::parse(clip);
    ZAssetManager::unMcObject(record);
    return record;
}

TEST_F(LibraryDataTest, KeyframesBecomeOneItemForEachFrame) {
    // frameNum is the number of frames a key lasts beyond its first, so in layer 0 the first key
    // fills frames 0 to 2 and the second frames 3 to 5. Frame 6 has no item.
    const Value clip = expanded(R"({"totalFrame": 7, "layers": [
        [{"libName": "arm", "frameNum": 2, "cx": 3, "junk": 1},
         {"x": 10, "mx": -2, "al": 0.5, "md": 0.25, "frameNum": 2, "id": 4}],
        [{"text": "hi", "x": 1, "y": 2, "a": 9, "frameNum": 1}, {"frameNum": 1},
         {"libName": "card", "x": 5, "cy": 2, "rotationY": 30}]]})");
    const auto item = [&](int frame, int layer) { return clip["frameLayer"][frame]["frame"][layer]; };
    const auto matrix = [&](int frame, int layer) { return fromValue<Matrix>(item(frame, layer)["matrix"]); };

    EXPECT_TRUE(item(2, 0).same(item(0, 0)));
    EXPECT_EQ(item(0, 0)["cx"].toNumber(), -3);
    EXPECT_FALSE(item(0, 0).has("junk") || item(0, 0).has("frameNum"));
    // mx and md are subtracted once a frame: x runs 10, 12, 14 with mx -2, and the vertical scale
    // 1, 0.75, 0.5 with md 0.25. The missing libName comes from the key before, while id stays on
    // the first frame of the run.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(matrix(3 + i, 0), (Matrix{1, 0, 0, 1 - 0.25 * i, 10.0 + 2 * i, 0}));
        EXPECT_EQ(item(3 + i, 0)["al"].toNumber(), 0.5);
        EXPECT_EQ(item(3 + i, 0)["libName"].str(), "arm");
        EXPECT_EQ(item(3 + i, 0).has("id"), i == 0);
    }
    EXPECT_TRUE(item(6, 0).isUndefined());

    EXPECT_EQ(matrix(1, 1), Matrix::translation(1, 2));
    EXPECT_FALSE(item(3, 1).has("matrix"));
    // A key with a 3D rotation has its position in obj3d, so x 5 does not appear in the matrix,
    // which stays at identity.
    EXPECT_EQ(matrix(4, 1), Matrix());
    EXPECT_EQ(json::stringify(item(4, 1)["obj3d"]),
              R"({"scaleX":1,"scaleY":1,"scaleZ":1,"rotationX":0,)"
              R"("rotationY":30,"rotationZ":0,"x":5,"y":0,"cx":0,"cy":-2})");

    // It also shows that nothing holds itself.
    const std::string once = json::stringify(clip);
    // Expanding an expanded clip must change nothing; a second sign flip of cx, from -3 back to 3,
    // would show here.
    ZAssetManager::unMcObject(clip);
    EXPECT_EQ(json::stringify(clip), once);
}

TEST_F(LibraryDataTest, KeyframeSharedByTwoClipsKeepsItsRun) {
    // Both clips are built on one layers value. If expanding the first used up the frameNum of its
    // key, the second would find b at frame 1 instead of frame 3.
    const Value layers = json::parse(R"([[{"libName": "a", "mx": -1, "frameNum": 2}, {"libName": "b"}]])");
    for (int i = 0; i < 2; ++i) {
        const Value clip = Value::record({{"totalFrame", 4}, {"layers", layers}});
        ZAssetManager::unMcObject(clip);
        EXPECT_EQ(clip["frameLayer"][2]["frame"][0]["matrix"]["tx"].toNumber(), 2);
        EXPECT_EQ(clip["frameLayer"][3]["frame"][0]["libName"].str(), "b");
    }
}

TEST_F(LibraryDataTest, AreasAndScriptsStandInEveryFrameOfTheirSpan) {
    const Value frames = expanded(R"({"totalFrame": 8, "layers": [], "frameMoveObj": {"1": {"x": 3}},
        "areaObject": {"2": [{"fNum": 2}], "3": [{"name": "own"}]}, "scriptObj": {"5": {"frameNum": 1}}})")
        ["frameLayer"];

    // The area from frame 2 has fNum 2 and so reaches frame 4, where it is the same record and not
    // a copy. In frame 3 it comes after the frame's own area.
    EXPECT_EQ(json::stringify(frames[3]["area"]), R"([{"name":"own"},{"c_num":2}])");
    EXPECT_TRUE(frames[4]["area"][0].same(frames[2]["area"][0]));
    EXPECT_FALSE(frames[5]["area"]);
    EXPECT_TRUE(frames[6]["scriptObj"].same(frames[5]["scriptObj"]) && frames[6]["scriptObj"]);
    EXPECT_FALSE(frames[7]["scriptObj"]);
    EXPECT_EQ(frames[1]["fmo"]["x"].toInt(), 3);
    EXPECT_FALSE(frames[1].has("effect"));
}

TEST_F(LibraryDataTest, ScenesAndPlaceholdersAreNotExpandedAtLoad) {
    // The presence of floorHeight is enough, even with the value 0; a plain truth test on it would
    // let clip a through to the expansion.
    const Value library = provideLibrary(
        "城镇", "stage", json::parse(R"({"mcObjs": {"a": {"floorHeight": 0}, "b": {"init": true}}})"));
    EXPECT_TRUE(assets->getLibObj("城镇").same(library));
    EXPECT_FALSE(library["mcObjs"]["a"]["isParse"] || library["mcObjs"]["b"]["isParse"]);
}

TEST_F(LibraryDataTest, EffectsBecomeDependencies) {
    const Value library =
        json::parse(R"({"fileName": "self", "rely": "/effect/dahuo.zmc;ui/冰.zmc", "mcObjs": {"a":
        {"effects": {"0": [{"libName": "火"}, {"libName": "刀光"}, {"libName": "self"}, {}, {"libName": "冰"}]}}}})");
    const Value optedOut = library.deepCopy();
    optedOut.set("noAutoLoadEffect", true);

    // Passing library twice shows that a repeat adds nothing. dahuo.zmc contains huo but is
    // another name, so huo is added; 冰 is already there under ui and gets no second entry. The
    // library's own name, 刀光 and the nameless effect are left out.
    for (const Value& each : {library, library, optedOut}) ZAssetManager::loadEffect(each);
    EXPECT_EQ(library["rely"].str(), "/effect/dahuo.zmc;ui/bing.zmc;/effect/huo.zmc");
    EXPECT_EQ(library["relyEffectArr"].str(), "bing,huo");
    EXPECT_EQ(optedOut["rely"].str(), "/effect/dahuo.zmc;ui/冰.zmc");
}

TEST_F(LibraryDataTest, AtlasIsCutAtTheLibraryScale) {
    const Value ts = Value::record();
    UNTexture::unTexture(Texture::fromPicture(*make<Picture>(256, 64), 2), *Xml::parse(R"(<a>
        <s name="framed" x="100" y="0" width="64" height="32" fx="6" fy="2" fw="50" fh="20" sw="0"/>
        <s name="framed" x="0" y="0" width="2" height="2"/>
        <t name="shrunk" x="0" y="0" width="20" height="10" sw="40" sh="999" fx="3" fw="?"/></a>)"),
                         ts, 2);

    // The region is divided by the scale 2, so x 100 gives 50 and width 64 gives 32, while fx and
    // fy are only negated. Of two entries with one name the first wins.
    EXPECT_EQ(fromValue<Rect>(ts["framed"]["rect"]), (Rect{50, 0, 32, 16}));
    EXPECT_EQ(ts["framed"]["t"].as<Texture>()->frame(), (Rect{-6, -2, 50, 20}));
    const auto shrunk = ts["shrunk"]["t"].as<Texture>();
    // sw sets the width and the height follows in proportion, 10 * 40 / 20 = 20, whatever sh says.
    // The unreadable fw leaves the texture without a frame.
    EXPECT_EQ((Point{shrunk->width(), shrunk->height()}), (Point{40, 20}));
    EXPECT_FALSE(shrunk->frame());
}

TEST_F(LibraryDataTest, ColourAdjustment) {
    const auto adjusted = [](const Value& par) {
        return ZAssetManager::formatBitmapData(par, make<Picture>(1, 1, 0xFF804020))->pixel(0, 0);
    };
    for (const Value& par : {Value(), Value("dark"), Value("h;r")}) EXPECT_EQ(adjusted(par), 0xFF804020);
    EXPECT_EQ(adjusted("h:540"), adjusted("h:180"));
    EXPECT_NE(adjusted("h:180"), adjusted("h:90"));
    // Red 0x80 less 16 is 0x70, and blue 0x20 plus 300 is capped at 0xFF.
    EXPECT_EQ(adjusted("r:-16;b:300"), 0xFF7040FF);
    EXPECT_EQ(adjusted("g:5;br:-100"), 0xFF000500) << "the offsets come after the matrix";
}

TEST_F(LibraryDataTest, EmbeddedPicturesBecomeTextures) {
    const Value library =
        json::parse(R"({"fileName": "a", "aliasImg": {"x": "p_all"}, "pObj": {"e": {"xml": "<e/>"}},
        "aliasObj": {"s": {"a": "{\"head\": {\"page\": \"one\"}}", "p": {}}}})");
    library.set("imgArr", Value::list({page("p"), page("broken")}));
    library["imgArr"][0].set("imgBa", make<Bytes>(png(kRed)));
    library["imgArr"][1].set("imgBa", make<Bytes>("?"));
    library["aliasObj"]["s"]["p"].set("one", make<Bytes>(png(kGreen)));
    library["pObj"]["e"].set("ba", make<Bytes>(png(kBlue)));

    std::string context;
    // The callback appends its text, so being called twice would show as donedone. The broken page
    // is reported but must not hold the callback back.
    assets->parseLib(
        library, [&](const Value&, std::string cs) { context += cs; }, "done");
    advance(100);
    EXPECT_EQ(context, "done");
    EXPECT_TRUE(takeError("a broken"));
    EXPECT_EQ(colorOf(library, "x"), kRed);
    const auto atlas = library["aliasObj"]["s"]["skeletonAtlas"].as<SkeletonAtlas>();
    EXPECT_EQ(atlas->picture("head")->toPicture()->pixel(0, 0), kGreen);
    EXPECT_EQ(library["pObj"]["e"]["t"].as<Texture>()->toPicture()->pixel(0, 0), kBlue);
}

TEST_F(LibraryDataTest, TableIsReadOnceAndKnownByItsFileName) {
    writeAppFile(Util::tablePath("a.jobj"), R"({"from": "app"})");
    writeCacheFile(Util::tablePath("a.jobj"), TableFile::encode(Value::record({{"from", "cache"}})));
    writeAppFile("/res/book/page.jobj", amf3::encode("words"));

    const Value table = assets->getLibObj("a.jobj");
    // The cache copy wins over the app's. After this read the file name alone identifies the
    // table, so another folder, a missing slash or a queued load gives the same value without a
    // second read.
    EXPECT_EQ(table["from"].str(), "cache");
    EXPECT_TRUE(assets->readJson(Util::tablePath("a.jobj").substr(1)).same(table));
    EXPECT_TRUE(assets->readJson("/elsewhere/a.jobj").same(table));
    EXPECT_TRUE(load("a.jobj", Util::vmDir).same(table));
    EXPECT_EQ(logged("读取数据文件:"), 1);
    EXPECT_EQ(assets->readJson("res/book/page.jobj").str(), "words");

    assets->disposeLib(table);
    // Both files still exist; false keeps getLibObj from reading them, so null shows that the
    // table is gone from memory.
    EXPECT_TRUE(assets->getLibObj("a.jobj", false).isNull());
}

TEST_F(LibraryDataTest, ATableIsThereWhereReadingItWouldFindIt) {
    writeAppFile("/res/t/app.jobj", "[1]");
    writeCacheFile("/res/t/cache.jobj", "[2]");
    const std::string read = writeAppFile("/res/t/read.jobj", "[3]");
    ASSERT_TRUE(assets->readJson("/res/t/read.jobj").isList());
    // With the file removed, only the value in memory can make hasTable say yes. missed.jobj is
    // the opposite case: it was asked for and not found, and that attempt must not count as
    // presence.
    File(read).remove();
    const std::string loaded = writeAppFile(Util::tablePath("lib.jobj"), "[4]");
    ASSERT_TRUE(load("lib.jobj", Util::vmDir).isList());
    File(loaded).remove();
    EXPECT_TRUE(assets->readJson("/res/t/missed.jobj").isNull());
    EXPECT_TRUE(takeError("missed.jobj"));

    for (const auto& [path, isThere] :
         std::initializer_list<std::pair<std::string_view, bool>>{{"/res/t/app.jobj", true},
                                                                  {"res/t/cache.jobj", true},
                                                                  {"/res/t/read.jobj", true},
                                                                  {"/elsewhere/lib.jobj", true},
                                                                  {"/res/t/none.jobj", false},
                                                                  {"/res/t/missed.jobj", false}}) {
        EXPECT_EQ(assets->hasTable(path), isThere) << path;
    }
}

TEST_F(LibraryDataTest, TableThatFailedIsTriedAgain) {
    // Six bytes are only the start of the compressed data. The null they give must not be
    // remembered, or the whole file written next would not be read.
    writeCacheFile("/res/t/a.jobj", compress("[1]").substr(0, 6));
    EXPECT_TRUE(assets->readJson("/res/t/a.jobj").isNull());
    EXPECT_TRUE(takeError("读取文件错误!:res/t/a.jobj"));

    writeCacheFile("/res/t/a.jobj", compress("[1]"));
    const Value table = load("a.jobj", "t");
    EXPECT_EQ(table.size(), 1);
    EXPECT_TRUE(assets->readJson("/res/t/a.jobj").same(table));
}

}  // namespace
}  // namespace quorin::test
