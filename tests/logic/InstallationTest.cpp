/*
 * Feeds downloaded files straight to the installer, without a network, and checks what ends up in
 * the cache folder. A file passes through install() into saveFileFun, which unpacks clip and book
 * packages, splits or merges source tables into derived ones, and keeps a record per path. The
 * tests then read the results back from disk through table() and cached(), and the record through
 * recordOf(). Several sources write to the same derived file and global values steer the merging,
 * so the order of installs within a test matters. Expected failures are collected with takeError.
 */
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/storage/File.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/TableFile.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

namespace quorin::test {
namespace {

class InstallationTest : public EngineTest {
protected:
    InstallationTest() {
        installFileHooks();
        // Tables under res/tables count as the game's own because of this folder name; the same
        // file elsewhere is treated differently.
        Util::vmDir = "tables";
        // Names the tables that have branches. The value is matched by its romanised form, so 分支
        // stands for files called fenzhi.
        Util::staticObj.set("分支文件", "分支");
    }

    static File cached(std::string_view path) { return File(Util::tmpDirectoryPath).child(path); }
    // Absent when the path has no record, which is how the tests see that a failed install left no
    // trace.
    static Value recordOf(Key path) {
        return SaveLogicToTmp::getInstance()->getObject("downloadConfig").opt(path);
    }

    // The key is what the record holds after a successful install.
    void install(std::string_view path, std::string bytes, const MaybeText& key = "1_2") const {
        installer->saveFileFun(make<Bytes>(std::move(bytes)), path, key);
    }
    void installTable(const std::string& name, const std::string& json) const {
        install("res/tables/" + name + ".jobj", json);
    }

    /// The JSON text of an installed table, or "none".
    static std::string table(const std::string& name) {
        const auto bytes = cached("res/tables/" + name + ".jobj").readIfExists();
        // Comparing decoded content keeps the checks independent of how a table is stored. "none"
        // means that there is no file, which differs from a file holding "null".
        return bytes ? json::stringify(TableFile::decode(*bytes)) : "none";
    }

    // Builds the smallest package with both kinds of embedded bytes: a picture under its own name,
    // and a skeleton page that has no file name yet.
    static std::string clipPackage(const std::string& fileName, const std::string& picture) {
        const Value image = Value::record({{"imgName", picture}, {"imgBa", make<Bytes>("pixels")}});
        const Value skeleton = Value::record({{"p", Value::record({{"page", make<Bytes>("bones")}})}});
        return amf3::encode(Value::record({{"fileName", fileName},
                                           {"imgArr", Value::list({image})},
                                           {"aliasObj", Value::record({{"a", skeleton}})}}));
    }

