/*
 * Packs small YAML sources with the Packer, reads the result back through the engine's own loaders
 * and checks positions, events, tables and sound. pack writes the source beside a fixed set of
 * colours and returns the folder of installed resources; clipOf goes on to load from there and
 * makes a clip. The expected numbers follow from the YAML by arithmetic, so a change to the packer
 * or to the loaders can break a test.
 */
#include "movie/clip/ZClip.h"
#include "package/Packer.h"
#include "platform/audio/codec/MediaReader.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "tooles/assets/TableFile.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// What the engine makes of a source, once it is packed.
class PackedClipTest : public EngineTest {
protected:
    File pack(std::string_view path, std::string_view source) const {
        packer.content.child("shared/look.yaml").write("colors: {ink: '#000000', moss: '#00ff00'}");
        packer.content.child(path).write(source);
        packer.run();
        return packer.output.child("installed/res");
    }

    Ref<ZClip> clipOf(std::string_view source) const {
        Util::applicationDirectoryPath = pack("libraries/ui/试.yaml", source).parent().nativePath();
        installFileHooks();
        bool isLoaded = false;
        // Loading reports through a callback, so the clip is made after advanceUntil has seen the
        // flag.
        ZAssetManager::load("试", "ui", [&] { isLoaded = true; });
        EXPECT_TRUE(advanceUntil([&] { return isLoaded; }));
        return make<ZClip>("试");
    }

    const File folder{tempDir()};
    const pack::Packer packer{folder.child("content"), folder.child("out"), folder.child("app"),
                              folder.child("cache"), false};
};

TEST_F(PackedClipTest, APictureKeepsItsOriginAndSizeWhateverItsPixels) {
    const auto clip = clipOf(R"(
clips:
  root:
    - {draw: rect -1 -300 3 700 $moss flat, at: [10, 20]}
    - {draw: rect -8 -8 16 16 $moss flat, at: [50, 60], name: dot}
)");
    // The rectangle starts at (-1, -300) from its origin, which is placed at (10, 20): 10 - 1 = 9
    // and 20 - 300 = -280.
    const Rect thin = clip->getChildAt(0)->bounds();
    EXPECT_NEAR(thin.x, 9, 0.01);
    EXPECT_NEAR(thin.y, -280, 0.01);
    EXPECT_NEAR(thin.height, 700, 0.5);

    // Code that moves or scales a named picture does so about the origin that it was drawn around.
    const auto dot = clip->getChildByName("dot");
    EXPECT_EQ(Point(dot->x(), dot->y()), Point(50, 60));
    // The dot covers 42 to 58 across and 52 to 68 down, so (43, 53) is inside it and (60, 60) is
    // not.
    EXPECT_THAT(paint(clip, 64, 72), AllOf(hasPixel(43, 53, 0xFF00FF00), hasPixel(60, 60, 0)));
}

TEST_F(PackedClipTest, InBetweensFollowTheirCurvesAndAHiddenKeyEndsTheLayer) {
    const auto clip = clipOf(R"(
pictures: {dot: rect 0 0 4 4 flat}
clips:
  root: [{show: dot, keys: {4: {at: [40, 0]}, 8: {at: [120, 0], ease: easeIn}, 9: ~}}]
)");
    // With no key at 0, the picture starts at x = 0 and moves 10 a frame up to key 4. Frame 6 is
    // halfway to key 8, and easeIn cubes that half: 40 + 80 * 0.125 = 50.
    for (const auto& [frame, x] : {std::pair{1, 10}, {3, 30}, {4, 40}, {6, 50}, {8, 120}}) {
        clip->gotoStop(frame);
        EXPECT_NEAR(clip->getChildAt(0)->x(), x, 1e-6) << frame;
    }
    clip->gotoStop(9);
    EXPECT_EQ(clip->numChildren(), 0);
}

