/*
 * Checks two kinds of scenery on the world's floor layer: areas of drifting clip particles and
 * areas of dust. The field helper builds a particle area from a record with a few keys, and dust
 * places an area of 300 by 200. Particles move and are recycled as frames pass, while the dust
 * shows or hides by where the floor stands, which the static Dust::checkDust works out again after
 * the floor has moved.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/AnimationParticleLogic.h"
#include "game/world/Dust.h"
#include "movie/clip/ZClip.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

class AmbientTest : public WorldTest {
public:
    AmbientTest() {
        library("effect", "other");
        shows = library("展示", "other");
        makeWorld();
    }

    Ref<AnimationParticleLogic> field(std::initializer_list<Field> keys) {
        const Value area =
            Value::record({{"id", "动画粒子_萤火"}, {"x", 100}, {"y", 50}, {"w", 400}, {"h", 300}});
        // The keys are set last, so a test may also replace the id, position or size given above.
        for (const Field& key : keys) area.set(key.key, key.value);
        const auto made = make<AnimationParticleLogic>(area, shows);
        world->floorSp->addChild(made);
        return made;
    }

    Ref<Dust> dust(double x, double y) {
        const auto made = make<Dust>();
        made->setPosition(x, y);
        made->setWidth(300);
        made->setHeight(200);
        world->floorSp->addChild(made);
        return made;
    }

    Value shows;
};

TEST_F(AmbientTest, AParticleAreaReadsItsClipListAndDefaults) {
    // A full-width semicolon parts the entries, and a name after a colon is the library of that
    // clip. An entry without one takes the library passed to the constructor.
    const auto particles = field({{"oi", "wheel；pulse:展示"}});
    ASSERT_EQ(particles->imgLibV().size(), 2u);
    EXPECT_TRUE(particles->imgLibV()[0].lib.same(shows)) << "the layer's own library";
    EXPECT_EQ(particles->imgLibV()[1].mcName, "pulse");
    EXPECT_TRUE(particles->imgLibV()[1].lib.isPresent());
    EXPECT_EQ(particles->name, "动画粒子_萤火");
    EXPECT_EQ(particles->x(), 100);
    EXPECT_EQ(particles->currpnum(), 100);
    EXPECT_DOUBLE_EQ(particles->lowestScale(), 0.3);
    // The scale is the lowest plus a share of the span, so it runs from 0.3 to 0.3 + 0.7 = 1.
    EXPECT_DOUBLE_EQ(particles->scaleSpan(), 0.7);
    for (const auto& particle : particles->catchV()) {
        EXPECT_GE(particle.zm->scaleX(), 0.3);
        EXPECT_LE(particle.zm->scaleX(), 1);
    }

    // Without speeds nothing moves, and nothing is recycled.
    const auto first = particles->catchV().front().zm;
    const Point start = first->position();
    advanceFrames(10);
    EXPECT_EQ(first->position(), start);
}

TEST_F(AmbientTest, ParticlesStreamToTheExitAndAreRecycled) {
    const auto particles = field({{"oi", "wheel"}, {"pnum", 5}, {"yminp", -20}, {"xminp", 1}, {"xmaxp", 3}});
    ASSERT_EQ(particles->currpnum(), 5);
    const auto first = particles->catchV().front().zm;
    EXPECT_NEAR(first->y(), 300 - first->height(), 1e-9) << "enters at the bottom";
    EXPECT_EQ(particles->catchV().front().speedy, -20);
    EXPECT_GE(particles->catchV().front().speedx, 1);
    advanceFrames(40);
    EXPECT_EQ(particles->catchV().front().zm, first) << "recycled, not made again";
    EXPECT_GT(first->y() + first->height(), 0);

    // A smaller number takes effect as particles leave, which needs the frames below; a larger one
    // is filled up at once.
    particles->setPnum(2);
    advanceFrames(40);
    EXPECT_EQ(particles->currpnum(), 2) << "the surplus goes as it leaves";
    particles->setPnum(4);
    EXPECT_EQ(particles->currpnum(), 4);

    const auto down = field({{"oi", "wheel"}, {"pnum", 3}, {"yminp", 5}, {"dp", "u"}});
    advanceFrames(60);
    EXPECT_GT(down->catchV().front().zm->y(), 300) << "moving down, it never leaves by the top";
}

TEST_F(AmbientTest, DustRunsOnlyWhileItsAreaIsOnScreen) {
    const auto specks = dust(200, 200);
    ASSERT_TRUE(specks->isRunning());
    EXPECT_FALSE(specks->isOut());
    EXPECT_GT(specks->maxWH(), 0);
    advance(120);
    EXPECT_EQ(specks->numTriangles(), 2 * Dust::kSpecks);
    savePng(screenshot(), "dust");

    world->floorSp->setX(-2000);
    Dust::checkDust();
    EXPECT_TRUE(specks->isOut());
    EXPECT_FALSE(specks->visible());
    // The area spans x 200 to 500 on the floor, so at -499 its right edge stands at 1, while at
    // -2000 it is far off to the left.
    world->floorSp->setX(-499);
    Dust::checkDust();
    EXPECT_FALSE(specks->isOut()) << "one pixel in view";

    specks->setDisable(true);
    EXPECT_FALSE(specks->visible());
    world->floorSp->setX(-2000);
    // The last check saw the area in view at -499, and none has run since the floor moved, so
    // setDisable(false) has to look at the position itself.
    specks->setDisable(false);
    EXPECT_FALSE(specks->visible()) << "its area is off screen";
    world->floorSp->setX(0);
    Dust::checkDust();
    EXPECT_TRUE(specks->visible());

    specks->dispose();
    EXPECT_TRUE(Dust::dustCatch().empty());
}

}  // namespace
}  // namespace quorin::test
