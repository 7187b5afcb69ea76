/*
 * Drives a hero by the keyboard, bare touches, the stick and the button pad, and compares the key
 * events that reach him. ZContral turns input into named keys and keeps in keyTypeObj which of
 * them are down; the fixture writes the events down in order, with a plus for a press and a minus
 * for a release. The order matters as much as the names, because the control drops repeats and
 * forgets one side when the other is pressed. Other tests cover the stored settings that choose
 * the pad, and when the pad shows.
 */
#include <gmock/gmock.h>

#include "../fighter/FighterTest.h"
#include "game/ai/ZAI.h"
#include "game/input/ZContral.h"
#include "game/ui/ZContralView.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/storage/LocalStore.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// The player's hero in a world, with a record of the keys that reach its handlers.
class ContralTest : public FighterTest {
public:
    // The hero is a member with an initialiser, so he exists before this body runs and can take
    // the listener.
    ContralTest() {
        // The sample hero's combo names a label that its clip lacks.
        allowErrors("不存在的标签:重拳");
        hero->addEventListener(BasicPerson::EVENT_KEY_LISTENER, [this](const Event& event) {
            keys.push_back(event.data["type"].str() + (event.data["isDown"].truthy() ? "+" : "-"));
        });
    }

    // Hands back a pad's library once the loader has called back; lib stays undefined until then,
    // which is what the wait looks at.
    static Value padLibrary(std::string_view name = "RoundControl") {
        Value lib;
        ZAssetManager::load(name, "other", [&](const Value& loaded) { lib = loaded; });
        EXPECT_TRUE(advanceUntil([&] { return !lib.isUndefined(); }));
        return lib;
    }

    /// A clip lets through only two events of a kind within 10 ms, so each step waits a little.
    static void key(int code, bool isDown) {
        if (isDown) {
            Input::keyDown(code);
        } else {
            Input::keyUp(code);
        }
        advance(20);
    }

    /// The stick's radius on the stage.
    double stickRadius() const {
        // The pad counts its radius in its own units. Mapping a point on the rim to the stage and
        // taking off the centre's x gives the length that touches need, with the pad's scale in
        // it.
        const auto pad = hero->zc->contralView().as<RoundControl>();
        const Point rest = pad->restPoint();
        return pad->localToGlobal({rest.x + pad->radius(), rest.y}).x - stickCentre().x;
    }

    /// The lock key, pressed and let go, settles on `foe`, who then falls where he stands.
    void lockOntoAndFell(const Ref<BasicPerson>& foe) {
        hero->contralStart();
        key('Z', true);
        key('Z', false);
        // An ASSERT here leaves just this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to end their own test.
        ASSERT_EQ(hero->getAi()->target, foe);
        foe->isDie = true;
    }

    Point stickCentre() const {
        const auto pad = hero->zc->contralView().as<RoundControl>();
        return pad->localToGlobal(pad->restPoint());
    }

    Ref<BasicPerson> hero = fighter();
    std::vector<std::string> keys;
};

TEST_F(ContralTest, TheKeyTableNamesTheVirtualKeys) {
    // The names are those of actions, not of letters on the keyboard: "a" answers to 74, the J
    // key, and "up" to 87, the W key. A name without a key, such as "jump", gives 0.
    for (const auto& [name, code] : {std::pair{"a", 74},
                                     {"up", 87},
                                     {"d", 186},
                                     {"z", 188},
                                     {"lock", 90},
                                     {"o", 79},
                                     {"上滑", 0},
                                     {"jump", 0}}) {
        EXPECT_EQ(ZContral::getKeyCode(name), code) << name;
    }
}

TEST_F(ContralTest, TheKeyboardPressesEachKeyOnceAndForgetsTheOppositeSide) {
    hero->contralStart();
    key('J', true);
    key('J', true);  // the keyboard's repeat
    key('J', false);
    key('Q', true);  // in no table
    key('D', true);
    // Left goes down while right is held: no key_right- is sent, yet right leaves the record, so
    // letting D go later sends nothing.
    key('A', true);
    key('A', false);
    key('D', false);  // the record already shows right released
    EXPECT_THAT(keys, ElementsAre("key_a+", "key_a-", "key_right+", "key_left+", "key_left-"));
}

