/*
 * Runs the Packer on sources written into a temporary folder and checks both what it refuses and
 * what it produces. For a refusal, complaint turns the thrown Error into its text, which has to
 * name the place and the reason. For a success, the installed files, the archive and the version
 * are read back and decoded. The folders stay between the runs of one test, so sources left from
 * one run count in the next, which is why the loops over mistakes remove or overwrite theirs.
 */
#include "package/Packer.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <chrono>

#include "runtime/Strings.h"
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

    // Gives the text of the error that a run throws. A run that succeeds gives "none", which names
    // no file and so fails the check of the place, even for a mistake whose reason is left empty.
    std::string complaint() const {
        try {
            packer.run();
        } catch (const Error& mistake) {
            return mistake.what();
        }
        return "none";
    }

    // Declared before packer, whose initialiser takes its directories from it.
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

/// A table whose first entry is `first`, and above it levels of ten aliases each of the level below.
std::string aliasLevels(const std::string& first, int levels) {
    std::string table = "s:\n  a0: &a0 " + first + "\n";
    for (int level = 1; level < levels; ++level) {
        table += fmt::format("  a{}: &a{} [", level, level);
        for (int i = 0; i < 10; ++i) table += fmt::format("{}*a{}", i ? ", " : "", level - 1);
        table += "]\n";
    }
    return table;
}

/// Ten levels of ten aliases each, which would stand for ten thousand million values written out.
std::string aliasesOfAliases() {
    return aliasLevels("[x, x, x, x, x, x, x, x, x, x]", 10);
}