    Ref<UpdateVersionLogic> installer = UpdateVersionLogic::getInstance();
};

TEST_F(InstallationTest, AClipPackageReplacesItsPictureFolderAndGoesWithIt) {
    install("res/ui/bag.zmc", clipPackage("bag", "old.png"));
    // The second package is LZMA-packed and has no key, so packed input and the "del" record are
    // covered in the same step.
    install("res/ui/bag.zmc", compress(clipPackage("bag", "new.png"), Compression::Lzma), std::nullopt);

    // The folder is replaced as a whole. Merely writing the new pictures over it would leave
    // old.png behind.
    EXPECT_FALSE(cached("res/ui/bag/old.png").exists());
    EXPECT_EQ(cached("res/ui/bag/new.png").read() + cached("res/ui/bag/s_0.png").read(), "pixelsbones");
    // The stored package has lost its bytes: the picture keeps its name alone, and the skeleton
    // page now refers to s_0.png, the file that was written for it.
    EXPECT_EQ(
        json::stringify(amf3::decode(cached("res/ui/bag.zmc").read())),
        R"({"fileName":"bag","imgArr":[{"imgName":"new.png"}],"aliasObj":{"a":{"p":{"page":"s_0.png"}}}})");
    EXPECT_EQ(recordOf("res/ui/bag.zmc").str(), "del");

    EXPECT_TRUE(installer->removeFile(Value::record({{"fileName", "res/ui/bag.zmc"}})));
    EXPECT_TRUE(cached("res/ui").list().empty());
}

TEST_F(InstallationTest, WhatIsUnsafeOrCannotBeWrittenFailsAndLeavesNoRecord) {
    install("res/ui/kept.txt", "kept");
    // Each row fails for its own reason: a path that climbs out, a package named ".." or with no
    // name, a picture name that climbs out, bytes that are no package, a module without a
    // signature, and a parent that is a file.
    const std::pair<std::string, std::string> refused[] = {
        {"res/../../escaped", "x"},
        {"res/ui/a.zmc", clipPackage("..", "a.png")},
        {"res/ui/b.zmc", clipPackage("", "a.png")},
        {"res/ui/c.zmc", clipPackage("c", "../kept.txt")},
        {"res/ui/d.zmc", "an error page"},
        {"res/plugins/e.qmod", "unsigned"},
        {"res/ui/kept.txt/below", "x"},
    };
    for (const auto& [path, bytes] : refused) {
        EXPECT_THROW(install(path, bytes), Error) << path;
        EXPECT_TRUE(takeError("fileName:")) << path;
        EXPECT_TRUE(recordOf(path).isAbsent()) << path;
    }
    EXPECT_FALSE(installer->removeFile(Value::record({{"fileName", "../cache"}})));
    EXPECT_TRUE(takeError("删除错误:"));

    // Names inside a table become file names too. Bad ones are skipped with a log entry and the
    // install itself doesn't throw.
    installTable("juqingbiao", R"({"..":{"a":[{}]},"剧情组":{"../../ui/x":[]}})");
    EXPECT_TRUE(takeError("Skipped"));
    // kept.txt must be the sole entry, so the refused packages may not leave half-made folders
    // either.
    EXPECT_EQ(cached("res/ui").list().size(), 1u);
    EXPECT_EQ(cached("res/ui/kept.txt").read(), "kept");
}

TEST_F(InstallationTest, ADamagedTableLeavesTheGoodOneAndAHookCanClaimAFile) {
    installTable("plain", R"({"s":[1]})");
    // Content that can't be parsed is logged, not thrown, and the earlier table stays in place.
    installTable("plain", "<html>");
    EXPECT_TRUE(takeError("jobjParseErr:") && takeError("fileName:plain.jobj"));
    // A hook that returns true takes the file over, so the table with 2 is never written and the
    // one with 1 remains.
    installer->addUpdateFileListener([](const std::string& name) { return name == "plain.jobj"; });
    installTable("plain", R"({"s":[2]})");
    EXPECT_EQ(table("plain"), R"({"s":[1]})");

    // A table outside the game's folder is noted in jobjCatch under its folder's name.
    install("res/elsewhere/plain.jobj", R"({"s":[3]})");
    EXPECT_EQ(json::stringify(SaveLogicToTmp::getInstance()->getObject("jobjCatch")),
              R"({"elsewhere":["plain.jobj"]})");
}

TEST_F(InstallationTest, VariantsOfABranchTableAreMergedWithTheDefaultLast) {
    const std::string usual = R"({"o":{"t":"usual","n":1},"s":[{"g":1,"arr":["u"]},"row"]})";
    installTable("fenzhi", usual);
    installTable("fenzhi_a", R"({"o":{"t":"a","n":2},"s":[{"g":"1","arr":["a"]}]})");
    // Variants go in first and the default last. The text t ends as the default's, while n stays
    // at 2. Rows whose g is 1 and "1" count as the same row, and their lists are joined with the
    // variant's part in front.
    EXPECT_EQ(table("fenzhi"), R"({"o":{"t":"usual","n":2},"s":[{"g":"1","arr":["a","u"]},"row"]})");

    // Removing the variant must rebuild the table from the default alone, so the default has to be
    // kept apart from the merged result.
    installer->removeFile(Value::record({{"fileName", "res/tables/fenzhi_a.jobj"}}));
    EXPECT_EQ(table("fenzhi"), usual);
}

TEST_F(InstallationTest, SourceTablesBecomeTheFilesThatTheGameReads) {
    // The first row names two speakers and two jobs, the second has no job. Both use the dialogue
    // id "d", and the derived index keeps the first row for it.
    installTable("chengzhenNPC", R"({"NPC":{"w1":{"smith":{}},"w2":{"smith":{}}},"NPC日常对话":[
        {"nid":"铁匠|b","job":"战士|刺客","arr":[{"dId":"d"}]},{"nid":"c","arr":[{"dId":"d"}]}]})");
    // 林 is also a battlefield with the id w. Its stage file takes the gates listed under w, [3],
    // and not those under 林, while 城 keeps its own in the map table.
    installTable("ditupeizhibiao", R"({"地图配置表":{"城":[{}],"林":[{}]},"战场表":{"林":[{"warid":"w"}]},
        "传送门":{"城":[1],"林":[2],"w":[3]},"图标":{"i":1}})");
    // The id "a" occurs in two sheets: the later sheet wins, giving [3], and the clash is logged.
    installTable("guaiwuNPCbiao", R"({"怪物表":{"a":[1],"b":[2]},"随机boss":{"a":[3]}})");
    EXPECT_TRUE(takeError("的id有重复:a"));
    // Installed just to be replaced: the next version lacks 旧, so its derived file must disappear.
    // In that version the disabled row is dropped and the empty group 空 gets no file.
    installTable("juqingbiao", R"({"战士":{"旧":[{}]}})");
    installTable("juqingbiao", R"({"战士":{"序":[{"disable":1},{"k":1}],"空":[]},"剧情组":{"组":[1]}})");
    // Of an item's rows the first is kept. The shop's derived file holds page "p", which follows
    // the empty row, and nothing of "early".
    installTable(
        "daojubiao",
        R"({"道具表":{"药":[{"n":1},{"n":2}]},"物品掉落包":{"包":[1]},"书籍表":{"信":[{"content":"字"}]},
        "店":[{"page":"early"},{},{"page":"p","arr":[{"boxid":1,"arr":[7]}]}]})");
    // The job 法师 turns into the suffix 3, so this shop lands beside the others as
    // daojubiao/tiejiang_3.
    installTable("tiejiangpushujubiao",
                 R"({"法师":[{"who":"铁匠","arr":[{"page":"p","arr":[{"boxid":1,"arr":[8]}]}]}]})");
    // Both skill tables end up in one file, each under its own sheet name.
    installTable("jinengdongzuobiao", R"({"动作":[1]})");
    installTable("jinengbiao", R"({"技能":[2]})");
    // "a" stands in two sheets and gets the type of the later one, 2. Effects lose their list, so
    // [5] becomes 5.
    installTable("wuqizhuangbeibiao",
                 R"({"武器":{"a":[{}]},"装备":{"a":[{}]},"饰品":{"r":[{}]},"效果":{"e":[5]},"效果组":{}})");
    installTable("gongnengxuanxiangbiao", R"({"Sheet1":{"问":[1]}})");

    // Pairs of a derived table and its expected content, where "none" asserts that the file
    // doesn't exist.
    const std::pair<const char*, const char*> derived[] = {
        {"chengzhenNPC", R"({"w1":{"smith":{}},"w2":{"smith":{}},"npcIdToStageId":{"smith":["w1","w2"]}})"},
        {"talk/2_talk_tiejiang", R"({"idArr":["铁匠","b"],"arr":[{"dId":"d"}]})"},
        {"talk/0_talk_c", R"([{"dId":"d"}])"},
        {"talk/talkIDToNpc", R"({"d":"铁匠|b"})"},
        {"ditupeizhibiao", R"({"城":{"csm":[1]},"林":{},"waridToSceneid":{"w":"林"}})"},
        {"zhanchangbiao/stage_lin", R"([{"warid":"w","csm":[3]}])"},
        {"maptubiao", R"({"i":1})"},
        {"guaiwuNPCbiao", R"({"怪物表":{"a":[3],"b":[2]}})"},
        {"juqing/1/jq_xu", R"([{"k":1}])"},
        {"juqing/1/jq_jiu", "none"},
        {"juqing/1/jq_kong", "none"},
        {"juqing/zu", "[1]"},
        {"daojubiao", R"({"药":{"n":1}})"},
        {"wpdlb/bao", "[1]"},
        {"zbook/xin", R"("字")"},
        {"daojubiao/dian", R"({"p":{"1":[7]}})"},
        {"daojubiao/tiejiang_3", R"({"p":{"1":[8]}})"},
        {"jinengbiao", R"({"动作":[1],"技能":[2]})"},
        {"wuqizhuangbeibiao",
         R"({"a":{"type":2},"r":{"type":3,"job":"饰品"},"effect":{"e":5},"effectGroup":{}})"},
        {"select/wen_select", "[1]"},
    };
    for (const auto& [name, content] : derived) EXPECT_EQ(table(name), content) << name;
}

