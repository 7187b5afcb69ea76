/*
 * Checks monsters that a table places at fixed spots in a stage: hidden ones woken by a key,
 * sleeping ones woken by distance, and caged ones that change sides. The constructor writes the
 * table before any entry, because the stage places its rows while it is being built. Afterwards
 * each row is found in initShowMoster, where its sprite hangs under d, and the tests act on that
 * sprite or on its cage.
 */
#include "StageTest.h"
#include "game/Longzi.h"
#include "game/actor/ZGameSprite.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The forest with two placed monsters: an imp in ambush until a script calls, and a caged imp that joins
/// the hero when the cage is broken. The forest's waves are left out.
class PlacedMonstersTest : public StageTest {
public:
    // The third row has neither id nor key, only a radius, which makes it the case for generated
    // ids and for waking by distance.
    PlacedMonstersTest() {
        writeTable("guaiwuNPCbiao", json::parse(R"({
            "怪物表": {"m_imp": [{"id": "m_imp", "name": "小鬼", "model": "xiaogui", "hp": 80, "group": "2"}],
                       "m_cage": [{"id": "m_cage", "name": "笼子", "model": "笼子", "hp": 10, "group": "2"}]},
            "怪物组": {},
            "坐标怪物": {"灰谷林": [
                {"id": "ambush", "monsterId": "m_imp", "x": 900, "activeCon": "伏兵"},
                {"id": "prisoner", "monsterId": "m_imp", "x": 1400, "longziId": "m_cage", "isFollow": 1},
                {"monsterId": "m_imp", "x": 1800, "around": 300}]}})"));
    }
    // Returns an undefined value for a row that was not placed, so isRecord also answers whether
    // the stage left it out.
    static Value record(std::string_view id) {
        for (const Value& placed : stage()->initShowMoster.items()) {
            if (placed["id"] == id) return placed;
        }
        return {};
    }
};

TEST_F(PlacedMonstersTest, AnAmbushWaitsHiddenUntilItsKeyIsCalledAndDropsToItsLane) {
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    const auto imp = record("ambush")["d"].as<ZGameSprite>();
    ASSERT_TRUE(imp);
    EXPECT_FALSE(imp->visible());
    EXPECT_FALSE(imp->isActive);
    // A key that no row carries must leave the ambush hidden.
    stage()->activeConListener("无此键");
    EXPECT_FALSE(imp->visible());

    ASSERT_TRUE(Util::pluginObj["activeConListener"].isFunction());
    // The call goes through the plugin table, which shows that the listener is registered there
    // and reaches the same rows.
    Util::pluginObj["activeConListener"]("伏兵");
    EXPECT_TRUE(imp->visible());
    EXPECT_EQ(imp->y(), imp->line() == 1 ? ZWorld::instance->line1 : ZWorld::instance->line2);
}

TEST_F(PlacedMonstersTest, ARowWithoutIdIsNamedByItsPlaceAndWakesWhenTheHeroComesNear) {
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    // The generated id joins the row's index, counted from zero, with the stage name: the third
    // row of the forest becomes a_2_灰谷林.
    const Value row = record("a_2_灰谷林");
    ASSERT_TRUE(row.isRecord());
    const auto imp = row["d"].as<ZGameSprite>();
    EXPECT_NEAR(imp->autoActiveLen, 300 * Util::powerScale, 0.001);
    const auto hero = stage()->user;
    // The radius is 300 table units, so at 400 the imp must sleep on and at 200 it must wake; both
    // are scaled like the radius itself.
    hero->setX(imp->x() - 400 * Util::powerScale);
    hero->dispatchEventWith(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER);
    EXPECT_FALSE(imp->isActive);
    // Moves are told at most so often.
    advance(100);
    hero->setX(imp->x() - 200 * Util::powerScale);
    hero->dispatchEventWith(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER);
    EXPECT_TRUE(imp->isActive);
}

TEST_F(PlacedMonstersTest, ABrokenCageGivesItsPrisonerToTheHeroAndTheRowIsNotPlacedAgain) {
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    const auto imp = record("prisoner")["d"].as<ZGameSprite>();
    ASSERT_TRUE(imp);
    Ref<Longzi> cage;
    // The row's d holds the prisoner, so the cage has to be found by its type among the world's
    // fighters.
    for (const auto& person : ZWorld::instance->persons) {
        if (const auto found = person.as<Longzi>()) cage = found;
    }
    ASSERT_TRUE(cage);
    EXPECT_EQ(cage->getPerson(), imp);
    EXPECT_TRUE(std::ranges::any_of(ZWorld::instance->persons, [&](const auto& p) { return p == imp; }))
        << "a placed monster stands among the world's fighters";

    // Breaking the cage does two things: the prisoner joins the follower list, and the row's id is
    // noted in diePMoster.
    cage->modifyHP(-cage->hp - 1);
    advance(100);
    EXPECT_EQ(switcher->currGameStageInfo["farr"].size(), 1);
    EXPECT_EQ(switcher->currGameStageInfo["diePMoster"]["prisoner"], true);

    // The second visit reads that note and skips the freed prisoner, while the ambush, which was
    // never touched, is placed again.
    ASSERT_TRUE(enter({}, std::string("灰谷林")));
    EXPECT_FALSE(record("prisoner").isRecord()) << "killed on an earlier visit";
    EXPECT_TRUE(record("ambush").isRecord());
}

}  // namespace
}  // namespace quorin::test
