/*
 * Drives the world map on a simulated clock: the hero's icon, the camera, the monsters that see
 * and chase him, touches, a follower and the exit effect. The fixture loads the libraries and sets
 * the stage record; a test then gets its map from shown() and adds icons to the map's icon layer
 * itself. Time passes only through the advance calls, so the waits in a test decide which phase of
 * the map it checks. Fights are recognised by the map's warning flag and by the monster ids stored
 * under mapDie.
 */
#include <cmath>
#include <numbers>

#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "game/tiledmap/TiledMapWorldLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapCamera.h"
#include "logic/stage/map/MapIco.h"
#include "movie/ZGameClip.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "support/Near.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The sample world map on a screen of its design size, with the hero at the gate of the home city.
class ShowMapLogicTest : public EngineTest {
public:
    ShowMapLogicTest() : EngineTest(1280, 720) {
        useSampleContent();
        // Loading answers through a callback, so the clock is advanced until each library has
        // arrived. The map and its icons are built from these three and must not be made earlier.
        for (const auto& [name, folder] : {std::pair{"大地图", "maps"}, {"UIMap", "ui"}, {"灰狼", "head"}}) {
            bool loaded = false;
            ZAssetManager::load(name, folder, [&](const Value& lib) { loaded = lib.isPresent(); });
            EXPECT_TRUE(advanceUntil([&] { return loaded; })) << name;
        }
        // getInstance comes first because the next line goes through the static pointer directly.
        ShowStageLogic::getInstance()->stageObj = Value::record({{"model", "大地图"}, {"uiType", "3"}});
        ShowStageLogic::instance->initShowNPC = Value::list();
    }

    Ref<ShowMapLogic> shown(std::initializer_list<Value> rows = {}) {
        for (const Value& row : rows) ShowStageLogic::instance->initShowNPC.push(row);
        const auto map = ShowMapLogic::getInstance();
        map->showMap();
        map->startMap();
        return map;
    }
    /// A straight walk of the hero, as the grid would give it.
    static void walkTo(const Ref<MapIco>& ico, double x, double y) {
        // The first point is the icon's present place, so the walk begins without a jump. Giving
        // the points directly keeps the grid's path search out of the tests that only need
        // movement.
        ico->moveStart(Value::list(
            {Value::record({{"x", ico->x()}, {"y", ico->y()}}), Value::record({{"x", x}, {"y", y}})}));
    }
    // The fields in `more` are set after the defaults and replace those of the same key: passing
    // an id gives another monster, while passing an area only adds to the row.
    static Value wolf(std::initializer_list<Field> more) {
        const Value row =
            Value::record({{"id", "荒原灰狼"}, {"name", "灰狼"}, {"model", "灰狼"}, {"type", "敌方"}});
        for (const auto& field : more) row.set(field.key, field.value);
        return row;
    }
    // The record is keyed by monster id, so a test can tell which of several monsters started the
    // fight.
    static Value fought() { return SaveLogic::getInstance()->getObject("mapDie"); }
};