TEST_F(InstallationTest, DialogueAndMonsterSkillsAreSplitAndAMissingSheetEmptiesItsFile) {
    // This source keeps job and speaker names as written, unlike the daily dialogue sheet in the
    // town table. A row without a job goes to folder 0.
    installTable("NPCrichangduihua",
                 R"({"Sheet1":[{"nid":"甲","job":"战士","arr":[1]},{"nid":"b","arr":[2]}]})");
    installTable("guaiwujinengbiao", R"({"Sheet1":{"bite":[{"n":1},{"n":2}]},"notes":[]})");
    installTable("ditupeizhibiao", R"({"地图配置表":{},"图标":{"i":1}})");
    // The second version has no 图标 sheet. Its derived file is emptied to null, so the old icons
    // can't linger.
    installTable("ditupeizhibiao", R"({"地图配置表":{}})");
    // An empty dialogue sheet here must not wipe the talk files that came from the other source.
    installTable("chengzhenNPC", R"({"NPC日常对话":[]})");

    EXPECT_EQ(table("talk/战士/talk_甲") + table("talk/0/talk_b"), "[1][2]");
    EXPECT_EQ(table("guaiwujinengbiao"), R"({"bite":{"n":1}})");
    EXPECT_EQ(table("maptubiao"), "null");
}

