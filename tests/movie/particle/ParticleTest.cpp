/*
 * Checks three kinds of effect: ZParticle, which moves particles by the rules of a record,
 * ZParticleClip, which shows small clips, and ZEmitterSystem, which runs an emitter configured by
 * XML. For the first two, record() turns a short JSON text into a full record; started() then puts
 * a ZParticle on the stage and starts it, bound to a host clip if one is given. Time is moved by
 * path() or by the clock. Systems whose record sets fld end after their host plays another label,
 * which is why host() has two labels and starts on the first.
 */
#include "../clip/ClipTest.h"
#include "game/world/ZWorld.h"
#include "movie/particle/ZEmitterSystem.h"
#include "movie/particle/ZParticle.h"
#include "movie/particle/ZParticleClip.h"
#include "platform/emitter/Emitter.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Xml.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class Particles : public ClipTest {
public:
    Particles() {
        library.picture("光点", 6, 6).clip("puff", ClipRecord(3).layer({keyframe("a", 3)}));
        provideLibrary("粒子库", "effect", library);
    }

    /// One particle that stands still for a second, but for the keys of the JSON text. A key with a list of
    /// two numbers sets both ends of its range, and so does one with a number.
    static Value record(std::string_view keys = "{}") {
        const Value given =
            json::parse(R"({"num": 1, "x": 0, "y": 0, "x*": 0, "y*": 0, "xn*": 0, "yn*": 0, "f*": 1,
            "g*": 0, "l*": 1000, "s*": 1, "r*": 0, "r*add": 0})");
        // Given keys replace the defaults while the star is still in them, so both ends of a range
        // are replaced together.
        for (const auto& [key, value] : json::parse(keys).entries()) given.set(key, value);

        const Value made = Value::record();
        for (const auto& [key, value] : given.entries()) {
            const size_t star = key.view().find('*');
            if (star == std::string_view::npos) {
                made.set(key, value);
            } else {
                // The star becomes min in one key and max in the other: "r*add" with 90 gives
                // rminadd and rmaxadd, both 90, and "x*" with [0, 5] gives xmin 0 and xmax 5.
                made.set(key.str().replace(star, 1, "min"), value.isList() ? value[0] : value);
                made.set(key.str().replace(star, 1, "max"), value.isList() ? value[1] : value);
            }
        }
        return made;
    }
    Ref<ZParticle> started(std::string_view keys, const Ref<ZClip>& host = nullptr) {
        const auto system = root->addNew<ZParticle>();
        // The listener is added before start(), so that an end during the start would be heard as
        // well.
        system->addEventListener(ZParticle::EVENT_PLAY_FIN, [this] { heard.emplace_back("fin"); });
        system->start(record(keys), host);
        return system;
    }
    /// Where the first particle is after each of that many frames, as "x,y ".
    static std::string path(const Ref<ZParticle>& system, int frames) {
        std::string places;
        for (; frames > 0; --frames) {
            system->advanceTime(1.0 / 60);
            const Point at = system->particles().at(0).position;
            places += toText(at.x) + "," + toText(at.y) + " ";
        }
        return places;
    }
    Ref<ZClip> host() {
        const auto clip =
            clipOf(ClipRecord(4).layer({keyframe("a", 4)}).label("蓄力", 0, 2).label("放", 2, 4));
        root->addChild(clip);
        clip->gotoPlayLabel("蓄力");
        return clip;
    }
    static int quads(const Ref<ZParticle>& system) { return system->numTriangles() / 2; }
};

TEST_F(Particles, EachMotionMovesByItsRules) {
    // In the first row the speed is added, then halved, and its vertical part gains 2: x grows by
    // 8, 4, 2, 1 and y by 0, 2, 3, 3.5. With "收缩" the offset itself is multiplied in each frame:
    // 80 * 0.5 = 40, then 20. With "弹性收缩" the speed towards 0 grows by 4 a frame, -4, -8, -12, and
    // past the centre -4 is left, which is (-12 + 4) * 0.5.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"x*": 8, "f*": 0.5, "g*": 2})", "8,0 12,2 14,5 15,8.5 "},
        {R"({"y*": 6})", "0,6 0,12 0,6 0,0 "},  // Off the floor.
        {R"({"x*": 1, "fps": 30})", "0,0 0,0 1,0 1,0 "},
        {R"({"y*": -2, "*f": 5, "odf": true})", "0,-2 0,-4 0,-6 0,-8 "},
        {R"({"moveType": "收缩", "xn*": 80, "yn*": -16, "x*": 0.5, "y*": 0.25})",
         "40,-4 20,-1 10,-0.25 5,-0.0625 "},
        {R"({"moveType": "弹性收缩", "xn*": 20, "x*": 4, "f*": 0.5})", "16,0 8,0 -4,0 -8,0 "},
        {R"({"moveType": "旋转浮动", "x*": 2, "y*": -1, "*f": 4})", "2,-1 2,-3 0,-6 0,-8 "},
    };
    for (const auto& [keys, expected] : cases) {
        const auto system = started(keys);
        // Only the row that falls by 6 gets past this floor: it reaches 12 and turns back to 6.
        system->floorY = 10;
        EXPECT_EQ(path(system, 4), expected) << keys;
    }

    const auto swaying = started(R"({"y*": 2, "*f": 2})");
    // The sway may begin to either side, so both mirrored paths are accepted.
    EXPECT_THAT(path(swaying, 4), testing::AnyOf("1,2 2,4 1,6 0,8 ", "-1,2 -2,4 -1,6 0,8 "));
}