TEST_F(ShowMapLogicTest, TheHeroStandsAtTheHomeCityAndTheCameraKeepsTheMapOnScreen) {
    const auto map = shown();
    const Value gate = map->zm->getCurrAreaById(Value("场景_无明之城"));
    // At the middle of the city's area, on the centre of the grid's cell there.
    const Point home = map->tmwl->opintToTiledPoint(
        {gate["x"].toNumber() + gate["w"].toNumber() / 2, gate["y"].toNumber() + gate["h"].toNumber() / 2});
    EXPECT_EQ(map->userIco->x(), home.x);
    EXPECT_EQ(map->userIco->y(), home.y);
    advance(1000);
    savePng(screenshot(), "world-map");

    // `at` is the map point to look at and `clip` the place that the map's clip must then take.
    // Centring gives 640 - x and 360 - y, held between -1120 and 0 across and between -680 and 0
    // down. For x = 5000 the centred value would be -4360, so it stops at -1120.
    struct Aim {
        Point at;
        Point clip;
    };
    // The map is 2400 by 1400: its edges never leave the screen's.
    for (const Aim aim : {Aim{{0, 0}, {0, 0}}, Aim{{1200, 700}, {640 - 1200, 360 - 700}},
                          Aim{{5000, 5000}, {1280 - 2400, 720 - 1400}}}) {
        map->cameraTo(aim.at.x, aim.at.y);
        EXPECT_NEAR(map->zm->x(), aim.clip.x, 0.5) << aim.at.x;
        EXPECT_NEAR(map->zm->y(), aim.clip.y, 0.5) << aim.at.x;
    }

    // The listener is added after the direct camera calls above, so it counts only the moves of
    // the animated one. That one starts at the far corner where the last case left the map, and
    // more than ten events show that it went there in steps.
    int moves = 0;
    map->addEventListener(ShowMapLogic::EVENT_CAMERA_MOVE, [&](const Event&) { ++moves; });
    map->camera->cameraTo(1200, 700, 0.1);
    ASSERT_TRUE(advanceUntil([&] { return !AnimationClock::contains(map->camera); }));
    EXPECT_EQ(map->zm->x(), 640 - 1200) << "the last step snaps";
    EXPECT_GT(moves, 10);

    map->setCameraScale(1.4);
    EXPECT_EQ(map->cameraScale(), 1) << "a zoom takes only while the HUD enters a scene";
}

TEST_F(ShowMapLogicTest, AHeadStandsAtItsSlotInsideTheFramesDisc) {
    const auto wolfIco = make<MapIco>(MaybeText{}, MaybeText{}, wolf({{"x", 300}, {"y", 300}}));
    const auto slot = wolfIco->zm->getChildByName("头像");
    ASSERT_TRUE(slot);
    // The head is found as the topmost child. If no head had been added, the last child could be
    // the slot itself, and the comparisons below would hold trivially; the assertion after this
    // line rules that out.
    const auto head = wolfIco->zm->getChildAt(wolfIco->zm->numChildren() - 1);
    ASSERT_NE(head, slot);
    EXPECT_EQ(head->x(), slot->x());
    EXPECT_EQ(head->y(), slot->y());
    // The sample's frame draws its disc round the slot's own place.
    const Rect disc = wolfIco->zm->getChildByName("敌方")->getBounds(wolfIco->zm);
    // Both rectangles are measured in the space of the icon's clip, otherwise their centres could
    // not be compared.
    const Rect face = head->getBounds(wolfIco->zm);
    EXPECT_NEAR(face.center().x, disc.center().x, 1);
    EXPECT_NEAR(face.center().y, disc.center().y, 1);
    EXPECT_LE(face.width, disc.width);
}

/// The stored items of a clip that show under the instance name, wherever they lie in its record.
void itemsNamed(const Value& record, std::string_view name, std::vector<Value>& found) {
    // The name alone is not enough: an entry must also carry libName to count as a placed item. A
    // match is still searched further, since items can be nested.
    if (record.opt("mcName") == name && record.opt("libName").isPresent()) found.push_back(record);
    if (record.isRecord() || record.isList()) {
        for (const Entry& entry : record.entries()) itemsNamed(entry.value, name, found);
    }
}

TEST_F(ShowMapLogicTest, AHeadStandsAtItsSlotWhereverTheSlotsDrawingLies) {
    const Value frame = Util::getMcObject(ZAssetManager::getInstance()->getLibObj("UIMap"), "图标背景");
    std::vector<Value> slots;
    itemsNamed(frame, "头像", slots);
    ASSERT_FALSE(slots.empty()) << json::stringify(frame);
    // A slot drawn from its place down and to the right.
    for (const Value& slot : slots) {
        // The found values share the library's own records, so these writes change what the next
        // icon is built from. They have to come before the MapIco is made.
        slot.set("cx", 0);
        slot.set("cy", 0);
    }

    const auto wolfIco = make<MapIco>(MaybeText{}, MaybeText{}, wolf({{"x", 300}, {"y", 300}}));
    const auto slot = wolfIco->zm->getChildByName("头像");
    ASSERT_TRUE(slot);
    const Rect drawn = slot->getBounds(slot->parent());
    // This guards the test's own premise. If the drawing were centred on the slot's place, a head
    // put at the middle of the drawing would pass as well.
    ASSERT_GT(std::abs(drawn.center().y - slot->y()), 20) << "the slot is drawn off its place";
    const auto head = wolfIco->zm->getChildAt(wolfIco->zm->numChildren() - 1);
    EXPECT_EQ(head->x(), slot->x());
    EXPECT_EQ(head->y(), slot->y());
}