TEST_F(InstallationTest, ADerivedFileThatCannotBeWrittenFailsTheInstallationButABadRowDoesNot) {
    // A plain file sits where the folder for derived shops has to go, so writing into it must
    // fail.
    writeCacheFile("res/tables/daojubiao", "a file in the folder's way");
    // The source table alone is not enough: when its derived file fails, the install throws and no
    // record is kept.
    EXPECT_THROW(installTable("tiejiangpushujubiao", R"({"1":[{"who":"a","arr":[]}]})"), Error);
    EXPECT_TRUE(takeError("fileName:") && recordOf("res/tables/tiejiangpushujubiao.jobj").isAbsent());

    // Text where a list of rows is expected is a fault in the content. It is logged, but the
    // install counts as done and gets its record.
    installTable("ditupeizhibiao", R"({"地图配置表":{},"战场表":{"a":"no rows"}})");
    EXPECT_TRUE(takeError("fileName:ditupeizhibiao.jobj"));
    EXPECT_EQ(recordOf("res/tables/ditupeizhibiao.jobj").str(), "1_2");
}

TEST_F(InstallationTest, NewGlobalValuesChangeWhichTablesHaveBranches) {
    installTable("xin_a", R"({"s":[1]})");
    // Until here xin has no branches, so xin_a was stored as a table of its own. Afterwards xin_b
    // counts as a variant and goes into xin without a file under its own name, and the earlier
    // xin_a is not taken in.
    installTable("quanjujingtaibianliang", R"({"Sheet1":[{"key":"分支文件","val":"旧|新"}]})");
    installTable("xin_b", R"({"s":[2]})");
    EXPECT_EQ(table("xin_a") + table("xin_b") + table("xin"), R"({"s":[1]}none{"s":[2]})");
}