/// A long text, and four levels of ten aliases each over it.
std::string aliasesOfALongText() {
    return aliasLevels(std::string(100'000, 'x'), 5);
}

/// Colours that each double the one before, to a text of far more than the memory.
std::string doublingColors() {
    std::string colors = "colors:\n  c0: " + std::string(64, 'x') + "\n";
    // c14 comes to 64 * 2^14 = 1,048,576 bytes, exactly the limit, and c15 is past it; c39 would
    // be 2^45 bytes.
    for (int level = 1; level < 40; ++level)
        colors += fmt::format("  c{}: $c{}$c{}\n", level, level - 1, level - 1);
    return colors + "pictures: {dot: 'text 0 0 10 $c39'}";
}

/// A little more address space than the process holds now: a bound that slips shows as an error quickly,
/// instead of taking the machine's memory. The address sanitizer reserves far more than that for itself.
void limitAddressSpace() {
#if !__has_feature(address_sanitizer)
    // VmSize is the address space in use, given in kB. The limit becomes that plus 2^30 bytes, one
    // GiB.
    const std::string status = File("/proc/self/status").read();
    const double heldKb = toNumber(text::trim(text::before(text::after(status, "VmSize:"), "kB")));
    const rlim_t most = static_cast<rlim_t>(heldKb * 1024) + (rlim_t{1} << 30);
    // The hard limit is lowered along with the soft one, and an ordinary process cannot raise it
    // again, so the bound stays for whatever runs later in the same process.
    const rlimit limit{most, most};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
#endif
}

/// How long a refusal may take: the sanitizers slow every allocation several times over.
#if __has_feature(address_sanitizer)
constexpr std::chrono::seconds kRefusalTime{40};
#else
constexpr std::chrono::seconds kRefusalTime{10};
#endif

TEST_F(PackerTest, RefusesWhatWouldTakeTheWholeMemoryWithinSeconds) {
    // Several entries keep within one bound and break another. Loops of 90000 rounds are allowed,
    // but 90000 * 90000 would make 8.1e9 values. The eighteen notes end at 17 * 0.5 + 290 = 298.5
    // seconds, under 300, yet together they sound for 18 * 290 = 5220, over 4800. Texts of 70,000
    // bytes pass 67,108,864 after about 959 of the 100000 rounds.
    const struct {
        std::string path, source;
        const char *place, *reason;
    } mistakes[] = {
        {"libraries/ui/a.yaml",
         "pictures: {dot: circle 0 0 4}\nclips:\n  root:\n    layers:\n      - {for: {i: 1..1000000000}, "
         "show: dot}",
         "a.yaml:5", "at most 100000 rounds"},
        {"libraries/ui/a.yaml",
         "pictures: {dot: circle 0 0 4}\nclips:\n  root:\n    layers:\n      - {for: {i: 1..90000}, do: "
         "[{for: {j: 1..90000}, show: dot}]}",
         "a.yaml:5", "more than 1000000 values"},
        {"libraries/ui/a.yaml", doublingColors(), "a.yaml:", "longer than 1048576 bytes"},
        // The table that is wrong is named, not the first of the tables.
        {"tables/t.yaml", aliasesOfAliases(), "t.yaml:7", "more than 1000000 values"},
        {"tables/t.yaml", aliasesOfALongText(), "t.yaml:5", "more than 67108864 bytes of text"},
        // Texts of seventy kilobytes, each made afresh.
        {"libraries/ui/a.yaml",
         "colors:\n  k: " + std::string(1000, 'k') +
             "\npictures: {dot: circle 0 0 4}\nclips:\n  root:\n    layers:\n      - {for: {i: 1..100000}, "
             "show: dot, name: "
             "\"$i$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$"
             "k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k$k\"}",
         "a.yaml:7", "more than 67108864 bytes of text"},
        {"tables/t.yaml", "s:\n  a: " + std::string(300, '[') + std::string(300, ']'), "t.yaml:2",
         "nested more than 100 levels"},
        {"libraries/sound/s.yaml", "sounds:\n  s: {voices: {notes: C4 D4, ms: 100000000000}}", "s.yaml:2",
         "rings on past 300 seconds"},
        {"libraries/sound/s.yaml", "sounds:\n  s: {voices: {ms: 0, repeat: 1e18}}", "s.yaml:2",
         "at most 100000 notes"},
        // Eighteen notes half a second apart, each ringing for nearly five minutes.
        {"libraries/sound/s.yaml",
         "sounds:\n  s: {voices: {notes: C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4 C4, ms: 290000}}",
         "s.yaml:2", "more than 4800 seconds together"},
        {"libraries/sound/s.yaml", "sounds:\n  s: {echo: [1000000000, 0.5], voices: {ms: 100}}", "s.yaml:2",
         "ms up to 10000"},
        {"files/v.mp4.yaml", "size: [32, 18]\nseconds: 100000000\ndraw: rect 0 0 32 18", "v.mp4.yaml:2",
         "at most 300 seconds"},
        {"files/v.mp4.yaml", "size: [32, 18]\nseconds: 1\nfps: 100000\ndraw: rect 0 0 32 18", "v.mp4.yaml:3",
         "between 1 and 60 frames"},
    };
    // A valid table whose name sorts before t.yaml, and which must not be blamed for the mistakes
    // there.
    write("tables/a.yaml", "s: {rows: [{n: 1}]}");
    // Set once the list is built, so making the long sources does not count against the bound.
    limitAddressSpace();
    for (const auto& [path, source, place, reason] : mistakes) {
        write(path, source);
        const auto started = std::chrono::steady_clock::now();
        // Some sources run to 100,000 bytes, so a failure prints just the beginning.
        EXPECT_THAT(complaint(), AllOf(HasSubstr(place), HasSubstr(reason))) << source.substr(0, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - started, kRefusalTime) << source.substr(0, 200);
        packer.content.child(path).remove();
    }
    EXPECT_FALSE(packer.application.exists());
}

TEST_F(PackerTest, RefusesATableThatWasEmptiedOrCutShort) {
    // The line is that of the part at fault: a key without rows points at the key, and rows left
    // empty at their own line.
    const struct {
        const char *source, *place, *reason;
    } mistakes[] = {
        {"", "t.yaml:1", "holds no table"},
        {"# only a comment\n", "t.yaml:", "holds no table"},
        {"s:\n  key: id\n  columns: [id, n]\n", "t.yaml:2", "\"key\" stands in a sheet without rows"},
        {"s:\n  key: id\n  columns: [id, n]\n  rows:\n", "t.yaml:4", "rows are missing"},
        {"r: {rows: [{n: 1}]}\ns:\n", "t.yaml:2", "sheet \"s\" is empty"},
    };
    for (const auto& [source, place, reason] : mistakes) {
        write("tables/t.yaml", source);
        EXPECT_THAT(complaint(), AllOf(HasSubstr(place), HasSubstr(reason))) << source;
    }

    // What is meant stays: a table without sheets, and a sheet without rows.
    write("tables/t.yaml", "{}");
    write("tables/u.yaml", "s: {key: id, rows: []}");
    packer.run();
    // With a key, the sheet is a record even though it has no rows.
    EXPECT_TRUE(TableFile::decode(installed("res/demovmserver/u.jobj"))["s"].isRecord());
}

TEST_F(PackerTest, RefusesTwoNamesWithOnePinyin) {
    write("libraries/ui/狼.yaml", "clips: {root: {frames: 1}}");
    write("libraries/ui/浪.yaml", "clips: {root: {frames: 1}}");
    // Both characters read "lang" apart from the tone, and the message has to name both files.
    EXPECT_THAT(complaint(), AllOf(HasSubstr("pinyin"), HasSubstr("狼.yaml:1"), HasSubstr("浪.yaml:1")));
}

TEST_F(PackerTest, WritesTablesInEveryFormAndJoinsTheirFiles) {
    for (const std::string form : {"amf3", "json", "zlib", "stored"}) {
        write("tables/" + form + ".yaml",
              "form: " + form + "\ns: {key: id, columns: [id, n], rows: [[a, 1]]}");
        // Adds a second row with the same id to the sheet of the first file, this time with n as
        // text.
        write("tables/" + form + ".more.yaml", "s: {rows: [{id: a, n: '2'}]}");
    }
    packer.run();

    std::set<std::string> files;
    for (const std::string form : {"amf3", "json", "zlib", "stored"}) {
        const std::string bytes = installed("res/demovmserver/" + form + ".jobj");
        // Rows that share an id are gathered in a list under it, in the order of their files.
        // decode is given nothing but the bytes, so it has to find out the form from them.
        const Value rows = TableFile::decode(bytes)["s"]["a"];
        EXPECT_TRUE(rows[0]["n"].same(1) && rows[1]["n"].same("2")) << form;
        files.insert(bytes);
    }
    // The contents are equal, so four different byte strings show that the form does change what
    // is written.
    EXPECT_EQ(files.size(), 4u);
}

TEST_F(PackerTest, AnEffectOverSeveralFramesStaysOneRecord) {
    write("libraries/ui/a.yaml", "clips: {spark: {frames: 1}, root: {events: {0-1: {effect: spark}}}}");
    packer.run();
    const Value effects = amf3::decode(installed("res/ui/a.zmc"))["mcObjs"]["root"]["effects"];
    // The range 0-1 gives both frames an entry, and after decoding the two are still one object
    // instead of equal copies.
    EXPECT_TRUE(effects[0][0].isRecord() && effects[0][0].same(effects[1][0]));
}

TEST_F(PackerTest, MakesAgainOnlyWhatAChangeReachesAndRaisesTheVersion) {
    write("libraries/ui/a.yaml", "pictures: {dot: circle 0 0 4 $moss}");
    write("libraries/ui/b.yaml", "pictures: {dot: circle 0 0 4}");
    // run returns how much it made: both libraries at first, and nothing while the sources stay as
    // they are.
    EXPECT_EQ(packer.run(), 2);
    const std::string first = version();
    EXPECT_EQ(packer.run(), 0);
    EXPECT_EQ(version(), first);

    write("shared/look.yaml", "colors: {ink: '#000000', moss: '#008800'}");
    packer.content.child("libraries/ui/b.yaml").remove();
    // b is gone, and a is made again because the $moss it uses has another value.
    EXPECT_EQ(packer.run(), 1);
    // Compared as numbers, since as text "10" would come before "9".
    EXPECT_GT(toNumber(version()), toNumber(first));

    const ZipReader archive(packer.application.child("zres/res.zip").read());
    EXPECT_TRUE(archive.find("res/ui/a/page0.png"));
    EXPECT_FALSE(archive.find("res/ui/b.zmc"));
    EXPECT_EQ(amf3::decode(archive.read(*archive.find("tmpConfig")))["version"].str(), version());
}

}  // namespace
}  // namespace quorin::pack