TEST_F(ContralTest, StoppingReleasesEveryKeyAndStartingPassesTheNextPress) {
    hero->contralStart();
    key('D', true);
    ASSERT_TRUE(plays(hero, "走"));
    // stop(true) leaves the held key in force, so he goes on walking; the plain stop below
    // releases it and he stands.
    hero->zc->stop(true);
    advance(200);
    EXPECT_EQ(hero->getCurrLabel(), "走") << "nothing let go";
    hero->zc->stop();
    EXPECT_TRUE(plays(hero, "待机"));
    EXPECT_FALSE(hero->zc->keyTypeObj.has("right")) << "the record is emptied";

    keys.clear();
    key('D', true);
    EXPECT_THAT(keys, IsEmpty()) << "stopped";
    hero->zc->start();
    // D goes down twice without a lift between. The second press passes because the one made while
    // stopped left no mark in the record.
    key('D', true);
    EXPECT_THAT(keys, ElementsAre("key_right+"));
}

TEST_F(ContralTest, TheHeroTurnsToAKeyHeldAgainstHisFacingAndWalksThatWay) {
    hero->contralStart();
    ASSERT_EQ(hero->gameDirection(), 1);
    const double start = hero->x();
    // He faces right (1) and A means left, so the turn has to play first. The distance checked
    // later shows that the one press both turned him and set him walking.
    key('A', true);
    EXPECT_EQ(hero->getCurrLabel(), "转身");
    advance(1000);
    EXPECT_EQ(hero->gameDirection(), -1);
    EXPECT_LT(hero->x(), start - 50) << "he walks on once turned, rather than turning again";
    key('A', false);
}

// A walk key that goes down while the keyboard is held back, by a frozen world or a window, and is still held
// when it comes back walks the hero then; a press let go meanwhile, or of any other key, is gone.
TEST_F(ContralTest, AWalkKeyHeldThroughAFreezeOrAWindowWalksTheHeroAfterIt) {
    hero->contralStart();
    for (const bool isWindow : {false, true}) {
        SCOPED_TRACE(isWindow ? "a window" : "a frozen world");
        const auto window = make<Sprite>();
        const auto holdBack = [&](bool isHeld) {
            isWindow ? ZContral::holdKeys(window, isHeld) : Util::pauseAll(isHeld);
        };
        keys.clear();
        holdBack(true);
        // A goes down and up inside the hold, while D and J stay down past its end. Of the three,
        // D alone comes back, as key_right+.
        key('A', true);
        key('A', false);
        key('D', true);
        key('J', true);
        advance(300);
        holdBack(false);
        EXPECT_THAT(keys, AllOf(Contains("key_right+"), Not(Contains("key_left+")), Not(Contains("key_a+"))));
        const double start = hero->x();
        advance(1000);
        EXPECT_GT(hero->x(), start + 50) << "he walks on";
        // Both keys go up and he must stand again, or the second round would begin with him
        // already walking.
        key('J', false);
        key('D', false);
        ASSERT_TRUE(plays(hero, "待机"));
    }
}

TEST_F(ContralTest, ALaneKeyHeldThroughAFreezeChangesLaneAfterIt) {
    hero->contralStart();
    ASSERT_EQ(hero->line(), 1);
    Util::pauseAll(true);
    key('S', true);
    advance(300);
    Util::pauseAll(false);
    EXPECT_TRUE(advanceUntil([&] { return hero->line() == 2; }, 2000));
    key('S', false);
}

TEST_F(ContralTest, LockPicksTheLastListedFoeAndLetsGoAgain) {
    fighter("小鬼", 500, "1");
    const auto guard = fighter("石卫", 700, "1");
    fighter("守夜人", 200, "-1");
    // The friend must really be last in the list, or the test would not show that the lock passes
    // over him to the last foe, the guard.
    ASSERT_EQ(world->persons.back()->group(), "-1");
    hero->contralStart();
    key('Z', true);
    key('Z', false);
    EXPECT_EQ(hero->getAi()->target, guard);
    key('Z', true);
    EXPECT_FALSE(hero->getAi()->target);
}