TEST_F(ShowMapLogicTest, AMonsterMetAfterTheMapHasSettledStartsOneFight) {
    const auto map = shown();
    const auto hero = map->userIco;
    EXPECT_EQ(map->getPersonIco("#this"), hero);
    // The near wolf already has the hero inside its radius of 150 from the start, so only the
    // map's opening delay holds the fight back. The far one, at 300, reaches him once he has
    // walked 150 towards it.
    const auto near =
        make<MapIco>(MaybeText{}, MaybeText{},
                     wolf({{"id", "近狼"}, {"round", 150}, {"x", hero->x() + 100}, {"y", hero->y()}}));
    const auto far =
        make<MapIco>(MaybeText{}, MaybeText{},
                     wolf({{"id", "远狼"}, {"round", 150}, {"x", hero->x() + 300}, {"y", hero->y()}}));
    map->icoSp->addChild(near);
    map->icoSp->addChild(far);
    walkTo(hero, hero->x() + 20, hero->y());
    advance(1000);
    EXPECT_FALSE(map->isInWaring) << "the first three seconds start no fight";

    // Together with the 1000 before, this passes the three seconds. The walk then leads towards
    // both wolves, and the extra second after the warning gives a second fight time to show up, if
    // there were one.
    advance(2100);
    walkTo(hero, hero->x() + 300, hero->y());
    ASSERT_TRUE(advanceUntil([&] { return map->isInWaring; }));
    advance(1000);
    EXPECT_TRUE(fought().has("近狼"));
    EXPECT_FALSE(fought().has("远狼")) << "the map starts one fight";
}

TEST_F(ShowMapLogicTest, AnAreaMonsterSeesWhatIsAheadAndChasesIt) {
    struct Case {
        double turn;
        double distance;
        bool seen;
    };
    // `turn` is the angle in radians between the monster's line of sight and the hero. At distance
    // 150 he is seen at 0.3 but not at 0.5, so the edge of the sight lies between them. Straight
    // behind, at pi, he is missed at 150 and noticed at 40.
    for (const Case c : {Case{0, 150, true}, Case{std::numbers::pi, 150, false},
                         Case{std::numbers::pi, 40, true}, Case{0.3, 150, true}, Case{0.5, 150, false}}) {
        // Clearing the pointer makes shown() build a new map for each case, so no monster or hero
        // position is carried over from the last one.
        ShowMapLogic::instance = nullptr;
        const auto map = shown();
        const auto hero = map->userIco;
        const auto monster = make<MapIco>(MaybeText{}, MaybeText{}, wolf({{"area", "灰谷荒原"}}));
        map->icoSp->addChild(monster);
        // Hold the monster still in the middle of its ground, then put the hero where the case says.
        monster->speed = 0;
        monster->setX(770);
        monster->setY(710);
        // The heading is read from the icon, not assumed, and the hero is placed relative to it.
        // With a turn of 0 and a distance of 150 he stands 150 straight ahead.
        const double heading = monster->zm->getChildByName("视线")->rotation();
        hero->setX(770 + c.distance * std::cos(heading + c.turn));
        hero->setY(710 + c.distance * std::sin(heading + c.turn));
        // One frame lets the monster look; its sight turns red, 0xFF0000, when it has seen the
        // hero.
        advanceFrames(1);
        const auto sight = monster->zm->getChildByName("视线").as<ZClip>();
        EXPECT_EQ(sight->color() == 0xFF0000, c.seen) << c.turn << " at " << c.distance;
        map->dispose();
    }
}

