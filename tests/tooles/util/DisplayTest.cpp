/*
 * Checks the display-tree helpers for releasing, finding, reordering and moving objects, together
 * with the angle and isometric geometry beside them. The tests build small trees under root and
 * compare child order, positions and logged errors. Child index is depth here: a later child lies
 * above an earlier one, which both the search order and the reordering rely on.
 */
#include "tooles/util/Display.h"

#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Geometry.h"

namespace quorin {
namespace {

// Stands for an object whose release goes wrong, so that the tests can see whether the helpers
// still detach it and carry on.
class Undisposable : public Sprite {
public:
    void dispose() override { fail("stuck"); }
};

/// A clip that has a record and shows nothing.
class RecordClip : public ZClip {
public:
    void construct(std::string_view json) { mcObj_ = json::parse(json); }
};

Ref<Sprite> addNamed(const Ref<Sprite>& parent, std::string name) {
    auto child = parent->addNew<Sprite>();
    child->name = std::move(name);
    return child;
}

using DisplayHelpersTest = test::EngineTest;

// The failing sprite sits between two others, so whichever end the loop starts from, it has to
// pass the failure to empty root. Clearing a container logs the failure, and releasing a single
// object reports it with a different text; both still detach the object.
TEST_F(DisplayHelpersTest, ReleasingGoesOnPastAFailure) {
    const auto bottom = root->addNew<Sprite>();
    root->addNew<Undisposable>();
    root->addNew<Sprite>();
    Util::clearDisposeDisplay(root);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_TRUE(bottom->isDisposed());
    EXPECT_EQ(logged("clearDisposeDisplay:stuck"), 1);

    Util::disposeDisplay(root->addNew<Undisposable>());
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_TRUE(takeError("销毁显示对象异常:stuck"));
}

// A direct child named lower wins over the one nested in upper. For deep there is no direct child,
// so the search starts with the topmost branch and returns the one in upper's box, although the
// one in lower is less deeply nested. The starting object itself is not a candidate, and null
// finds nothing.
TEST_F(DisplayHelpersTest, FindsDirectChildrenFirstAndThenSearchesFromTheTop) {
    const auto lower = addNamed(root, "lower");
    const auto upper = addNamed(root, "upper");
    addNamed(lower, "deep");
    addNamed(upper, "lower");
    const auto deep = addNamed(addNamed(upper, "box"), "deep");

    EXPECT_EQ(Util::findDisplayByName(root, "lower"), lower);
    EXPECT_EQ(Util::findDisplayByName(root, "deep"), deep);
    EXPECT_FALSE(Util::findDisplayByName(lower, "lower"));
    EXPECT_FALSE(Util::findDisplayByName(nullptr, "lower"));
}

// The position is stored as a JSON string inside the frame record. The lookup passes frames
// without one, replaces the string by its parsed record in the clip's own data, and returns the
// point as o with its clip as dc.
TEST_F(DisplayHelpersTest, FindsANamedPointInAnInnerClipAndKeepsItParsed) {
    const auto inner = root->addNew<RecordClip>("{}")->addNew<RecordClip>(
        R"({"frameInfo": {"0": {}, "4": {"position": "{\"hand\": {\"x\": 3, \"y\": 9}}"}}})");

    const Value found = Util::getPointByName(root, "hand");
    EXPECT_EQ(fromValue<Point>(found["o"]), (Point{3, 9}));
    EXPECT_TRUE(found["dc"].same(inner));
    EXPECT_TRUE(inner->mcObj()["frameInfo"]["4"]["position"].isRecord());
    EXPECT_TRUE(Util::getPointByName(root, "foot").isNull());
}