TEST_F(ContralTest, ALockOnAFallenFoeGivesWayToTheNextStandingFoe) {
    const auto imp = fighter("小鬼", 500, "1");
    const auto guard = fighter("石卫", 700, "1");
    ASSERT_NO_FATAL_FAILURE(lockOntoAndFell(guard));
    // The guard is still the target, fallen as he is. A press that merely let go would leave no
    // target; this one moves on to the imp.
    key('Z', true);
    key('Z', false);
    EXPECT_EQ(hero->getAi()->target, imp);
}

// A foe locked onto and felled holds the hero no more: he turns from the body and walks off, either way.
TEST_F(ContralTest, AFallenFoeLockedOntoLetsTheHeroWalkAwayFromIt) {
    ASSERT_NO_FATAL_FAILURE(lockOntoAndFell(fighter("掘墓人", 500, "1")));
    for (const int side : {'A', 'D'}) {
        const double start = hero->x();
        key(side, true);
        advance(1200);
        EXPECT_EQ(hero->gameDirection(), side == 'A' ? -1 : 1);
        EXPECT_GT(std::abs(hero->x() - start), 50) << char(side);
        key(side, false);
        advance(300);
    }
}

TEST_F(ContralTest, ARightHalfTouchAttacksAndASwipeUpChangesLane) {
    hero->contralStart();
    const Point at{Util::stageW * 0.75, Util::stageH / 2};
    Input::touchBegin(at);
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_a+"));
    Input::touchEnd(at);
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_a+", "key_a-"));

    keys.clear();
    const double step = 80 * Util::powerScale;
    Input::touchBegin(at);
    // Three moves of 80 scaled units take the finger 240 up, since y grows downwards. The swipe
    // presses and releases "y" during the moves, so the lift has nothing left to send.
    for (int i = 1; i <= 3; ++i) {
        advance(30);
        Input::touchMove({at.x, at.y - step * i});
    }
    advance(20);
    // The fighter's own announcement misses the release of "a", the third key in one millisecond.
    EXPECT_THAT(keys, ElementsAre("key_a+", "key_y+", "key_y-"));
    EXPECT_FALSE(hero->zc->keyTypeObj["a"].truthy());
    Input::touchEnd({at.x, at.y - step * 3});
    advance(20);
    EXPECT_EQ(keys.size(), 3u) << "the lift sends nothing more";
}

TEST_F(ContralTest, AListenerOfTheTouchBeginCanClaimIt) {
    hero->contralStart();
    // The listener runs before the control settles on a key for the touch. Setting isTouchIco
    // there keeps both the press and the release from the hero.
    hero->zc->addEventListener(ZContral::EVENT_TOUCH_BEGIN,
                               [&](const Event&) { hero->zc->isTouchIco = true; });
    const Point at{Util::stageW * 0.75, Util::stageH / 2};
    Input::touchBegin(at);
    Input::touchEnd(at);
    advance(20);
    EXPECT_THAT(keys, IsEmpty());
}

TEST_F(ContralTest, TypeTwoWalksByDraggingAndReleasesBothSides) {
    hero->contralStart({}, 2);
    const Point at{300, 400};
    Input::touchBegin(at);
    advance(20);
    // The drag goes left from where the finger came down, so left is pressed. The lift then
    // releases left and right alike, and does so even for a touch that never moved.
    Input::touchMove({at.x - 210 * Util::powerScale, at.y});
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_left+"));
    advance(200);
    Input::touchEnd({at.x - 210 * Util::powerScale, at.y});
    EXPECT_THAT(keys, ElementsAre("key_left+", "key_left-", "key_right-"));
    keys.clear();
    Input::touchBegin(at);
    advance(150);
    Input::touchEnd(at);
    EXPECT_THAT(keys, ElementsAre("key_left-", "key_right-"));
}

