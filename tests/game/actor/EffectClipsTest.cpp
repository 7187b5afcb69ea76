#include <gmock/gmock.h>

#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

class EffectClipsTest : public ActorTest {
public:
    EffectClipsTest() { provideLibrary("光效", "effect", effects); }

    /// Attached effect clips, the first child first.
    std::vector<Ref<ZClip>> attached() const {
        std::vector<Ref<ZClip>> clips;
        for (const Ref<ZClip>& clip : actor->childClips())
            if (clip->name == ZClip::kAttachedEffectName) clips.push_back(clip);
        return clips;
    }

    const Value effects =
        ClipLibrary("guangxiao")
            .picture("glow", 40, 40)
            .clip("环", ClipRecord(8).layer({keyframe("glow", 8)}).label("开始", 0, 4).label("销毁", 4, 8))
            .clip("闪", ClipRecord(3).layer({keyframe("glow", 3)}));
    /// An actor whose clip has no body box.
    Ref<ZGameSprite> actor = addActor(ActorClip::standard().set("areaObject", Value::record()));
};

TEST_F(EffectClipsTest, ASecondRequestForTheSameClipRestartsItsFade) {
    const Value row = json::parse(R"({"id": "光", "numTime": 2000})");
    row.set("startTime", ZSetTimeout::getNow());
    const Value effect = json::parse(R"({"model": "光效", "mcName": "环", "al": 1, "eal": 0, "name": "光"})");
    effect.set("o", row);
    actor->showEffect("光效", "effect", effect);
    ASSERT_EQ(attached().size(), 1u);
    EXPECT_TRUE(row["zm"].same(Value(attached()[0])));
    EXPECT_TRUE(effect.opt("o").isAbsent());

    advance(1000);
    EXPECT_NEAR(attached()[0]->alpha(), 0.5, 0.05);
    actor->showEffect("光效", "effect",
                      json::parse(R"({"model": "光效", "mcName": "环", "al": 1, "eal": 0})"));
    EXPECT_EQ(attached().size(), 1u);
    EXPECT_EQ(row["startTime"], ZSetTimeout::getNow());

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
    EXPECT_TRUE(row.opt("zm").isAbsent());
    EXPECT_TRUE(clip->completeDispose);
}

TEST_F(EffectClipsTest, WithoutABodyBoxAClipKeepsItsSizeAndOnlyDirMirrorsIt) {
    const auto plain = actor->showEffectLib(effects, "闪");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scaleX(), 1);
    EXPECT_EQ(plain->x(), 0);

    const auto mirrored = actor->showEffectLib("guangxiao", "闪", 1, kNaN, Value::record({{"方向", -1}}));
    ASSERT_TRUE(mirrored);
    EXPECT_LT(mirrored->scaleX(), 0);
    EXPECT_FALSE(actor->showEffectLib("没有的库", "闪"));
}

TEST_F(EffectClipsTest, DisposingByNameEndsThroughTheClipsOwnLabel) {
    actor->disposeEffectByName("无名");
    const auto ring = actor->showEffectLib(effects, "环", 1, kNaN, Value::record({{"name", "圈"}}));
    const auto flash = actor->showEffectLib(effects, "闪", 1, kNaN, Value::record({{"name", "圈"}}));
    ASSERT_TRUE(ring && flash);
    EXPECT_EQ(actor->getEffectByName("圈").size(), 2);

    actor->disposeEffectByName("圈");
    EXPECT_TRUE(flash->isDispose());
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
    EXPECT_TRUE(clip->parent() == world->floorSp);
    EXPECT_EQ(clip->x(), actor->x());
    EXPECT_FALSE(clip->completeDispose);
}

TEST_F(EffectClipsTest, AKillEffectHoldsTheWholeSceneForItsTime) {
    const auto other = addActor(ActorClip::standard(), 600);
    other->play();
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
    actor->dispose();
    advance(600);
    EXPECT_TRUE(other->isPlay());
}

}  // namespace
}  // namespace quorin::test
