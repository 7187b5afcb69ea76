#include "package/Packer.h"

#include <gmock/gmock.h>

#include "runtime/codec/Amf3.h"
#include "runtime/codec/Zip.h"
#include "support/GameTest.h"
#include "support/runner/Folders.h"
#include "tooles/assets/TableFile.h"

namespace quorin::pack {
namespace {

using testing::HasSubstr;

class PackerTest : public test::GameTest {
protected:
    PackerTest() { write("shared/look.yaml", "colors: {ink: '#000000', moss: '#00ff00'}"); }

    void write(std::string_view path, std::string_view source) const {
        packer.content.child(path).write(source);
    }
    std::string installed(std::string_view path) const {
        return packer.output.child("installed").child(path).read();
    }
    std::string version() const { return packer.application.child("gameres/res/zipver.txt").read(); }

    std::string complaint() const {
        try {
            packer.run();
        } catch (const Error& mistake) {
            return mistake.what();
        }
        return "none";
    }

    const File folder{test::tempDir()};
    const Packer packer{folder.child("content"), folder.child("out"), folder.child("app"),
                        folder.child("cache")};
};

TEST_F(PackerTest, RefusesAMistakeWithItsFileAndLine) {
    const struct {
        const char *path, *source, *place, *reason;
    } mistakes[] = {
        {"libraries/ui/a.yaml", "clips:\n  root:\n    layers:\n      - nothing", "a.yaml:4",
         "no picture or clip"},
        {"libraries/ui/a.yaml", "clips:\n  root:\n    effect: effect/火", "a.yaml:3", "there is no clip"},
        {"libraries/ui/a.yaml", "clips:\n  root:\n    sound: 无声", "a.yaml:3", "there is no sound"},
        {"libraries/ui/a.yaml", "clips:\n  root: [root]", "a.yaml:2", "holds itself"},
        {"libraries/ui/a.yaml", "pictures:\n  dot: circle 0 0 4 $mauve", "a.yaml:2", "mauve"},
        {"libraries/ui/a.yaml", "clips:\n  root:\n    layres: []", "a.yaml:3", "layres"},
        {"libraries/ui/a.yaml", "clips: {}\npictures: [", "a.yaml:", ""},
        {"tables/t.yaml", "s:\n  refers: {model: library}\n  rows:\n    - {model: 狼}", "t.yaml:4",
         "there is no library"},
    };
    for (const auto& [path, source, place, reason] : mistakes) {
        write(path, source);
        EXPECT_THAT(complaint(), AllOf(HasSubstr(place), HasSubstr(reason))) << source;
        packer.content.child(path).remove();
    }
    EXPECT_FALSE(packer.application.exists());
}

TEST_F(PackerTest, RefusesTwoNamesWithOnePinyin) {
    write("libraries/ui/狼.yaml", "clips: {root: {frames: 1}}");
    write("libraries/ui/浪.yaml", "clips: {root: {frames: 1}}");
    EXPECT_THAT(complaint(), AllOf(HasSubstr("pinyin"), HasSubstr("狼.yaml:1"), HasSubstr("浪.yaml:1")));
}

TEST_F(PackerTest, WritesTablesInEveryFormAndJoinsTheirFiles) {
    for (const std::string form : {"amf3", "json", "zlib", "stored"}) {
        write("tables/" + form + ".yaml",
              "form: " + form + "\ns: {key: id, columns: [id, n], rows: [[a, 1]]}");
        write("tables/" + form + ".more.yaml", "s: {rows: [{id: a, n: '2'}]}");
    }
    packer.run();

    std::set<std::string> files;
    for (const std::string form : {"amf3", "json", "zlib", "stored"}) {
        const std::string bytes = installed("res/demovmserver/" + form + ".jobj");
        const Value rows = TableFile::decode(bytes)["s"]["a"];
        EXPECT_TRUE(rows[0]["n"].same(1) && rows[1]["n"].same("2")) << form;
        files.insert(bytes);
    }
    EXPECT_EQ(files.size(), 4u);
}

TEST_F(PackerTest, AnEffectOverSeveralFramesStaysOneRecord) {
    write("libraries/ui/a.yaml", "clips: {spark: {frames: 1}, root: {events: {0-1: {effect: spark}}}}");
    packer.run();
    const Value effects = amf3::decode(installed("res/ui/a.zmc"))["mcObjs"]["root"]["effects"];
    EXPECT_TRUE(effects[0][0].isRecord() && effects[0][0].same(effects[1][0]));
}

TEST_F(PackerTest, MakesAgainOnlyWhatAChangeReachesAndRaisesTheVersion) {
    write("libraries/ui/a.yaml", "pictures: {dot: circle 0 0 4 $moss}");
    write("libraries/ui/b.yaml", "pictures: {dot: circle 0 0 4}");
    EXPECT_EQ(packer.run(), 2);
    const std::string first = version();
    EXPECT_EQ(packer.run(), 0);
    EXPECT_EQ(version(), first);

    write("shared/look.yaml", "colors: {ink: '#000000', moss: '#008800'}");
    packer.content.child("libraries/ui/b.yaml").remove();
    EXPECT_EQ(packer.run(), 1);
    EXPECT_GT(toNumber(version()), toNumber(first));

    const ZipReader archive(packer.application.child("zres/res.zip").read());
    EXPECT_TRUE(archive.find("res/ui/a/page0.png"));
    EXPECT_FALSE(archive.find("res/ui/b.zmc"));
    EXPECT_EQ(amf3::decode(archive.read(*archive.find("tmpConfig")))["version"].str(), version());
}

}  // namespace
}  // namespace quorin::pack