TEST_F(InstallationTest, AFailingHookIsPassedOverAndTheMergedSkillTableIsNeverDeleted) {
    std::vector<std::string> asked;
    // Returns nothing, so it claims no file. Although it is added twice, the list checked below
    // shows a single call.
    const Function note = [&](const std::string& name) { asked.push_back(name); };
    installer->addUpdateFileListener(note);
    installer->addUpdateFileListener(note);
    installer->addUpdateFileListener([] { fail("broken"); });

    installTable("jinengbiao", R"({"技能":[1]})");
    EXPECT_TRUE(takeError("updateFile函数报错:broken"));
    installer->removeUpdateFileListener(note);
    // The removal reports success and asks the hooks again, which is why the error appears a
    // second time. note was taken off before and stays silent.
    EXPECT_TRUE(installer->removeFile(Value::record({{"fileName", "res/tables/jinengbiao.jobj"}})));
    EXPECT_TRUE(takeError("updateFile函数报错:broken"));

    EXPECT_EQ(asked, std::vector<std::string>{"jinengbiao.jobj"});
    // The file survives because it is merged from more than one source.
    EXPECT_EQ(table("jinengbiao"), R"({"技能":[1]})");
}

TEST_F(InstallationTest, ANewLoadingClipRebuildsTheOverlayThatIsShowing) {
    useSampleContent();
    const auto old = ZLoading::getInstance();
    old->show();
    // The overlay has to be up with its clip loaded, or the install would have nothing to rebuild.
    ASSERT_TRUE(advanceUntil([] { return ZAssetManager::getInstance()->getLibObj("Loading").isPresent(); }));

    // The sample clip gets a marker, so the reloaded library object can be told from the one
    // already held in memory.
    const Value package = amf3::decode(File(buildDir() + "/content/updates/res/other/Loading.zmc").read());
    package.set("edition", 2);
    install("res/other/Loading.zmc", amf3::encode(package));
    advance(1000);

    // The overlay on screen is disposed and a new one takes its place, already showing, so the
    // player isn't left without it.
    EXPECT_TRUE(old->isDisposed());
    EXPECT_TRUE(ZLoading::instance != old && ZLoading::instance->isShowing);
    EXPECT_EQ(ZAssetManager::getInstance()->getLibObj("Loading")["edition"].toInt(), 2);
}

TEST_F(InstallationTest, ALongBookIsCutIntoBlocksOfFiftyPages) {
    const Value pages = Value::list();
    for (int page = 1; page <= 120; ++page) pages.push(page);
    install("res/tables/tale.zbook",
            amf3::encode(
                Value::record({{"arr", pages}, {"res", Value::record({{"map.png", make<Bytes>("ink")}})}})));

    // The index left in place of the book holds just the page count and the block size, and it
    // lies under res/other although the book came in under res/tables.
    EXPECT_EQ(json::stringify(amf3::decode(cached("res/other/tale.zbook").read())),
              R"({"len":120,"fyNum":50})");
    // 120 pages make blocks of 50, 50 and 20, numbered from 1. The third therefore starts at page
    // 101 and holds 20 pages.
    const Value last = TableFile::decode(cached("res/other/tale.zbook_pages/p_3.jobj").read());
    EXPECT_EQ(std::pair(last.size(), last[0].toInt()), std::pair(20, 101));
    EXPECT_EQ(cached("res/other/tale.zbook_pages/map.png").read(), "ink");
}

}  // namespace
}  // namespace quorin::test
