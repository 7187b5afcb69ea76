/*
 * Checks how effect clips are attached to an actor, sized to its body, renewed and removed. The
 * library provides one clip for each way of ending or fitting, and a property record passed with
 * the request can give the name, size factor, direction and owning row. The fixture's actor has no
 * body box, so the fitting test adds a normal one. The last two tests cover the kill effect, which
 * stops the scene for a time.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

class EffectClipsTest : public ActorTest {
public:
    // The library is registered as "光效" but named "guangxiao" inside, and later tests reach it by
    // either name.
    EffectClipsTest() { provideLibrary("光效", "effect", effects); }

    /// Attached effect clips, the first child first.
    std::vector<Ref<ZClip>> attached() const {
        std::vector<Ref<ZClip>> clips;
        for (const Ref<ZClip>& clip : actor->childClips())
            if (clip->name == ZClip::kAttachedEffectName) clips.push_back(clip);
        return clips;
    }

    // "环" can end through its label "销毁", and "闪" has no labels. "罩" carries an unseen marker that
    // replaces the glow for measuring, and "焰" brings its own size factor of 0.5.
    const Value effects =
        ClipLibrary("guangxiao")
            .picture("glow", 40, 40)
            .clip("环", ClipRecord(8).layer({keyframe("glow", 8)}).label("开始", 0, 4).label("销毁", 4, 8))
            .clip("闪", ClipRecord(3).layer({keyframe("glow", 3)}))
            // Its size is that of the unseen marker over the glow.
            .clip("罩", ClipRecord(3)
                            .layer({keyframe("glow", 3)})
                            .layer({keyframe("mark", 3, {{"x", 10}, {"y", -5}, {"al", 0}})}))
            .clip("焰", ClipRecord(3)
                            .layer({keyframe("glow", 3)})
                            .set("property", Value::record({{"other", Value::record({{"scale", 0.5}})}})))
            .picture("mark", 20, 50);
    /// An actor whose clip has no body box.
    Ref<ZGameSprite> actor = addActor(ActorClip::standard().set("areaObject", Value::record()));
};

TEST_F(EffectClipsTest, ASecondRequestForTheSameClipRestartsItsFade) {
    const Value row = json::parse(R"({"id": "光", "numTime": 2000})");
    // The fade is timed from startTime over numTime, so the row must be stamped with the present
    // before the clip is shown.
    row.set("startTime", ZSetTimeout::getNow());
    const Value effect = json::parse(R"({"model": "光效", "mcName": "环", "al": 1, "eal": 0, "name": "光"})");
    effect.set("o", row);
    actor->showEffect("光效", "effect", effect);
    ASSERT_EQ(attached().size(), 1u);
    // The row now holds the clip, and the effect record has lost its link to the row.
    EXPECT_TRUE(row["zm"].same(Value(attached()[0])));
    EXPECT_TRUE(effect.opt("o").isAbsent());

    advance(1000);
    // Halfway through the 2000, alpha has gone half the way from 1 to 0.
    EXPECT_NEAR(attached()[0]->alpha(), 0.5, 0.05);
    // The same library and clip name find the clip already there. This request brings no row, yet
    // the first row's start is moved to now.
    actor->showEffect("光效", "effect",
                      json::parse(R"({"model": "光效", "mcName": "环", "al": 1, "eal": 0})"));
    EXPECT_EQ(attached().size(), 1u);
    EXPECT_EQ(row["startTime"], ZSetTimeout::getNow());

    // This is 2500 after the first start, past the old end at 2000, so the clip lives only because
    // of the restart. Another 600 makes 2100 since then and ends it.
    advance(1500);
    EXPECT_EQ(attached().size(), 1u);
    advance(600);
    EXPECT_TRUE(attached().empty());
    EXPECT_TRUE(actor->getEffectByName("光").isNull());
}

TEST_F(EffectClipsTest, ARepeatingRowDoesNotOwnItsClip) {
    const Value row = json::parse(R"({"id": "光", "num": 3, "numTime": 500})");
    const auto clip = actor->showEffectLib(effects, "闪", 1, kNaN, Value::record({{"o", row}}));
    ASSERT_TRUE(clip);
    // With a count of 3, the clip ends by itself after one play, so the row must not keep a
    // reference to it.
    EXPECT_TRUE(row.opt("zm").isAbsent());
    EXPECT_TRUE(clip->completeDispose);
}

TEST_F(EffectClipsTest, WithoutABodyBoxAClipKeepsItsSizeAndOnlyDirMirrorsIt) {
    const auto plain = actor->showEffectLib(effects, "闪");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scaleX(), 1);
    EXPECT_EQ(plain->x(), 0);

    // Only the sign of the scale comes from "方向". There is no box to fit to.
    const auto mirrored = actor->showEffectLib("guangxiao", "闪", 1, kNaN, Value::record({{"方向", -1}}));
    ASSERT_TRUE(mirrored);
    EXPECT_LT(mirrored->scaleX(), 0);
    EXPECT_FALSE(actor->showEffectLib("没有的库", "闪"));
}

TEST_F(EffectClipsTest, AClipIsFittedToTheBodyBySizeByItsMarkerOrByStretching) {
    const auto body = addActor(ActorClip::standard(), 500);
    const Value box = body->getUnderattackAreaObj(false);
    ASSERT_TRUE(box.isRecord());
    const double bx = box["x"].toNumber();
    const double by = box["y"].toNumber();
    const double bw = box["w"].toNumber();
    const double bh = box["h"].toNumber();
    // The expected values below assume that the width is the narrower side, so a change to the
    // standard box must fail here first.
    ASSERT_LT(bw, bh);
    // The 40 by 40 glow, sized by the narrower side of the box and centred on it.
    const double k = bw / 40;
    struct Case {
        const char* clip;
        Value property;
        double scaleX, scaleY, x, y;
    };
    // A size factor keeps the proportions: 0.5 gives k / 2 on both axes, with the centring offset
    // still taken from the unscaled 40. Without one the clip is stretched to the box on each axis.
    // For "罩" the marker is measured, so a factor of 0.5 makes its width 20 * bw / 40, half the
    // box, and its offset is scaled and taken off the position.
    const Case cases[] = {
        {"闪", Value::record({{"缩放", 0.5}}), k / 2, k / 2, bx + std::floor((bw - 40) / 2),
         by + std::floor((bh - 40) / 2)},
        {"闪", Value::record({{"s", 0.5}, {"y", 1}, {"方向", -1}}), -k / 2, k / 2,
         bx + std::floor((bw - 40) / 2), by - 40},
        // The size factor of the clip's own `other`, already read by another.
        {"焰", Value(), k / 2, k / 2, bx + std::floor((bw - 40) / 2), by + std::floor((bh - 40) / 2)},
        // The 20 by 50 marker at (10, -5) covers the box.
        {"罩", Value(), bw / 20, bh / 50, bx - 10 * bw / 20, by + 5 * bh / 50},
        {"罩", Value::record({{"ss", 0.5}}), bw / 40, bw / 40,
         bx - 10 * bw / 40 + std::floor((bw - bw / 2) / 2),
         by + 5 * bw / 40 + std::floor((bh - 50 * bw / 40) / 2)},
        {"闪", Value(), bw / 40, bh / 40, bx, by},
    };
    for (const Case& one : cases) {
        const auto clip = body->showEffectLib(effects, one.clip, 1, kNaN, one.property);
        ASSERT_TRUE(clip) << one.clip;
        EXPECT_NEAR(clip->scaleX(), one.scaleX, 1e-6) << one.clip;
        EXPECT_NEAR(clip->scaleY(), one.scaleY, 1e-6) << one.clip;
        EXPECT_NEAR(clip->x(), one.x, 1e-6) << one.clip;
        EXPECT_NEAR(clip->y(), one.y, 1e-6) << one.clip;
    }
}

TEST_F(EffectClipsTest, DisposingByNameEndsThroughTheClipsOwnLabel) {
    actor->disposeEffectByName("无名");
    const auto ring = actor->showEffectLib(effects, "环", 1, kNaN, Value::record({{"name", "圈"}}));
    const auto flash = actor->showEffectLib(effects, "闪", 1, kNaN, Value::record({{"name", "圈"}}));
    ASSERT_TRUE(ring && flash);
    // One name may hold several clips, and disposing by that name reaches both.
    EXPECT_EQ(actor->getEffectByName("圈").size(), 2);

    actor->disposeEffectByName("圈");
    EXPECT_TRUE(flash->isDispose());
    // The ring plays its end label before it goes, while the flash has none and is already gone.
    EXPECT_EQ(ring->currPlayLabel(), "销毁");
    advance(400);
    EXPECT_TRUE(ring->isDispose());
    EXPECT_TRUE(actor->getEffectByName("圈").isNull());
}

TEST_F(EffectClipsTest, AWorldClipStandsAtTheActorAndStays) {
    actor->showEffectByObj(json::parse(R"({"lib": "光效", "mc": "闪", "name": "地", "地面": 1})"));
    const Value clips = actor->getEffectByName("地");
    ASSERT_EQ(clips.size(), 1);
    const auto clip = clips[0].as<ZClip>();
    // "地面" puts the clip on the world's floor layer at the actor's place. With completeDispose
    // false it does not vanish when it has played through.
    EXPECT_TRUE(clip->parent() == world->floorSp);
    EXPECT_EQ(clip->x(), actor->x());
    EXPECT_FALSE(clip->completeDispose);
}

TEST_F(EffectClipsTest, AKillEffectHoldsTheWholeSceneForItsTime) {
    const auto other = addActor(ActorClip::standard(), 600);
    other->play();
    // The event comes from one actor, but the stop and the release are checked on another. They
    // are looked at 10 before and 10 after the 3000.
    actor->dispatchEventWith(ZClip::EVENT_KILL_EFFECT, false,
                             Value::record({{"p", Value::record({{"killTime", 3000}})}}));
    EXPECT_FALSE(other->isPlay());
    advance(2990);
    EXPECT_FALSE(other->isPlay());
    advance(20);
    EXPECT_TRUE(other->isPlay());
}

TEST_F(EffectClipsTest, TheSceneMovesAgainEvenIfTheKillerIsGone) {
    const auto other = addActor(ActorClip::standard(), 600);
    actor->dispatchEventWith(ZClip::EVENT_KILL_EFFECT, false,
                             Value::record({{"p", Value::record({{"killTime", 500}})}}));
    // The release must not hang on the killer still existing, or the other actors would stay
    // stopped for good.
    actor->dispose();
    advance(600);
    EXPECT_TRUE(other->isPlay());
}

}  // namespace
}  // namespace quorin::test
