/*
 * Checks where display objects stand, how large they are and which one a point hits, all computed
 * without a running GPU. Placement covers the transform built from pivot, position, scale and
 * rotation, its reading back from a matrix, and the conversion between spaces through the parents.
 * Hits covers the search from the stage down to the topmost object, with masks and figures
 * narrowing what counts. Bounds and hits rest on the same transforms, so a change there shows in
 * both groups.
 */
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/SectorQuad.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite3D.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/SubTexture.h"
#include "platform/tween/Tween.h"
#include "support/GameTest.h"
#include "support/Near.h"

namespace quorin::test {
namespace {

using Placement = GameTest;
using Hits = GameTest;

TEST_F(Placement, ActsAboutThePivot) {
    const auto quad = make<Quad>(20, 10);
    quad->alignPivot();
    quad->setPosition(100, 50);
    quad->setScaleX(-2);
    quad->setRotation(2.5 * kPi);

    EXPECT_NEAR(quad->rotation(), kPi / 2, kRounding);
    // The corner lies at (-10, -5) from the pivot. Scaling makes that (20, -5), the quarter turn
    // (5, 20), and the position (105, 70).
    EXPECT_THAT(quad->transformationMatrix().transformPoint({0, 0}), isNear(Point{105, 70}));
    EXPECT_THAT(quad->bounds(), isNear(Rect{95, 30, 10, 40}));
}

TEST_F(Placement, AMatrixReadsBackAsPartsThatMakeItAgain) {
    const struct {
        Matrix matrix;
        double scaleX, scaleY, rotation, skewX;
    } cases[] = {
        {Matrix::scaling(2, 3).rotated(0.5), 2, 3, 0.5, 0},
        {Matrix::scaling(-1, 1), -1, 1, 0, 0},
        {Matrix::scaling(-2, 1).rotated(-0.3), -2, 1, -0.3, 0},
        {{-1, 0, 0, -1}, -1, -1, 0, 0},
        {{0, 1, -1, 0}, 1, 1, kPi / 2, 0},
        {Matrix::skewing(0.4, 0), 1, 1, 0, 0.4},
        {Matrix::scaling(0, 0), 0, 0, 0, 0},
    };
    // Many part combinations make the same matrix, and these rows fix the choice: a mirror comes
    // back as a negative scale, not as a half turn with a flip on the other axis.
    for (const auto& [matrix, scaleX, scaleY, rotation, skewX] : cases) {
        SCOPED_TRACE(testing::PrintToString(matrix));
        const auto sprite = make<Sprite>();
        sprite->setPivot(3, 4);
        // The matrix is taken as it is and the pivot of (3, 4) is dropped, so the position equals
        // the translation.
        sprite->setTransformationMatrix(matrix.translated(7, 8));
        EXPECT_EQ(sprite->position(), (Point{7, 8}));
        EXPECT_NEAR(sprite->scaleX(), scaleX, kRounding);
        EXPECT_NEAR(sprite->scaleY(), scaleY, kRounding);
        EXPECT_NEAR(sprite->rotation(), rotation, kRounding);
        EXPECT_NEAR(sprite->skewX(), skewX, kRounding);

        // Changing a part and restoring it forces the matrix to be built again from the parts, so
        // an agreeing result does not merely come from the stored one.
        sprite->setScaleX(9);
        sprite->setScaleX(scaleX);
        EXPECT_THAT(sprite->transformationMatrix(), isNear(matrix.translated(7, 8)));
    }
}

TEST_F(Placement, APivotSetAfterAMatrixStandsAtItsTranslation) {
    const auto sprite = make<Sprite>();
    sprite->setTransformationMatrix({0, 2, -2, 0, 10, 20});
    // The position stays at (10, 20) and the new pivot is moved onto it, which shifts the content.
    sprite->setPivot(3, 4);
    EXPECT_EQ(sprite->transformationMatrix().transformPoint({3, 4}), (Point{10, 20}));
}

TEST_F(Placement, SettingASizeScalesAndRecoversFromNothing) {
    const auto quad = make<Quad>(20, 10);
    // Whatever the scale was, the result is 50 / 20 = 2.5; a mirrored object loses its mirroring.
    for (const double before : {1.0, -3.0, 0.0, kNaN}) {
        quad->setScale(1);
        quad->setScaleX(before);
        quad->setWidth(50);
        EXPECT_EQ(quad->scaleX(), 2.5) << before;
    }

    // Mirrored on one axis and broken on the other: each axis is mended on its own.
    quad->setScaleY(kNaN);
    quad->setWidth(40);
    quad->setHeight(30);
    EXPECT_EQ(quad->bounds(), (Rect{0, 0, 40, 30}));

    // Nothing inside means a width of 0 at any scale, so the request is ignored rather than
    // divided by zero.
    const auto empty = make<Sprite>();
    empty->setWidth(50);
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST_F(Placement, ConvertsBetweenAnyTwoSpaces) {
    const auto stage = make<Stage>(800, 600);
    const auto world = stage->addNew<Sprite>();
    const auto left = world->addNew<Sprite>();
    const auto right = world->addNew<Sprite>();
    const auto quad = left->addNew<Quad>(10, 10);
    world->setPosition(100, 0);
    left->setScale(2);
    right->setPosition(0, 50);
    quad->setPosition(5, 5);
    quad->setVisible(false);

    // From the quad outwards: (10, 0) moves to (15, 5), doubles to (30, 10) and shifts to (130,
    // 10). Being invisible does not matter for measuring.
    EXPECT_EQ(quad->localToGlobal({10, 0}), (Point{130, 10}));
    EXPECT_EQ(quad->globalToLocal({130, 10}), (Point{10, 0}));
    EXPECT_EQ(quad->localTo(right, {0, 0}), (Point{10, -40}));
    EXPECT_EQ(quad->getBounds(stage), (Rect{110, 10, 20, 20}));

    // The empty container counts with its position, one that is nowhere does not.
    world->addNew<Quad>(5, 5)->setX(kNaN);
    EXPECT_EQ(world->bounds(), (Rect{100, 10, 30, 40}));

    // A scale of 0 cannot be inverted, but the way from quad to right turns round at world, their
    // common parent, and never uses world's own matrix.
    world->setScale(0);
    EXPECT_EQ(quad->getBounds(right), (Rect{10, -40, 20, 20}));
}

TEST_F(Placement, ATiltedPlaneIsMeasuredAndHitAsItIsSeen) {
    const auto stage = make<Stage>(800, 600);
    const auto card = stage->addNew<Sprite3D>();
    const auto face = card->addNew<Quad>(200, 100);
    card->setPivot(100, 50);
    card->setPosition(400, 300);
    EXPECT_THAT(card->bounds(), isNear(Rect{300, 250, 200, 100}));

    // Turned by 60 degrees, the card looks half as wide, cos 60 * 200 = 100, and its nearer edge
    // looks taller than 100. So x = 480, inside the flat card, now misses it.
    card->rotationY = kPi / 3;
    const Rect seen = card->bounds();
    EXPECT_NEAR(seen.width, 100, 3);
    EXPECT_GT(seen.height, 110);
    EXPECT_THAT(stage->localBounds(), isNear(seen));
    EXPECT_THAT(face->globalToLocal(face->localToGlobal({20, 30})), isNear(Point{20, 30}));
    EXPECT_EQ(stage->hitTest({430, 300}), face);
    EXPECT_EQ(stage->hitTest({480, 300}), stage);
}

TEST_F(Placement, ScriptsAndTweensReachOverridesByName) {
    struct Jumper : Sprite {
        double y() const override { return ground; }
        // Stores the ground level but draws 30 higher, so a tween that bypassed the override would
        // end at ty 100 instead of 70.
        void setY(double y) override { Sprite::setY((ground = y) - 30); }
        double ground = 0;
    };
    const auto jumper = make<Jumper>();
    Tween::to(jumper, 0.1, {{"y", 100}, {"alpha", -1}});
    advance(200);
    EXPECT_EQ(jumper->y(), 100);
    EXPECT_EQ(jumper->transformationMatrix().ty, 70);
    EXPECT_EQ(jumper->alpha(), 0);

    const Value script = jumper;
    script.set("blendMode", "add");
    EXPECT_EQ(jumper->blendMode(), BlendMode::ADD);
    EXPECT_THROW(script.set("blendMode", "no such mode"), Error);
    script["addChild"](make<Quad>(4, 4)).set("name", "hat");
    EXPECT_EQ(script["getChildByName"]("hat")["width"], 4);
}

TEST_F(Placement, ImagesKeepTheirSizeUntilAskedAndBatchesCopyWhatIsPainted) {
    const auto atlas = Texture::fromColor(64, 64);
    const auto trimmed = make<SubTexture>(atlas, Rect{8, 8, 10, 10}, Rect{-5, -20, 20, 40});
    const auto image = make<Image>(atlas);
    image->setTexture(trimmed);
    EXPECT_EQ(image->width(), 64);
    image->readjustSize();
    EXPECT_EQ(image->bounds(), (Rect{0, 0, 20, 40}));

    const auto batch = make<MeshBatch>();
    image->setX(100);
    batch->addQuad(*image);
    batch->addQuad(*image, 1, Matrix::scaling(2, 2));
    // An image without a texture adds nothing, which leaves two quads. Only the painted 10 by 10
    // part counts, not the empty frame: the first copy starts at (105, 20), and the second, whose
    // matrix replaces the image's own, covers (10, 40) to (30, 60).
    batch->addQuad(*make<Image>());
    EXPECT_EQ(batch->numTriangles(), 4);
    EXPECT_EQ(batch->bounds(), Rect::fromEdges(10, 20, 115, 60));

    const auto outer = make<MeshBatch>();
    outer->addQuad(*make<Quad>(500, 500));
    outer->clear();
    // The batch's own position goes into the copy, and the cleared 500 by 500 quad no longer
    // counts.
    batch->setY(1);
    outer->addBatch(*batch);
    EXPECT_EQ(outer->bounds(), batch->bounds());
    EXPECT_FALSE(GpuContext::isRunning());
}

TEST_F(Hits, FindTheTopmostThatIsVisibleAndTouchable) {
    const auto stage = make<Stage>(100, 100);
    const auto below = stage->addNew<Quad>(50, 50);
    const auto group = stage->addNew<Sprite>();
    const auto above = group->addNew<Quad>(20, 20);
    // Full transparency does not stop a hit, unlike being invisible, untouchable or scaled to
    // nothing.
    above->setAlpha(0);
    EXPECT_EQ(stage->hitTest({10, 10}), above);
    EXPECT_EQ(stage->hitTest({30, 30}), below);
    EXPECT_EQ(stage->hitTest({70, 70}), stage);
    EXPECT_FALSE(stage->hitTest({100, 70}));

    group->setTouchable(false);
    EXPECT_EQ(stage->hitTest({10, 10}), below);
    group->setTouchable(true);
    above->setScale(0);
    EXPECT_EQ(stage->hitTest({10, 10}), below);
    below->setVisible(false);
    EXPECT_EQ(stage->hitTest({10, 10}), stage);
}

TEST_F(Hits, StopAtMasks) {
    const auto stage = make<Stage>(200, 200);
    const auto panel = stage->addNew<Quad>(100, 100);
    panel->setPosition(50, 0);
    const auto window = make<Quad>(10, 100);
    window->setTouchable(false);
    // Outside the tree the mask lies in the panel's own space, so it covers x from 50 to 60 on the
    // stage.
    panel->setMask(window);
    EXPECT_EQ(stage->hitTest({55, 5}), panel);
    EXPECT_EQ(stage->hitTest({65, 5}), stage);

    // In the tree it lies where the tree puts it, and is not hit itself.
    stage->addChild(window)->setX(60);
    window->setTouchable(true);
    EXPECT_EQ(stage->hitTest({65, 5}), panel);
    panel->maskInverted = true;
    EXPECT_EQ(stage->hitTest({65, 5}), stage);
    EXPECT_EQ(stage->hitTest({55, 5}), panel);
    EXPECT_THROW(window->setMask(panel), Error);

    // The mask now serves two objects. Disposing of one must not release it; it can be hit like
    // any other object only after the second lets go.
    const auto second = stage->addNew<Sprite>();
    second->setMask(window);
    panel->dispose();
    EXPECT_TRUE(window->isMask());
    second->setMask(nullptr);
    EXPECT_EQ(stage->hitTest({65, 5}), window);
}

TEST_F(Hits, FollowTheFigureOfSectorsAndShapes) {
    const auto sector = make<SectorQuad>(200, 100);
    const Point clockwise[] = {{150, 10}, {190, 40}, {150, 75}, {50, 75}, {50, 20}};
    // The sweep starts at the top and runs clockwise, stretched to the rectangle: at 0.125 its
    // edge points at the corner (200, 0). So (150, 10) is covered although it lies some 51 degrees
    // from the top. A ratio above 1 counts as full.
    for (const auto& [ratio, shown] :
         {std::pair{0.0, 0}, {0.125, 1}, {0.25, 2}, {0.5, 3}, {0.75, 4}, {7.0, 5}}) {
        sector->setRatio(ratio);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(sector->covers(clockwise[i]), i < shown) << ratio << " " << i;
    }

    const auto frame = make<Shape>();
    // Drawn before a fill is begun, this paints nothing and does not enter the bounds. Later, a
    // rectangle inside another of the same fill cuts a hole, while one from a new fill covers it.
    frame->drawRect(0, 0, 500, 500);
    frame->beginFill(0xFF0000);
    frame->drawRect(10, 10, 30, 30);
    EXPECT_TRUE(frame->covers({25, 25}));
    frame->drawRect(20, 20, 10, 10);
    EXPECT_FALSE(frame->covers({25, 25}));
    frame->beginFill(0x00FF00);
    frame->drawRect(20, 20, 30, 10);
    EXPECT_TRUE(frame->covers({25, 25}));
    EXPECT_EQ(frame->bounds(), (Rect{10, 10, 40, 30}));
    frame->clear();
    EXPECT_EQ(frame->bounds(), Rect{});
}

}  // namespace
}  // namespace quorin::test