TEST_F(PackedClipTest, AFigureCarriesItsPartsAlongAndChangesOneKeyOfItsRig) {
    const auto clip = clipOf(R"(
pieces:
  rig:
    body: [0, 0, 5, 5]
    parts: {arm: {at: [0, -50]}, hand: {on: arm, at: [20, 0], point: grip}}
    labels:
      rest: 2
      wave: {frames: 4, ease: linear, poses: {0: {}, 2: {arm: 90}}}
clips:
  root: {use: rig, labels: {wave: {events: {2-3: {attack: [1, 2, 3, 4]}}}}}
)");
    // wave begins at frame 2, after the two frames of rest. The hand is 20 away from the arm's
    // pivot at (0, -50). The arm turns by 0, 45 and 90 degrees, then back through 45 as the cycle
    // closes: 20 * cos 45 = 14.142, and -50 + 14.142 = -35.858.
    const Point grips[] = {{20, -50}, {14.142, -35.858}, {0, -30}, {14.142, -35.858}};
    for (int step = 0; step < 4; ++step) {
        clip->gotoStop(2 + step);
        EXPECT_LT(fromValue<Point>(clip->getCurrPositionByName("grip")).distanceTo(grips[step]), 0.01)
            << step;
        EXPECT_EQ(clip->getCurrArea().size(), step < 2 ? 1 : 2) << step;
    }
}

TEST_F(PackedClipTest, ShorthandsAreWrittenOutInTables) {
    const File res = pack("tables/t.yaml", R"(
pieces:
  item: {params: {lv: 1, price: $(lv*lv+0.5)}, id: i_$lv, cost: $price}
s:
  - {for: {n: 1..3}, if: $(n-2), use: item, lv: $n}
  - {"use": $$1, code: 007, tint: $(moss-50)}
shop: {nest: [page, boxid], columns: [page, boxid], rows: [[a, 1], [b, 1], [a, 1]]}
)");
    const Value table = TableFile::decode(res.child("demovmserver/t.jobj").read());
    // n = 2 drops out because n - 2 is 0, and lv = 3 costs 3 * 3 + 0.5 = 9.5. A quoted use is an
    // ordinary key, $$ gives one $, 007 stays text, and moss darkened by half is 0x008000 = 32768.
    EXPECT_EQ(json::stringify(table["s"]),
              R"([{"id":"i_1","cost":1.5},{"id":"i_3","cost":9.5},{"use":"$1","code":"007","tint":32768}])");
    // Pages a and b; page a has one box, and that box keeps both of its equal rows.
    EXPECT_EQ(table["shop"].size(), 2);
    EXPECT_EQ(table["shop"][0]["arr"][0]["arr"].size(), 2);
}

TEST_F(PackedClipTest, ALoopingTuneHasItsNotesAndItsExactLength) {
    const std::string mp3 =
        pack("files/a.mp3.yaml", "{tempo: 60, loop: true, voices: {notes: A4 A5, sustain: 1}}")
            .child("a.mp3")
            .read();
    std::vector<Sample> samples;
    const auto reader = MediaReader::fromBytes(mp3, MediaReader::Wanted::Sound);
    while (const auto piece = reader->nextSound())
        std::ranges::copy(piece->samples, std::back_inserter(samples));
    // Two beats at 60 a minute are exactly two seconds, with no padding. Stopping here on a
    // mismatch also keeps the indexing below within the samples.
    ASSERT_EQ(std::ssize(samples), 2 * kSampleRate);

    // Over the middle half of each second.
    for (const auto& [second, hertz] : {std::pair{0, 440}, {1, 880}}) {
        // A tone rises through zero once per period, and half a second is counted, so twice the
        // count is the frequency.
        int rises = 0;
        for (int i = kSampleRate * (4 * second + 1) / 4; i < kSampleRate * (4 * second + 3) / 4; ++i) {
            rises += samples[i].left < 0 && samples[i + 1].left >= 0;
        }
        EXPECT_NEAR(2 * rises, hertz, 2);
    }
}

}  // namespace
}  // namespace quorin::test
