/*
 * Checks the order in which scene change, restart and logout tear things down, and that one
 * failing step does not stop the others. Actions append letters to a shared notes string, so each
 * expected string is the exact order of calls. Logout runs through its hook, the store, the scene
 * change and the restart, so a change to an early stage shows up in several tests.
 */
#include "tooles/util/Lifecycle.h"

#include <gmock/gmock.h>

#include "platform/tween/Tween.h"
#include "support/engine/EngineTest.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Does something when it is disposed.
class Disposable : public Object {
public:
    explicit Disposable(Function action) : action_(std::move(action)) {}
    void dispose() override {
        Object::dispose();
        act();
    }
    // Separate from dispose so that it can also be registered as a bound method; two Functions
    // bound to the same object and method count as the same entry.
    void act() { action_(); }

private:
    Function action_;
};

class LifecycleTest : public test::EngineTest {
protected:
    // The returned function writes into the fixture, so it is valid only as long as the test
    // object lives.
    Function noting(std::string name) {
        return [this, name] { notes += name; };
    }
    Ref<Disposable> noteOnDispose(std::string name) { return make<Disposable>(noting(std::move(name))); }

    std::string notes;
    const Function failing = [] { fail("broken"); };
};

// Of the nine entries two are repeats, one is null and one is withdrawn, which leaves 5. A
// repeated entry keeps its first place, so the newest-first run gives z, then m, then a, past the
// failing function.
TEST_F(LifecycleTest, SceneChangeDisposesEachEntryOnceNewestFirstWhateverFails) {
    const auto first = noteOnDispose("a");
    const auto method = noteOnDispose("m");
    const auto withdrawn = noteOnDispose("!");
    const auto display = root->addNew<Sprite>();
    for (const Value& entry : std::vector<Value>{first, Function(method, &Disposable::act), failing, display,
                                                 Function(withdrawn, &Disposable::act), noteOnDispose("z"),
                                                 first, Function(method, &Disposable::act), nullptr}) {
        Util::addTurnStageDispose(entry);
    }
    Util::removeTurnStageDispose(Function(withdrawn, &Disposable::act));
    EXPECT_EQ(Util::turnStageObjLen(), 5);

    Util::turnStage();
    EXPECT_EQ(notes, "zma");
    EXPECT_TRUE(display->isDisposed());
    EXPECT_FALSE(display->parent());
    EXPECT_EQ(Util::turnStageObjLen(), 0);
}

// The function registered last runs first and changes the list during the run. The removed entry
// is no longer disposed, and the late one is dropped: even the second scene change does not run
// it.
TEST_F(LifecycleTest, SceneChangeSkipsWhatADisposalRemovesOrAdds) {
    const auto removed = noteOnDispose("removed");
    Util::addTurnStageDispose(noteOnDispose("kept"));
    Util::addTurnStageDispose(removed);
    Util::addTurnStageDispose(Function([&] {
        Util::removeTurnStageDispose(removed);
        Util::addTurnStageDispose(noteOnDispose("late"));
    }));

    Util::turnStage();
    Util::turnStage();
    EXPECT_EQ(notes, "kept");
}

// The clock is stopped before the scene change and must be running after it, or the new timer
// would not fire. The tween and the old timer are gone by then.
TEST_F(LifecycleTest, SceneChangeEndsMotionAndTimersButTheGameClockRunsOn) {
    Tween::to(Value::record({{"x", 0}}), 0.1, {{"x", 1}}, {.onComplete = noting("tween")});
    ZSetTimeout::setTimeout(noting("old"), 50);
    ZSetTimeout::stop();

    Util::turnStage();
    ZSetTimeout::setTimeout(noting("new"), 50);
    advance(500);
    EXPECT_EQ(notes, "new");
}

// Managers go from last to first, so b comes before a, and the failure at index 1 is reported with
// that index. Then the host is called, and after it the listeners, newest first. The survivor is
// added during disposal, so it is not disposed and stays in the list.
TEST_F(LifecycleTest, RestartDisposesTheManagersAndThenCallsHostAndListeners) {
    const auto survivor = noteOnDispose("!");
    Util::instanceManage = {noteOnDispose("a"), make<Disposable>(failing), noteOnDispose("b"),
                            make<Disposable>([&] { Util::instanceManage.emplace_back(survivor); })};
    Util::restartFun = noting(" host ");
    Util::addRestartListener(noting("1"));
    Util::addRestartListener(failing);
    Util::addRestartListener(noting("2"));
    Util::addClientURLModifyListener(noting("!"));
    Util::pauseAll(true);

    Util::restart();
    EXPECT_EQ(notes, "ba host 21");
    EXPECT_TRUE(takeError("销毁报错:1 broken"));
    EXPECT_TRUE(takeError("回调restart报错:broken"));
    EXPECT_THAT(Util::instanceManage, testing::Contains(survivor));
    EXPECT_TRUE(Util::clientURLMovifyV.empty());
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_FALSE(ZSetTimeout::isStop());
    EXPECT_TRUE(Util::isRestart);
}

// With false the teardown leaves both flags unset and calls neither host nor listeners. The later
// dispatch calls the listeners but not the host.
TEST_F(LifecycleTest, AHalfRestartLeavesHostAndListenersForLater) {
    Util::restartFun = noting("host");
    Util::addRestartListener(noting("listener"));

    Util::restart(false);
    EXPECT_EQ(notes, "");
    EXPECT_FALSE(Util::isDispatcherRestartListener);
    EXPECT_FALSE(Util::isRestart);

    Util::dispatcherRestartListener();
    EXPECT_EQ(notes, "listener");
    EXPECT_TRUE(Util::isDispatcherRestartListener);
}

// The hook sees the pause already lifted, its nested logout does nothing, and its failure does not
// stop the rest. The role id must still be 7 when the store announces the logout, and is cleared
// only afterwards. The second logout has no role or scene entry left to note.
TEST_F(LifecycleTest, LogoutKeepsTheRoleUntilTheStoreHasClosed) {
    Util::setRoleId("7");
    Util::pauseAll(true, "menu");
    Util::logoutFun = [&] {
        notes += Util::isPauseing() ? "paused " : "hook ";
        Util::logout();
        fail("broken");
    };
    SaveLogic::getInstance()->addEventListener(Util::EVENT_LOGOUT, [&] { notes += "role" + Util::roleId(); });
    Util::addTurnStageDispose(noting(" scene"));
    Util::restartFun = noting(" restart");

    Util::logout();
    EXPECT_EQ(notes, "hook role7 scene restart");
    EXPECT_EQ(Util::roleId(), "");
    EXPECT_TRUE(SaveGlobalLogic::getInstance()->getObject("logout").same(true));

    notes.clear();
    Util::logout();
    EXPECT_EQ(notes, "hook  restart");
}

// The background flag changes once in three calls, as it starts out false, and the fight type
// twice in four. A failing listener does not keep the other from being told.
TEST_F(LifecycleTest, StatesTellTheirListenersOfRealChangesOnly) {
    Util::addDeactiveModifyListener(noting("d"));
    Util::addDeactiveModifyListener(failing);
    Util::addFightTypeListener(noting("f"));
    Util::addFightTypeListener(failing);

    for (const bool isDeactive : {false, true, true}) Util::setIsDeactive(isDeactive);
    EXPECT_TRUE(takeError("isDeactiveErr:broken"));
    for (const int type : {0, 1, 1, 0}) Util::setFightType(type);
    EXPECT_EQ(notes, "dff");
}

}  // namespace
}  // namespace quorin