// With isFront the moved child lands directly above the anchor, otherwise directly below it.
// Removing the child first shifts the later indexes: a put above b in abcd gives bacd, and a put
// above d gives bcda.
TEST_F(DisplayHelpersTest, DepthPutsASiblingDirectlyBesideTheOther) {
    const struct {
        const char* moved;
        const char* anchor;
        bool isFront;
        const char* order;
    } cases[] = {{"a", "b", true, "bacd"}, {"a", "c", false, "bacd"}, {"a", "d", true, "bcda"},
                 {"d", "b", true, "abdc"}, {"d", "a", false, "dabc"}, {"a", "b", false, "abcd"}};
    for (const auto& c : cases) {
        const auto parent = make<Sprite>();
        for (const char* name : {"a", "b", "c", "d"}) addNamed(parent, name);
        Util::setDisplayDepth(parent->getChildByName(c.moved), parent->getChildByName(c.anchor), c.isFront);

        std::string order;
        for (const auto& child : parent->children()) order += child->name;
        EXPECT_EQ(order, c.order) << c.moved << (c.isFront ? " before " : " behind ") << c.anchor;
    }
}

// Changing parents must fold the old parent's transform into the child: scale -1 inside a parent
// scaled by 2 becomes -2 under root, so the bounds on screen stay equal.
TEST_F(DisplayHelpersTest, DepthAcrossParentsKeepsPlaceSizeAndMirroring) {
    const auto doubled = root->addNew<Sprite>();
    doubled->setScale(2);
    doubled->setPosition(100, 50);
    const auto quad = doubled->addNew<Quad>(20, 10);
    quad->setPosition(30, 5);
    quad->setScaleX(-1);
    const Rect onScreen = quad->getBounds(root);

    Util::setDisplayDepth(quad, doubled, false);
    EXPECT_EQ(root->getChildIndex(quad), 0);
    EXPECT_EQ(quad->getBounds(root), onScreen);
    EXPECT_EQ(quad->scaleX(), -2);
}

// The target is given in the coordinates of space, so {10, 20} there is {110, 220} under root. The
// option t is in seconds, and fin receives the moved display. Without options the move is still
// under way after 500 ms and done by 1100.
TEST_F(DisplayHelpersTest, MovesToAPointOfAnotherSpace) {
    const auto space = root->addNew<Sprite>();
    space->setPosition(100, 200);
    const auto plain = root->addNew<Sprite>();
    const auto quick = root->addNew<Sprite>();
    std::vector<Value> finished;
    const Function fin = [&](const Value& d) { finished.push_back(d); };

    Util::moveDisplayTo(plain, space, {0, 0});
    Util::moveDisplayTo(quick, space, {10, 20},
                        Value::record({{"t", 0.25}, {"fin", fin}, {"o", Value::record({{"cf", true}})}}));
    advance(500);
    EXPECT_EQ(quick->position(), (Point{110, 220}));
    EXPECT_GT(plain->x(), 70) << "it eases out";
    EXPECT_LT(plain->x(), 100);
    advance(600);
    EXPECT_EQ(plain->position(), (Point{100, 200}));
    EXPECT_EQ(finished, std::vector<Value>{quick});

    // A sprite without a parent has no space to convert the target into, and that is reported as
    // an error.
    Util::moveDisplayTo(make<Sprite>(), space, {0, 0});
    EXPECT_TRUE(takeError("err:"));
}

// Angles are brought into one positive turn. rotationPoint turns {1, 2} as an offset, giving {-2,
// 1}, and then adds {10, 10}. The projection of x 10 and z 4 is x - z = 6 and (x + z) / 2 = 7, and
// the reverse recovers both.
TEST(GeometryHelpersTest, AnglesAndTheIsometricProjection) {
    EXPECT_DOUBLE_EQ(Util::formatRotation(-kPi / 2), 1.5 * kPi);
    EXPECT_DOUBLE_EQ(Util::formatRotation(5 * kPi), kPi);
    EXPECT_NEAR(Util::rotationPoint(kPi / 2, {1, 2}, {10, 10}).distanceTo({8, 11}), 0, 1e-9);

    EXPECT_EQ(Util::isoToScreen({10, 0, 4}), (Point{6, 7}));
    const Point3D back = Util::screenToIso({6, 7});
    EXPECT_EQ((Point{back.x, back.z}), (Point{10, 4}));
}

}  // namespace
}  // namespace quorin
