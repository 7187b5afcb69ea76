/*
 * Checks what an actor makes of the boxes that its clip's frames bring: bodies, attacks, floors,
 * shadows, masks and the border. Boxes go in through areaHandle, which sorts them into lists and
 * sizes kept on the actor, and getFormatAreaObj turns one into a record in the space of the
 * actor's parent. What one frame leaves behind carries over into the next, so the order of calls
 * within a test matters.
 */
#include <gmock/gmock.h>

#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"

namespace quorin::test {
namespace {

/// Counts the changes of its border box.
class Carrier : public ZGameSprite {
public:
    // Replaces the inherited handling without calling it, so a change is counted here and has no
    // further effect from that method.
    void checkBorder(double, bool, double, const Ref<ZGameSprite>&) override { ++borderChanges; }
    int borderChanges = 0;
};

class BoxesTest : public ActorTest {
public:
    Ref<Carrier> carrier(double x = 300) {
        const auto actor = make<Carrier>(Value(actorLibrary()));
        place(actor, x);
        return actor;
    }

    /// The ids of a list of boxes, in order.
    static std::vector<std::string> ids(const std::vector<Value>& boxes) {
        // Each box needs an id of its own in a test, since that is all the comparison sees.
        std::vector<std::string> names;
        for (const Value& box : boxes) names.push_back(box["id"].str());
        return names;
    }
};

TEST_F(BoxesTest, EachFrameReplacesWhatItsBoxesStandFor) {
    using ::testing::UnorderedElementsAre;
    const Value body = borderBox({{"id", "body"}});
    const Value kept = box(0, 0, 10, 10, {{"id", "kept"}, {"type", 2}, {"areaType", 2}});
    const Value kept2 = box(0, 0, 20, 20, {{"id", "kept2"}, {"type", 2}, {"areaType", 2}});
    const Value blow = box(30, 40, 90, 60, {{"id", "blow"}});
    const Value blow2 = box(30, 40, 90, 60, {{"id", "blow2"}});
    const Value action = box(0, 0, 10, 10, {{"id", "action"}, {"type", 1}, {"areaType", 4}});
    const Value shadow = box(0, 0, 80, 10, {{"id", "shadow"}, {"type", 1}, {"areaType", 1}});
    const auto actor = carrier();

    // The calls below build on one another: each expected list is what the earlier frames left,
    // changed by the frame just handed in.
    actor->areaHandle(Value::list({body, kept, blow, action}));
    EXPECT_THAT(ids(actor->u_area2), UnorderedElementsAre("body", "kept", "blow", "action"));

    // Attack boxes alone replace the attack boxes, and leave the bodies.
    actor->areaHandle(Value::list({blow2}));
    // The action box of the first frame is gone along with the old attack, although nothing
    // replaced it.
    EXPECT_THAT(ids(actor->u_area), UnorderedElementsAre("body", "kept", "blow2"));

    // A box that is kept replaces only one of its kind.
    actor->areaHandle(Value::list({blow, kept2}));
    EXPECT_THAT(ids(actor->u_area2), UnorderedElementsAre("body", "kept2", "blow"));

    // A frame without boxes ends the attacks.
    actor->areaHandle(Value::list());
    EXPECT_THAT(ids(actor->u_area), UnorderedElementsAre("body", "kept2"));

    // A shadow box sizes the shadow and is no body.
    actor->areaHandle(Value::list({shadow}));
    EXPECT_THAT(ids(actor->u_area2), UnorderedElementsAre("body", "kept2"));
    // The absolute value keeps the expected width positive even if the actor is mirrored by a
    // negative scale.
    EXPECT_EQ(actor->getShadowObj()["w"], 80 * std::abs(actor->scale()));
}

TEST_F(BoxesTest, TheBorderBoxSetsTheBodysWidthOnlyWhenItChanges) {
    const auto actor = carrier();
    const Value border = borderBox();
    actor->areaHandle(Value::list({border}));
    // The same box again must not count as a change, or the border would be checked anew on every
    // frame.
    actor->areaHandle(Value::list({border}));
    EXPECT_EQ(actor->borderChanges, 1);
    EXPECT_EQ(actor->srcHalfX, ActorClip::kWidth / 2);
    EXPECT_EQ(actor->getAreaWidth(), ActorClip::kWidth);
    EXPECT_TRUE(actor->getUAreaObj().same(border));

    actor->areaHandle(Value::list({borderBox({{"w", 41}})}));
    EXPECT_EQ(actor->borderChanges, 2);
    // Half of 41 is 20.5, and the fraction is dropped.
    EXPECT_EQ(actor->srcHalfX, 20);
}

TEST_F(BoxesTest, ABoxIsFormattedOnceWhileTheActorStandsStill) {
    const auto actor = carrier();
    const Value body = borderBox();
    // The result is kept and handed out again, as the same record, until the actor moves. Its
    // corner is the actor's origin taken through global space into the parent's.
    const Value first = actor->getFormatAreaObj(body);
    ASSERT_TRUE(first.isRecord());
    const Point corner = actor->parent()->globalToLocal(actor->localToGlobal({0, 0}));
    EXPECT_EQ(first["x"], corner.x);
    EXPECT_EQ(first["y2"], corner.y + ActorClip::kHeight);
    EXPECT_EQ(first["w"], ActorClip::kWidth);
    EXPECT_TRUE(actor->getFormatAreaObj(body).same(first));

    actor->setPosition(actor->x() + 1, actor->y());
    const Value moved = actor->getFormatAreaObj(body);
    // A step of 1 is enough to make the kept record stale, so a fresh one is built; the old record
    // is not altered, as the next check still reads its x.
    EXPECT_FALSE(moved.same(first));
    EXPECT_EQ(moved["x"], first["x"].toNumber() + 1);

    // A box of an effect clip inside the actor is placed in that clip's space.
    const auto effect = make<Sprite>();
    effect->setPosition(10, -30);
    actor->addChild(effect);
    const Value inEffect = borderBox();
    // The "zm" entry names the clip whose space the box is in; without it the box is measured from
    // the actor.
    inEffect.set("zm", effect);
    const Point effectCorner = actor->parent()->globalToLocal(effect->localToGlobal({0, 0}));
    // Guards the check below: if both corners had the same x, a box wrongly placed in the actor's
    // space would pass as well.
    ASSERT_NE(effectCorner.x, moved["x"].toNumber());
    EXPECT_EQ(actor->getFormatAreaObj(inEffect)["x"], effectCorner.x);
    EXPECT_EQ(actor->getFormatAreaObj(inEffect)["y"], effectCorner.y);

    actor->removeFromParent();
    // With no parent there is no space to convert into, so the result is absent, not the last
    // record kept.
    EXPECT_TRUE(actor->getFormatAreaObj(body).isAbsent());
}

TEST_F(BoxesTest, RidersOfAFloorStayOnItWhenTheCarrierMoves) {
    const auto platform = carrier();
    // An id that begins with 地面 is what puts this box among the actor's floors.
    const Value floor = box(0, 0, 60, 10, {{"id", "地面1"}});
    platform->areaHandle(Value::list({borderBox(), floor}));
    ASSERT_EQ(platform->floorArr.size(), 1u);

    const auto rider = addActor(ActorClip::standard(), 310);
    const Value standing = platform->getFormatAreaObj(floor);
    // The link runs both ways, the floor listing its riders and the rider pointing at its floor,
    // and the test sets both by hand.
    standing["parr"].push(rider);
    rider->currFloor = standing;
    EXPECT_TRUE(standing["zg"].same(platform));

    platform->setPosition(platform->x() + 30, platform->y());
    const Value moved = platform->getFormatAreaObj(floor);
    ASSERT_FALSE(moved.same(standing));
    EXPECT_EQ(moved["parr"].size(), 1);
    // Moving makes a new floor record, so the riders have to be carried over and pointed at it;
    // otherwise the rider would stand on a record that no longer follows the platform.
    EXPECT_TRUE(rider->currFloor.same(moved));
}

TEST_F(BoxesTest, AMaskAreaMasksTheActorOnceForItsWholeLife) {
    const auto actor = carrier();
    const Value mask = box(0, 0, 60, 100, {{"oi", "遮罩"}});
    actor->areaHandle(Value::list({borderBox(), mask}));
    const auto first = actor->mask();
    ASSERT_TRUE(first);
    actor->areaHandle(Value::list({borderBox(), mask}));
    // A second frame with the same mask box keeps the first mask object instead of making another.
    EXPECT_EQ(actor->mask(), first);

    actor->dispose();
    // Disposing of the actor also takes its mask off the display tree; the reference held here
    // keeps the object alive for the check.
    EXPECT_FALSE(first->parent());
}

TEST_F(BoxesTest, TheBodyOfTheIdleLabelIsItsStandingSize) {
    // The box sits on the first frame of 待机, and its 50 by 180 differs from the clip's own size,
    // so the sizes read below must come from the box.
    const auto actor = addActor(ActorClip::standard().boxes("待机", 0, {borderBox({{"w", 50}, {"h", 180}})}));
    EXPECT_EQ(actor->waitWidth(), 50);
    EXPECT_EQ(actor->waitHeight(), 180);
}

}  // namespace
}  // namespace quorin::test