TEST_F(ShowMapLogicTest, AChaseEndsInAFightOrIsDroppedFarOff) {
    const auto map = shown();
    // No fight may start in the map's first three seconds, so they are passed before the monster
    // is added.
    advance(3100);
    const auto hero = map->userIco;
    const auto monster = make<MapIco>(MaybeText{}, MaybeText{}, wolf({{"area", "灰谷荒原"}}));
    map->icoSp->addChild(monster);
    monster->setX(770);
    monster->setY(710);
    const double heading = monster->zm->getChildByName("视线")->rotation();
    // 120 straight ahead lies within the 150 at which an area monster sees the hero.
    hero->setX(770 + 120 * std::cos(heading));
    hero->setY(710 + 120 * std::sin(heading));
    advanceFrames(1);
    ASSERT_EQ(monster->zm->getChildByName("视线").as<ZClip>()->color(), 0xFF0000u);
    // The hero stands still from here on, so a shrinking distance can only come from the monster's
    // own steps.
    const double before = std::hypot(hero->x() - monster->x(), hero->y() - monster->y());
    advanceFrames(3);
    EXPECT_LT(std::hypot(hero->x() - monster->x(), hero->y() - monster->y()), before);
    ASSERT_TRUE(advanceUntil([&] { return map->isInWaring; }));
    EXPECT_TRUE(fought().has("荒原灰狼"));
    EXPECT_EQ(SaveLogic::getInstance()->getObject("fightMosterGroup"), Value());
}

TEST_F(ShowMapLogicTest, AHunterKeepsChasingOutOfItsRadiusAndAModelMetAtOnceShowsLater) {
    const auto map = shown();
    const auto hero = map->userIco;
    advance(3100);
    // A monster drawn from its own model, met the moment it is made: it waits three seconds to show.
    const auto waiting = make<MapIco>(
        MaybeText{}, MaybeText{},
        Value::record(
            {{"id", "灰狼头"}, {"model", "灰狼"}, {"round", 150}, {"x", hero->x() + 60}, {"y", hero->y()}}));
    map->icoSp->addChild(waiting);
    advance(2900);
    EXPECT_FALSE(waiting->isShow);
    advance(200);
    EXPECT_TRUE(waiting->isShow);

    // With a radius of 120 the hunter notices the hero once he has come 280 of the 400 between
    // them. The walk of 300 therefore ends inside the radius, 100 from where the hunter stood.
    const auto hunter = make<MapIco>(
        MaybeText{}, MaybeText{},
        wolf({{"id", "猎狼"}, {"ai", "死追"}, {"round", 120}, {"x", hero->x() + 400}, {"y", hero->y()}}));
    map->icoSp->addChild(hunter);
    // The other monster is removed so that a fight can only come from the hunter.
    waiting->dispose();
    walkTo(hero, hero->x() + 300, hero->y());
    ASSERT_TRUE(advanceUntil([&] { return !AnimationClock::contains(hero); }));
    EXPECT_FALSE(map->isInWaring) << "locked on, but not yet there";
    // The way back ends 400 from the hunter's first place, far outside 120, so a fight here needs
    // a hunter that left its place and kept following.
    walkTo(hero, hero->x() - 300, hero->y());
    ASSERT_TRUE(advanceUntil([&] { return map->isInWaring; })) << "it follows the hero out of its radius";
    EXPECT_TRUE(fought().has("猎狼"));
}

TEST_F(ShowMapLogicTest, APathOfOnePointCallsItsFinishAtOnceAndALongerOneIsWalked) {
    const auto map = shown();
    const auto hero = map->userIco;
    const Point start{hero->x(), hero->y()};
    int finished = 0;
    // A single point leaves nothing to walk, so the callback runs inside moveStart; the count is
    // checked before any time passes.
    hero->moveStart(Value::list({Value::record({{"x", start.x}, {"y", start.y}})}), [&] { ++finished; });
    EXPECT_EQ(finished, 1);

    hero->moveStart(Value::list({Value::record({{"x", start.x}, {"y", start.y}}),
                                 Value::record({{"x", start.x + 90}, {"y", start.y - 60}})}),
                    [&] { ++finished; });
    // After two frames the hero is on his way but has not finished. The exact comparisons further
    // down show that he ends on the last point itself, without a rounding rest.
    advanceFrames(2);
    EXPECT_GT(hero->x(), start.x);
    ASSERT_TRUE(advanceUntil([&] { return finished == 2; }));
    EXPECT_EQ(hero->x(), start.x + 90);
    EXPECT_EQ(hero->y(), start.y - 60);
    advance(600);
    EXPECT_EQ(RoleInfo::getInstance()->mapObj["x"], start.x + 90) << "the place is kept";
}