// A click of the mouse often stays down for more than a tenth of a second, and a slow frame stretches it
// further: a press that never walked is a tap on what lies under it unless it is held for long.
TEST_F(ContralTest, TypeTwoTapsWhatLiesUnderAPressThatNeverWalked) {
    hero->contralStart({}, 2);
    const auto townsman = fighter("守夜人", 600);
    int taps = 0;
    world->addTouchDisplay(townsman, Function([&] {
                               ++taps;
                               return true;
                           }));
    const Rect body = townsman->getBounds(nullptr);
    const Point on{body.x + body.width / 2, body.y + body.height / 2};
    const Point off{on.x - 210 * Util::powerScale, on.y};
    struct Press {
        double heldMs;
        bool walks;
        int taps;
    };
    // Held for 40, 180 or 450 ms without walking, a press is a tap; at 900 ms it is not, so the
    // limit lies between the last two. The walking press starts 210 scaled units to the left and
    // ends on the townsman, so it is refused for having walked, not for where it ended.
    for (const Press press : {Press{40, false, 1}, Press{180, false, 1}, Press{450, false, 1},
                              Press{40, true, 0}, Press{900, false, 0}}) {
        taps = 0;
        Input::touchBegin(press.walks ? off : on);
        advance(20);
        if (press.walks) Input::touchMove(on);
        advance(press.heldMs - 20);
        Input::touchEnd(on);
        advance(20);
        EXPECT_EQ(taps, press.taps) << "held " << press.heldMs << " ms" << (press.walks ? ", walking" : "");
    }
}

TEST_F(ContralTest, TheStickPressesTheSameKeysAsTheKeyboard) {
    hero->contralStart(padLibrary());
    const auto pad = hero->zc->contralView().as<RoundControl>();
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->touchable()) << "it shows after a delay";
    advance(1600);
    EXPECT_TRUE(pad->touchable());
    EXPECT_EQ(pad->alpha(), 1);

    const Point centre = stickCentre();
    const double r = stickRadius();
    Input::touchBegin({centre.x + r * 0.9, centre.y + 5});
    advance(20);
    // Three radii out is far past the rim: the finger may leave the stick, but the knob stays
    // within its radius.
    Input::touchMove({centre.x + r * 3, centre.y});
    advance(20);
    EXPECT_LE(std::hypot(pad->knob()->x() - pad->restPoint().x, pad->knob()->y() - pad->restPoint().y),
              pad->radius() + 1e-9);
    Input::touchMove({centre.x - r * 0.9, centre.y + r * 0.5});
    advance(20);
    Input::touchEnd({centre.x - r * 0.9, centre.y + r * 0.5});
    advance(300);
    EXPECT_EQ(pad->knob()->x(), pad->restPoint().x) << "the knob springs back";
    const auto byPad = keys;

    keys.clear();
    key('D', true);
    key('A', true);
    key('A', false);
    EXPECT_THAT(byPad, ElementsAre("key_right+", "key_left+", "key_left-"));
    EXPECT_EQ(keys, byPad);
}

TEST_F(ContralTest, UpOnTheStickJumpsTowardsASideOrChangesLaneBySetting) {
    hero->contralStart(padLibrary());
    advance(1600);
    const auto pad = hero->zc->contralView().as<RoundControl>();
    const double r = stickRadius();
    const Point centre = stickCentre();

    // With the default type, 2, a push up and to the right presses both keys, and the lift
    // releases them in the reverse order.
    Input::touchBegin({centre.x + r * 0.3, centre.y - r * 0.9});
    advance(20);
    Input::touchEnd({centre.x + r * 0.3, centre.y - r * 0.9});
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_right+", "key_up+", "key_up-", "key_right-"));

    ZContralView::setContralType(1);
    keys.clear();
    Input::touchBegin({centre.x + r * 0.9, centre.y});
    advance(20);
    // Under type 1 a push almost straight up releases the side and sends "y" as a short press and
    // release. Coming back to the right presses that side again, though the finger was never
    // lifted.
    Input::touchMove({centre.x + r * 0.1, centre.y - r * 0.9 - 110 * Util::powerScale});
    advance(20);
    Input::touchMove({centre.x + r * 0.9, centre.y});
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_right+", "key_right-", "key_y+", "key_y-", "key_right+"));
}

