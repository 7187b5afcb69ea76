/*
 * Checks what is drawn and heard around an actor: attached effects, voices, the mission tip,
 * faces, afterimages, snapshots and the shadow on the ground. The tests put an actor into the
 * fixture's world, call it or dispatch one of its events, move the clock with advance() and then
 * read the display tree or the actor's fields. The helpers supply a figure of two pictures, stand
 * it at a chosen x and pick the afterimages out of the layer that actors share.
 */
#include <gmock/gmock.h>

#include "game/combat/Ghost.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/codec/MediaWriter.h"
#include "support/Pixels.h"
#include "support/Tones.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/util/Preferences.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class PresentationTest : public ActorTest {
public:
    /// A figure of two pictures, so that its snapshots have to be rendered.
    static Value twoPartLibrary(int frames = 4) {
        const Value clip = ClipRecord(frames)
                               .layer({keyframe("body", frames)})
                               .layer({keyframe("arm", frames, {{"x", 60}, {"y", 50}})})
                               .set("pivotX", 30)
                               .set("floor", 200)
                               .set("screenH", 768);
        return actorLibrary(clip).picture("arm", 50, 20, 0xF0C090);
    }

    // Uses the pivot 30 and floor 200 of the clip record above, so that the expected bounds can be
    // worked out from x.
    Ref<ZGameSprite> standing(const Value& library, double x) {
        const auto actor = make<ZGameSprite>(library);
        actor->setPivot(30, 200);
        place(actor, x);
        return actor;
    }

    std::vector<Ref<DisplayObject>> ghosts() const {
        auto shown = world->mosterSp->children();
        // This erases from a copy of the child list, so the world keeps its children.
        std::erase_if(shown, [](const auto& child) { return !child.template as<Ghost>(); });
        return shown;
    }
};

TEST_F(PresentationTest, AttachedEffectsStayBehindAndInFront) {
    const auto actor = addActor();
    const auto back = make<ZClip>();
    const auto front = make<ZClip>();
    back->obj = Value::record({{"back", true}});
    for (const auto& effect : {front, back}) {
        effect->name = ZClip::kAttachedEffectName;
        actor->addChild(effect);
    }
    // The plain sprites come last and at both ends, where they would push the effects inward if
    // the actor did not restore their order.
    actor->addChildAt(make<Sprite>(), 0);
    actor->addNew<Sprite>();

    EXPECT_EQ(actor->getChildIndex(back), 0);
    EXPECT_EQ(actor->getChildIndex(front), actor->numChildren() - 1);
}

TEST_F(PresentationTest, OnlyAStrongerCryCutsOffOneOfItsKind) {
    const Value sounds = Value::record({{"ha", make<Bytes>(MediaWriter::encodeMp3(tone(5000, 0.2f, 0.2f)))}});
    provideLibrary("voice", "sound", Value::record({{"fileName", "voice"}, {"sObj", sounds}}));
    ActorClip clip = ActorClip::standard();
    for (const Key key : {Key("attackSound"), Key("attackSound2"), Key("unAttackSound")})
        clip.property(key, "voice:ha");
    const auto actor = addActor(clip);
    // Returns the type of the voice that the blow started, or -1 when the voice is unchanged or
    // absent.
    const auto strike = [&](std::string_view oi) {
        advance(100);
        const auto before = actor->psc;
        actor->addAttackHitNum(actor, Value::record({{"h_o", Value::record({{"oi", oi}})}}));
        return actor->psc && actor->psc != before ? actor->pscType : -1;
    };

    actor->playHurtVoice("击倒");
    ASSERT_TRUE(actor->psc);
    EXPECT_EQ(actor->pscType, 1);
    // Braces evaluate from left to right, so each blow meets the voice left by the one before.
    // Type 1 yields to 3, 击飞 starts nothing, 击飞;破防 gets through as 4, and 击倒;破防 starts nothing
    // over that.
    EXPECT_THAT((std::vector{strike(""), strike("击飞"), strike("击飞;破防"), strike("击倒;破防")}),
                ElementsAre(3, -1, 4, -1));
    advance(2000);
    EXPECT_FALSE(actor->psc);
}

TEST_F(PresentationTest, TheMissionTipWaitsForAParentAndFollows) {
    provideLibrary(
        "effect", "other",
        ClipLibrary("effect").picture("mark").clip("mission2", ClipRecord().layer({keyframe("mark")})));
    const auto actor = make<ZGameSprite>(Value(actorLibrary()));
    // The mission is set while the actor has no parent, so the tip has no layer to join until
    // place().
    actor->setMissionObj(Value::record({{"name", "送信"}}));
    place(actor);
    const auto tip = actor->followTipD();
    EXPECT_THAT(world->mosterSp->children(), ElementsAre(actor, tip));

    advance(50);
    actor->setX(450);
    actor->dispatchEventWith(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER);
    EXPECT_EQ(tip->position(), (Point{450, kLine1 - ActorClip::kHeight}));

    actor->setMissionObj(Value::record({{"name", ""}}));
    EXPECT_TRUE(tip->isDispose());
}