TEST_F(Particles, ADelayCountsAgainstTheLife) {
    // The life of 1000 ms runs from the start, delay included: at 900 ms the particle has just
    // appeared and has 100 of its 1000 ms left, hence an alpha of 0.1.
    const auto system = started(R"({"*delay": 800, "finDispose": true})");
    advance(780);
    EXPECT_EQ(quads(system), 0);
    advance(120);
    EXPECT_EQ(quads(system), 1);
    EXPECT_NEAR(system->particles()[0].alpha, 0.1, 0.02);
    advance(130);
    EXPECT_THAT(heard, ElementsAre("fin"));
    EXPECT_TRUE(system->isDispose());
}

TEST_F(Particles, HowASystemEnds) {
    const auto looping = started(R"({"loop": true, "finDispose": true})");
    const auto kept = started("{}");
    const auto shrunk = started(R"({"moveType": "收缩", "xn*": 50, "x*": 0.5, "finDispose": true})");
    const auto empty = started(R"({"textures": "missing", "finDispose": true})");
    advance(2500);
    EXPECT_FALSE(looping->isPlayFin());
    EXPECT_TRUE(kept->isPlayFin() && !kept->isDispose());
    EXPECT_TRUE(shrunk->isDispose());
    EXPECT_TRUE(empty->isDispose());

    // Ends the loop within one more life of 1000 ms; the system then stays undisposed in spite of
    // finDispose.
    looping->isNoLoop = true;
    advance(1100);
    EXPECT_TRUE(looping->isPlayFin() && !looping->isDispose());
}

TEST_F(Particles, SpentParticlesWaitForATargetAndFlyToIt) {
    const auto system = started(R"({"endType": 1, "x": 100, "l*": 50})");
    advance(2000);
    EXPECT_EQ(quads(system), 1);

    system->disposeTo = root->addNew<Sprite>();
    system->disposeTo->setPosition(200, 0);
    // The system stands at 100 and the target at 200, so 100 lie between them. Each frame covers a
    // tenth of what is left: 10, then 9.
    EXPECT_EQ(path(system, 2), "10,0 19,0 ");
    advanceFrames(18);
    EXPECT_TRUE(system->isDispose());
}