TEST_F(ContralTest, TheSettingsKeepTheirDefaultsAndTellTheirListeners) {
    EXPECT_EQ(ZContralView::contralType(), 2);
    EXPECT_EQ(ZContralView::contralClass(), "com.velkor.quorin.ui.RoundControl");
    EXPECT_EQ(ZContralView::contralModel(), "RoundControl.zmc");
    int told = 0;
    ZContralView::addContralTypeModifyListener([&] { ++told; });
    ZContralView::setContralType(2);
    ZContralView::setContralType(2);
    EXPECT_EQ(told, 2) << "writing the same type tells again";
    EXPECT_EQ(LocalStore::open("config")->get("contralType"), 2);
    ZContralView::setContralClass("com.velkor.quorin.ui.ButtonContral");
    EXPECT_EQ(LocalStore::open("config")->get("contralClass"), "com.velkor.quorin.ui.ButtonContral");
}

TEST_F(ContralTest, AStoredZeroTypeReadsAsTheDefault) {
    LocalStore::open("config")->set("contralType", 0);
    EXPECT_EQ(ZContralView::contralType(), 2);
}

TEST_F(ContralTest, TheButtonPadHoldsTheLaneButtonUntilTheLift) {
    ZContralView::setContralClass("com.velkor.quorin.ui.ButtonContral");
    hero->contralStart(padLibrary("buttonControl"));
    advance(1600);
    const auto pad = hero->zc->contralView().as<ButtonContral>();
    ASSERT_TRUE(pad);
    const auto lane = findChild(pad, "jumpLine");
    const Point at = lane->getBounds(nullptr).center();
    Input::touchBegin(at);
    advance(20);
    // The finger slides 200 right and 200 up before it lifts. No release comes until then, so the
    // button follows the touch that began on it.
    Input::touchMove({at.x + 200, at.y - 200});
    advance(20);
    EXPECT_THAT(keys, ElementsAre("key_y+"));
    EXPECT_TRUE(findChild(lane, "down")->visible());
    Input::touchEnd({at.x + 200, at.y - 200});
    EXPECT_THAT(keys, ElementsAre("key_y+", "key_y-"));
}

TEST_F(ContralTest, APadThatCannotBeMadeIsLoggedAndTheBasePadTakesItsPlace) {
    // A class path that names nothing, and a stick built from the button pad, which has no knob.
    for (const auto& [path, library] : {std::pair{"com.velkor.quorin.ui.NoSuchPad", "RoundControl"},
                                        {"com.velkor.quorin.ui.RoundControl", "buttonControl"}}) {
        ZContralView::setContralClass(path);
        hero->contralStart(padLibrary(library));
        // The pad is built a second time, so both the start and a later rebuild have to cope with
        // the bad path or library.
        hero->zc->updateContralView(padLibrary(library));
        const auto pad = hero->zc->contralView();
        ASSERT_TRUE(pad) << path;
        EXPECT_FALSE(pad.as<RoundControl>()) << path;
        EXPECT_FALSE(pad.as<ButtonContral>()) << path;
        EXPECT_TRUE(logged("Zcontral:")) << path;
        // The second pair must write its own line to the log; the first one's would satisfy the
        // check.
        clearLog();
    }
}

TEST_F(ContralTest, AControlOfTypeTwoNeverShowsItsPad) {
    hero->contralStart(padLibrary(), 2);
    // Asking for visibility outright changes nothing for type 2: after the 1600 ms in which the
    // stick of the default control appears, alpha is still 0.
    hero->zc->setVisible(true);
    advance(1600);
    EXPECT_EQ(hero->zc->contralView()->alpha(), 0);
    EXPECT_FALSE(world->checkTouch);

    // Nor does a pad that the settings build anew for it.
    hero->zc->updateContralView(padLibrary());
    advance(1600);
    EXPECT_EQ(hero->zc->contralView()->alpha(), 0);
    EXPECT_FALSE(hero->zc->contralView()->touchable());
}

}  // namespace
}  // namespace quorin::test