TEST_F(PresentationTest, AFaceInPlaceOfTalkShowsOnce) {
    provideLibrary("惊讶", "face", actorLibrary(ActorClip::standard(), "jingya"));
    const auto actor = addActor();
    // The prefix 表情: turns the text into a face, so no bubble is made.
    actor->talkBubble("表情:惊讶");
    const auto face = actor->faceZM;
    ASSERT_TRUE(face);
    EXPECT_FALSE(actor->tbl);

    actor->showFace("惊讶");
    EXPECT_EQ(actor->faceZM, face);
    actor->talkBubble("你好");
    EXPECT_TRUE(face->isDispose());
}

TEST_F(PresentationTest, AfterimagesComeByTimerOrByHitAndCoverTheActor) {
    for (const Value& library : {Value(actorLibrary()), twoPartLibrary()}) {
        world->mosterSp->removeChildren(true);
        const auto actor = standing(library, 300);
        actor->ghostStart(Value::record({{"cxi", 100}, {"cxcol", "ff0000"}}));
        // One interval of 100 has passed and a second has not, hence exactly one afterimage.
        advance(120);
        ASSERT_EQ(ghosts().size(), 1);
        EXPECT_EQ(ghosts()[0]->color(), 0xFF0000);
        EXPECT_NEAR(ghosts()[0]->bounds().x, actor->bounds().x, 2);
        EXPECT_NEAR(ghosts()[0]->height(), actor->height(), 2);

        // Cleared so that the counts below start from zero.
        ghosts()[0]->removeFromParent(true);
        actor->ghostStart(Value::record({{"uata", true}}));
        actor->isStopGhost = false;
        actor->ghostStop();
        advance(200);
        EXPECT_TRUE(ghosts().empty());
        actor->dispatchEventWith(ZGameSprite::EVENT_UNDER_ATTACK, false, Value::record());
        EXPECT_EQ(ghosts().size(), 1);
    }
}

TEST_F(PresentationTest, SnapshotsAreSharedAndTheOldestAreFreed) {
    const Value library = twoPartLibrary(101);
    const auto actor = standing(library, 300);
    // Holding the texture here lets the test ask about it after the table has dropped it.
    const auto first = actor->getCurrShadowObj()["t"].as<Texture>();
    EXPECT_TRUE(standing(library, 500)->getCurrShadowObj(0.1)["t"].same(first));

    for (int frame = 1; frame <= 100; ++frame) {
        advance(20);
        actor->gotoStop(frame);
        actor->getCurrShadowObj();
        // Checks both sides: the first snapshot survives 99 further requests and is freed on the
        // hundredth.
        ASSERT_EQ(first->isDisposed(), frame == 100);
    }
    EXPECT_EQ(actor->mcObj()["shadowObj"].size(), 86);
}

TEST_F(PresentationTest, CastsAnEllipseOrASilhouette) {
    const auto plain = standing(twoPartLibrary(), 300);
    plain->flushShadowImg();
    EXPECT_FALSE(plain->shadowImg);

    world->shadowT = Value(ClipLibrary().picture("blob", 40, 10, 0x404040))["ts"]["blob"]["t"].as<Texture>();
    plain->setShadowWidth(80);
    plain->flushShadowImg();
    // The blob of 40 by 10 is scaled to the width 80, so it becomes 80 by 20, centred on x 300 and
    // on the ground line.
    EXPECT_EQ(plain->shadowImg->bounds(), (Rect{260, kLine1 - 10, 80, 20}));

    const auto drawn = standing(twoPartLibrary(), 600);
    drawn->setShadowType(1);
    // The left edge is 600 - 30 = 570, and the width reaches the arm's far side, 60 + 50 = 110.
    EXPECT_EQ(drawn->shadowImg->bounds(), (Rect{570, kLine1, 110, 40}));
    root->addChildAt(make<Quad>(1024, 768, 0xC8D8B0), 0);
    savePng(screenshot(), "actor_shadows");

    // Disposing of an actor must take its shadow along, as the two lie in different layers.
    drawn->dispose();
    EXPECT_THAT(world->shadowSp->children(), ElementsAre(plain->shadowImg));
}

}  // namespace
}  // namespace quorin::test
