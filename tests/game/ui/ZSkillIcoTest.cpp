/*
 * Builds pop-up skill icons from a small clip library made in code and checks when they react to
 * touch. A new icon puts itself on the root and into the static list skillUICatch; a touch on a
 * ready one starts its skill and clears the whole list. The list outlives a single icon, so a test
 * that leaves icons untouched empties it with clearSkillUICatch().
 */
#include <gmock/gmock.h>

#include "../fighter/FighterTest.h"
#include "game/ui/ZSkillIco.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Stage.h"

namespace quorin::test {
namespace {

/// Pop-up skill icons on a screen clip of their own.
class ZSkillIcoTest : public FighterTest {
public:
    ZSkillIcoTest() {
        // In "pop" the plate sits 100 below the button, and neither is taller than 80, so a tap on
        // the plate's centre misses the button. "bare" has no button at all.
        lib.picture("face", 80, 80, 0x3366CC)
            .picture("plate", 200, 40, 0x996633)
            .clip("icon", ClipRecord().layer({keyframe("face")}))
            .clip("pop",
                  ClipRecord()
                      .layer({keyframe("plate", 1, {{"mcName", "plate"}, {"x", 540}, {"y", 500}})})
                      .layer({keyframe("icon", 1, {{"mcName", "ico_btn_弹动_mc"}, {"x", 600}, {"y", 400}})})
                      .set("screenW", 1280)
                      .set("screenH", 720))
            .clip("bare", ClipRecord().layer({keyframe("face")}).set("screenW", 1280).set("screenH", 720));
    }

    // Builds a skill record whose picture comes from the named clip. With cd and startTime left at
    // NaN the icon is ready from the start.
    Value record(std::string_view clip, double cd = kNaN, double startTime = kNaN) const {
        const Value ico = Value::record({{"libObj", Value(lib)}, {"mcName", clip}});
        return Value::record({{"id", "slash"}, {"ico", ico}, {"cd", cd}, {"startTime", startTime}});
    }

    ClipLibrary lib{"pops"};
    Ref<BasicPerson> hero = fighter();
};

TEST_F(ZSkillIcoTest, ACoolingIconWaitsForItsSweepAndATouchClearsThemAll) {
    // Of the 2000 ms cooldown 500 have passed, so 1500 remain and the 1600 advanced below end it.
    const auto cooling = make<ZSkillIco>(record("pop", 2000, ZSetTimeout::localNow() - 500), hero);
    const auto other = make<ZSkillIco>(record("pop"), hero);
    EXPECT_EQ(ZSkillIco::skillUICatch.size(), 2u);
    EXPECT_TRUE(cooling->isCooling());
    EXPECT_FALSE(cooling->touchable());
    EXPECT_TRUE(other->touchable());
    EXPECT_EQ(cooling->parent(), Util::root());
    advance(1600);
    EXPECT_FALSE(cooling->isCooling());
    EXPECT_TRUE(cooling->touchable());

    Input::tap(other->getBounds(nullptr).center());
    EXPECT_TRUE(ZSkillIco::skillUICatch.empty());
    // The tap was aimed at the other icon, yet this one leaves the stage as well.
    EXPECT_FALSE(cooling->parent());
}

TEST_F(ZSkillIcoTest, OneTouchAnywhereOnAReadyIconStartsItsSkillOnce) {
    // A story's limit to this skill is lifted as the skill starts: putting it back counts the starts.
    int starts = 0;
    // The label is the prefix followed by the id from record(), so it matches the icon's own
    // skill.
    hero->onlyAllowLabel = "技能:slash";
    hero->addEventListener(ZGameSprite::EVENT_ALLOW_LABEL_PLAY, Function([&] {
                               ++starts;
                               hero->onlyAllowLabel = "技能:slash";
                           }));
    const auto cooling = make<ZSkillIco>(record("pop", 2000, ZSetTimeout::localNow() - 500), hero);
    Input::tap(cooling->getChildByName("plate")->getBounds(nullptr).center());
    EXPECT_EQ(starts, 0) << "a cooling icon hears nothing";
    EXPECT_EQ(cooling->parent(), Util::root());
    // The cooling icon ignored the tap and is still listed; it is removed so that the loop starts
    // with an empty list.
    ZSkillIco::clearSkillUICatch();

    // The button's own part, and a part beside it.
    for (const std::string_view part : {"plate", "ico_btn_弹动_mc"}) {
        starts = 0;
        // The fighter thins out a burst of equal events, so the starts lie apart.
        advance(1000);
        const auto icon = make<ZSkillIco>(record("pop"), hero);
        Input::tap(icon->getChildByName(part)->getBounds(nullptr).center());
        // The button lies inside the icon, so a tap on it concerns both; the skill must still
        // start once, not twice.
        EXPECT_EQ(starts, 1) << part;
        EXPECT_TRUE(ZSkillIco::skillUICatch.empty()) << part;
        EXPECT_FALSE(icon->parent()) << part;
    }
}

TEST_F(ZSkillIcoTest, AnIconWithoutItsButtonStaysListedAndDead) {
    const auto dead = make<ZSkillIco>(record("bare"), hero);
    // The missing button is reported as an error, which the test expects and collects here.
    EXPECT_TRUE(takeError("中没有找到“ico_btn_弹动_mc”"));
    EXPECT_EQ(ZSkillIco::skillUICatch.size(), 1u);
    EXPECT_FALSE(dead->touchable());
    // A touch cannot clear a dead icon, so it stays listed until the list is emptied by this call.
    ZSkillIco::clearSkillUICatch();
    EXPECT_TRUE(ZSkillIco::skillUICatch.empty());
}

}  // namespace
}  // namespace quorin::test
