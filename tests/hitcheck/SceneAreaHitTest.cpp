/*
 * Drives attack boxes against areas of the world's floor and checks which of them count as hits. A
 * swing hands the striker's boxes to areaHandle() frame by frame; a hit on the crate then shows
 * twice, as an attack event collected in `heard` and as a note that the crate's own frame script
 * sends through the plugin object. Hit intervals and limits are kept with the attack box, so it
 * matters whether a test passes the same box again or makes a new one.
 */
#include <gmock/gmock.h>

#include "hitcheck/GameHitCheck.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// A crate of the scene: an area named with "挨打" in front of the attacker, with a clip whose frame script
/// notes the hits.
class SceneAreaHitTest : public ActorTest {
public:
    SceneAreaHitTest() {
        world->hitCheck = make<GameHitCheck>(world);
        Util::pluginObj.set("note", Function([this](std::string what) { notes.push_back(std::move(what)); }));
        const Value record =
            ClipRecord(1)
                .layer({keyframe("crate")})
                .at("scriptObj2", 0, "function onHit(ho, ao, gs){ pluginObj.note(gs.group); }");
        crateClip = make<ZClip>(Value(ClipLibrary("scene").picture("crate").clip("木箱", record)), "木箱",
                                ClipOptions{});
        striker = addActor(ActorClip::standard(), 300);
        striker->setGroup("2");
        // As high as the attacker's body, however the lane draws it.
        const Value body = striker->getFormatAreaObj(borderBox());
        top = body["y"].toNumber();
        bottom = body["y2"].toNumber();
        world->areaBorders.push_back(Value::record({{"木箱挨打", Value::list({crate(crateClip)})}}));
        listen(striker, {ZGameSprite::EVENT_ATTACK_WORLD});
    }

    /// An area 40 to 100 ahead of the attacker, in the floor's space.
    Value crate(const Ref<ZClip>& clip, Fields more = {}) const {
        // The area is given both as a size and as far edges, which have to agree: 340 + 60 = 400,
        // and `y` + `h` = `y2`.
        const Value area = Value::record({{"x", 340},
                                          {"y", top},
                                          {"w", 60},
                                          {"h", bottom - top},
                                          {"x2", 400},
                                          {"y2", bottom},
                                          {"line", 1}});
        // Without a clip the area can still be hit, but there is nothing to play or to run a
        // script.
        if (clip) {
            area.set("zm", clip);
            area.set("o", Value::record({{"zm", clip}}));
        }
        // Applied last, so a test can override a default such as the lane as well as add a field.
        for (const auto& [key, value] : more) area.set(key, value);
        return area;
    }

    /// Ten frames 100 ms apart that bring the box.
    void swing(const Value& box, int frames = 10) {
        // One box value serves all the frames, as the interval and the hit limit must carry over
        // from frame to frame.
        for (int frame = 0; frame < frames; ++frame) {
            striker->areaHandle(Value::list({borderBox(), box}));
            advance(100);
        }
    }

    // `onHit` fills the record of what a hit does, such as its interval `hi` or its limit `mhn`;
    // `more` goes to the box itself.
    static Value blow(Fields onHit = {}, Fields more = {}) {
        Value record = Value::record();
        for (const auto& [key, value] : onHit) record.set(key, value);
        Value attack = box(ActorClip::kWidth / 2 + 20, 40, 90, 60, more);
        attack.set("onHit", record);
        return attack;
    }

    Ref<ZClip> crateClip;
    Ref<ZGameSprite> striker;
    double top = 0;
    double bottom = 0;
    std::vector<std::string> notes;
};

TEST_F(SceneAreaHitTest, ACrateTakesOneHitInEachIntervalAndRunsItsScript) {
    // The frames fall at 0, 100 and so on up to 900 ms; with the default interval only two of them
    // hit.
    swing(blow());
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_THAT(notes, ElementsAre("2", "2"));

    heard.clear();
    // An interval of 200 ms lets through the frames at 0, 200, 400, 600 and 800 ms, which makes
    // five.
    swing(blow({{"hi", 200}}));
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(SceneAreaHitTest, AHitLimitHoldsForEachBoxOfItsOwn) {
    // The interval alone would allow a hit in each of the ten frames, so it is the limit that
    // stops at two.
    const Value first = blow({{"mhn", 2}, {"hi", 100}});
    swing(first);
    EXPECT_EQ(heard.size(), 2u);
    // An equal but new box starts its own count: two more hits within three frames, four in all.
    swing(blow({{"mhn", 2}, {"hi", 100}}), 3);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(SceneAreaHitTest, TouchingBoxesDisabledAreasAndOtherLanesLeaveTheCrateAlone) {
    swing(blow({}, {{"nhc", 1}}));
    // Each area fails for a reason of its own: the first is disabled, the second lies on lane 2,
    // and the third has no "挨打" in its name.
    world->areaBorders = {Value::record({{"门挨打", crate(crateClip, {{"disable", true}})}}),
                          Value::record({{"桶挨打", crate(crateClip, {{"line", 2}})}}),
                          Value::record({{"墙", crate(crateClip)}})};
    swing(blow());
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(notes.empty());
}

TEST_F(SceneAreaHitTest, AnAreaWithoutAClipCountsItsHitsQuietly) {
    world->areaBorders = {Value::record({{"石挨打", crate(nullptr)}})};
    // The hit must not send the striker to the label either, although the box asks for it.
    const Value box = blow({{"mhn", 1}, {"gotoLabel", "走"}});
    swing(box, 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_NE(striker->currPlayLabel(), "走");

    // The one hit that it allowed is spent: a clip given to the area now shows nothing more.
    world->areaBorders[0]["石挨打"].set("zm", crateClip);
    swing(box, 6);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SceneAreaHitTest, ABannedCheckHitsNothingAndStillStampsTheBox) {
    // The ban is static and would outlast this test, so it is lifted again below.
    GameHitCheck::banCheckPoint = true;
    const Value box = blow();
    striker->areaHandle(Value::list({borderBox(), box}));
    EXPECT_TRUE(heard.empty());

    // The stamp of the banned check holds the next one off for ten ms.
    GameHitCheck::banCheckPoint = false;
    world->hitCheck->check(box, striker);
    EXPECT_TRUE(heard.empty());
    advance(10);
    world->hitCheck->check(box, striker);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SceneAreaHitTest, TheSamplesCrateShakesTwiceAndBreaksAtTheThirdHit) {
    useSampleContent();
    Value props;
    ZAssetManager::load("场景道具", "other", Function([&](const Value& lib) { props = lib; }));
    ASSERT_TRUE(advanceUntil([&] { return props.isPresent(); }));
    const auto sampleCrate = make<ZClip>(props, "木箱", ClipOptions{});
    root->addChild(sampleCrate);
    sampleCrate->gotoPlayLabel("完好");
    world->areaBorders = {Value::record({{"木箱挨打", crate(sampleCrate)}})};

    std::vector<std::string> labels;
    for (int i = 0; i < 3; ++i) {
        // Each blow is a new box, so no interval or limit holds it back, and the count to three
        // can only be the crate's own. The label is read before the pause that lets the shake run
        // out.
        swing(blow(), 1);
        labels.push_back(sampleCrate->currPlayLabel());
        advance(600);
    }
    EXPECT_THAT(labels, ElementsAre("受击", "受击", "碎裂"));
}

}  // namespace
}  // namespace quorin::test