TEST_F(Particles, ALabelBoundSystemStartsOnceAndLeavesWithTheLabel) {
    const auto clip = host();
    const auto fading = started(R"({"fld": true, "loop": true})", clip);
    // With fld, a second start for the same clip and label is refused; without it, start()
    // succeeds again.
    EXPECT_FALSE(fading->start(record(), clip));
    EXPECT_TRUE(started("{}", clip)->start(record(), clip));
    const auto floating = started(R"({"fld": true, "moveType": "旋转浮动", "g*": 2})", clip);
    const auto burst = started(R"({"fld": true, "moveType": "旋转浮动", "color": "#123456"})", clip);
    floating->floorY = 30;
    burst->bomb();
    EXPECT_EQ(burst->particles()[0].color, 0x123456u);
    EXPECT_LE(burst->particles()[0].speed.y, -10);

    // Playing the same label again does not count as a change; the move to "放" does. From then on
    // the plain system fades out in about 500 ms, while the two floating ones last longer.
    clip->gotoPlayLabel("蓄力");
    EXPECT_FALSE(fading->isLabelModifyDispose());
    clip->gotoPlayLabel("放");
    advance(250);
    EXPECT_NEAR(fading->alpha(), 0.5, 0.05);
    EXPECT_EQ(floating->particles().at(0).position.y, 30);
    advance(300);
    EXPECT_TRUE(fading->isDispose());
    EXPECT_FALSE(burst->isDispose());
    advance(1500);
    EXPECT_TRUE(floating->isDispose());
    EXPECT_TRUE(burst->isDispose());
}

TEST_F(Particles, AHeldRecordWaitsForARestartAndATrailAddsAtTheHost) {
    const auto system = started(R"({"dns": true, "num": 3})");
    EXPECT_TRUE(system->particles().empty());
    EXPECT_TRUE(system->restart());

    const auto clip = host();
    clip->setPosition(100, 50);
    system->addStart(record(R"({"x": 5, "xn*": 2, "isLight": true, "lightScale": 3})"), clip);
    // The restart made particles 0 to 2, so the added one is number 3. Its x is the host's 100
    // plus 5 plus 2.
    EXPECT_EQ(system->particles().at(3).position, (Point{107, 50}));
    advanceFrames();
    // The three restarted particles and the added one are each drawn once, and three times more
    // for the light: 4 * (1 + 3) quads.
    EXPECT_EQ(quads(system), 4 * 4);
}

TEST_F(Particles, TintsAreReadOnceButForTheEnemysBlood) {
    const Value mixed = record(R"({"color": "#ff0000; 00ff00;nonsense;敌人血"})");
    // The ready-made colArr of [1] must be replaced by a fresh reading of the colour, not reused.
    const Value blood = record(R"({"color": "敌人血", "colArr": [1]})");
    for (const Value& o : {mixed, blood}) make<ZParticle>()->start(o, host());
    EXPECT_THAT(fromValue<std::vector<int>>(mixed["colArr"]), ElementsAre(0xFF0000, 0x00FF00, 0xFFFFFF));
    EXPECT_THAT(fromValue<std::vector<int>>(blood["colArr"]), ElementsAre(0xFFFFFF));
}

TEST_F(Particles, ALitSystemLeavesItsParentForTheWorldsLights) {
    constexpr std::string_view kLit = R"({"isLight": true, "lightScale": 1})";
    // This has to come before the world exists, since a lit system started afterwards leaves its
    // parent.
    EXPECT_TRUE(started(kLit)->parent());
    ZWorld::instance = make<ZWorld>();
    const auto system = started(kLit);
    EXPECT_FALSE(system->parent());
    root->addChild(system);
    advanceFrames();
    EXPECT_EQ(quads(system), 2);
}

TEST_F(Particles, AParticleClipKeepsItsNumberUntilTheLabelEnds) {
    const auto clip = host();
    const auto effect = root->addNew<ZParticleClip>();
    const Value o =
        record(R"({"num": 5, "mcArr": ["puff"], "r*add": 90, "*sx": 2, "*sy": 3, "*ts": 1, "*al": 0.5,
                               "fld": true})");
    effect->start(o, clip);
    // A second start with the same record under the same label must not double the clips. The
    // count of 5 below still holds after the first clip has been disposed, so spent clips are
    // replaced.
    effect->start(o, clip);
    settle();
    const auto first = effect->getChildAt(0);
    EXPECT_DOUBLE_EQ(first->rotation(), kPi / 2);
    EXPECT_EQ(first->scaleY(), 3);
    advance(500);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(effect->numChildren(), 5);

    clip->gotoPlayLabel("放");
    advance(550);
    EXPECT_TRUE(effect->isDispose());
}

class Emitters : public Particles {
public:
    Emitters() {
        const auto xml = Xml::parse(R"(<emitter rate="200" blend="add"><direction spread="15"/>
            <speed min="120" max="200"/><look size="20" color="#ff8020"/><look at="1" size="4" alpha="0"/></emitter>)");
        library.set("pObj", Value::record({{"火", Value::record({{"xml", xml}, {"imgName", "光点"}})}}));
    }
};

TEST_F(Emitters, TheNameChoosesLibraryAndConfiguration) {
    EXPECT_TRUE(root->addNew<ZEmitterSystem>(library, "绑定粒子_火")->emitter());
    // This name carries the library's own name, so an empty record is enough, and the trailing
    // number does not keep "火" from being found.
    EXPECT_TRUE(root->addNew<ZEmitterSystem>(Value::record(), "粒子_粒子库_火_2")->emitter());
    const auto unknown = root->addNew<ZEmitterSystem>(library, "粒子_水");
    EXPECT_TRUE(unknown->libObj().isNull());
    EXPECT_FALSE(unknown->emitter());
}

TEST_F(Emitters, PlacementMovesTheSourceAndNotTheHolder) {
    const auto holder = make<ZEmitterSystem>(library, "火");
    holder->setPosition(100, 50);
    holder->setRotation(1);
    root->addChild(holder);
    holder->setScale(2);
    const auto emitter = holder->emitter();
    // The holder is scaled by 2, so its place of (100, 50) becomes (50, 25) for the source. The
    // holder's own matrix keeps nothing but the scale.
    EXPECT_EQ((Point{emitter->emitterX, emitter->emitterY}), (Point{50, 25}));
    EXPECT_EQ(emitter->emitAngle, 1);
    EXPECT_EQ(holder->transformationMatrix(), Matrix::scaling(2, 2));

    // It keeps up with a holder that moves in every frame, and with a scale that changes on the way.
    for (int frame = 1; frame <= 20; ++frame) {
        holder->setX(100 + frame * 10);
        advanceFrames();
    }
    // The holder ends at 300, which is 150 at scale 2, and the source trails behind while the
    // holder moves. Once it rests, at scale 1, the source arrives at 300.
    EXPECT_GT(emitter->emitterX, 100);
    EXPECT_LT(emitter->emitterX, 150);
    holder->setScale(1);
    advance(200);
    EXPECT_EQ(emitter->emitterX, 300);
}

TEST_F(Emitters, TheEmitterOutlastsAStopByThreeSecondsButNotTheStage) {
    const auto holder = root->addNew<ZEmitterSystem>(library, "火");
    const auto first = holder->emitter();
    holder->stop();
    advance(1000);
    // Starting again within the three seconds calls off the removal, so 4 s later the same emitter
    // is still at work.
    holder->start();
    advance(4000);
    EXPECT_EQ(holder->emitter(), first);
    EXPECT_GT(first->particleCount(), 0);

    holder->stop();
    advance(3100);
    EXPECT_FALSE(holder->emitter());
    holder->start();
    EXPECT_TRUE(holder->emitter()->isEmitting());

    holder->stop();
    holder->removeFromParent();
    EXPECT_FALSE(holder->emitter());
    root->addChild(holder);
    // The stop outlasts the absence from the stage: there is an emitter again, but it does not
    // emit.
    EXPECT_FALSE(holder->emitter()->isEmitting());
}

TEST_F(Emitters, AllKindsShowOnTheScreen) {
    // Added first so that it lies beneath the effects; a pixel of any other colour counts as part
    // of one.
    root->addNew<Quad>(1024, 768, 0x101820);
    started(
        R"({"num": 200, "x": 170, "y": 300, "x*": [0, 5], "xrand": true, "y*": [-14, -6], "g*": 0.5, "s*": [1, 2],
        "r*add": [0, 9], "color": "ff3020;ffb020", "l*": 2000})");
    started(R"({"num": 200, "x": 512, "y": 200, "moveType": "收缩", "xn*": [-150, 150], "yn*": [-150, 150],
        "x*": 0.97, "y*": 0.97, "color": "40a0ff", "blend": "add", "endAl": 1})");
    started(
        R"({"num": 200, "x": 850, "y": 200, "moveType": "弹性收缩", "xn*": [-150, 150], "yn*": [-150, 150],
        "x*": [0.2, 1], "y*": [0.2, 1], "f*": 0.95, "color": "60ff60", "loop": true})");
    started(R"({"num": 80, "x": 170, "y": 650, "moveType": "旋转浮动", "xn*": [-100, 100], "yn*": [-140, -60],
        "x*": [0.2, 1], "y*": [0.1, 0.3], "*f": [80, 120], "r*add": [0, 0.2], "color": "e080ff"})");
    const auto flame = make<ZEmitterSystem>(library, "火");
    flame->setPosition(512, 680);
    flame->setRotation(-kPi / 2);
    root->addChild(flame);
    const auto puffs = root->addNew<ZParticleClip>();
    puffs->setPosition(850, 560);
    puffs->start(
        record(R"({"num": 12, "mcArr": ["puff"], "r*add": [0, 360], "*sx": [4, 12], "*sy": 0.5, "*ts": 1,
        "*al": [0.5, 1]})"));
    advance(500);

    const auto picture = screenshot();
    savePng(picture, "particles");
    const auto shows = [&](int left, int top) {
        for (int y = top; y < top + 384; ++y)
            for (int x = left; x < left + 340; ++x)
                if (picture->pixel(x, y) != 0xFF101820) return true;
        return false;
    };
    // Two rows of three cells, 340 by 384 each, take up the 1024 by 768 picture but for four
    // columns at the right. Each effect is placed in a cell of its own.
    for (const int top : {0, 384})
        for (const int left : {0, 340, 680}) EXPECT_TRUE(shows(left, top)) << left << ", " << top;
}

}  // namespace
}  // namespace quorin::test