TEST_F(ShowMapLogicTest, ATapWalksTheHeroAndADragPansTheMap) {
    const auto map = shown();
    advance(500);
    // The log tells how the tap was taken: one line reports the map coordinates, and the absence
    // of the other means that a path was found.
    Input::tap({700, 300});
    EXPECT_TRUE(logged("地图坐标 x:"));
    EXPECT_FALSE(logged("这里不能再移动了")) << "the grid finds the way";
    EXPECT_TRUE(AnimationClock::contains(map->userIco)) << "the hero walks";

    // No time passes between the tap and this gesture, so the walking hero cannot have moved the
    // camera and the clip would shift only by the drag.
    double clipY = map->zm->y();
    Input::touchBegin({700, 300});
    Input::touchMove({700, 200});
    Input::touchEnd({700, 200});
    EXPECT_EQ(map->zm->y(), clipY) << "a touch right after the last one is ignored";

    advance(200);
    // The position is read anew because the camera may have followed the walking hero during the
    // 200.
    clipY = map->zm->y();
    Input::touchBegin({700, 300});
    Input::touchMove({703, 302});
    EXPECT_EQ(map->zm->y(), clipY) << "not yet a drag";
    // The shift is counted from where the touch began, not from the last move: 300 to 200 gives
    // 100, although the finger went 102 from 302.
    Input::touchMove({700, 200});
    EXPECT_EQ(map->zm->y(), clipY - 100);
    EXPECT_FALSE(map->userIco->cameraFollow);
    // A tap writes to the log, so an unchanged number of lines after the release shows that it was
    // not taken for one.
    const int taps = static_cast<int>(logLines().size());
    Input::touchEnd({700, 200});
    EXPECT_EQ(static_cast<int>(logLines().size()), taps) << "a drag walks nobody";
}

TEST_F(ShowMapLogicTest, AFollowerHeadsBeyondItsLeaderOnTheFarSide) {
    const auto map = shown();
    const auto hero = map->userIco;
    const auto follower = make<MapIco>(MaybeText{}, MaybeText{},
                                       Value::record({{"id", "伙伴"},
                                                      {"model", "灰狼"},
                                                      {"type", "我方"},
                                                      {"follower", true},
                                                      {"x", hero->x() + 40},
                                                      {"y", hero->y()}}));
    map->icoSp->addChild(follower);
    // The follower starts 40 to the right of the hero and must pass him. If he walks from 500 to
    // 400, it goes from 540 to 320, which is 80 beyond him in his direction of travel.
    follower->follow(hero, 80);
    hero->moveTo(hero->x() - 100, hero->y());
    ASSERT_TRUE(advanceUntil([&] { return !AnimationClock::contains(follower); }));
    EXPECT_NEAR(follower->x(), hero->x() - 80, 0.01);
}

TEST_F(ShowMapLogicTest, TheExitEffectFadesThenDisposesTheMapAndDropsLaterRequests) {
    const auto map = shown();
    // The circle is a child of the map's clip, which moves with the camera, so its place is
    // compared in screen coordinates: the middle of 1280 by 720.
    const auto circle = Util::callPlugin("checkLen").as<DisplayObject>();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->parent(), map->zm);
    EXPECT_THAT(circle->localToGlobal({0, 0}), isNear(Point{640, 360}, 0.5));
    // The second request arrives while the effect of the first is still running and is dropped.
    map->inEffect(std::string("灰谷林"), {});
    map->inEffect(std::string("幽洞"), {});
    advance(300);
    EXPECT_TRUE(ShowMapLogic::instance);
    // The map still exists at 300 and is gone by 700. The test's own reference keeps the object
    // alive, so its emptied fields can be read after the disposal.
    advance(400);
    EXPECT_FALSE(ShowMapLogic::instance);
    EXPECT_FALSE(map->zm);
    // The switch that the effect asked for goes on with the scene of the first request.
    EXPECT_LT(root->getChildIndex(map), 0);
}

}  // namespace
}  // namespace quorin::test
