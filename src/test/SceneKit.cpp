/*
 * Gives the test scenes one way to load libraries, fill a world and clean up after themselves. A
 * scene queues its files, starts the queue, and builds its world and fighters in the callback.
 * Helpers that leave a listener, a display object or a stage colour behind register the undoing
 * through atNextScene. The world needs no such step, as makeWorld disposes the live one first.
 */
#include "test/SceneKit.h"

#include "game/camera/CameraLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

namespace quorin::SceneKit {
namespace {

/// How long a bench waits for further pushed files before it rebuilds.
constexpr double kRebuildDelayMs = 1000;

// A dot anywhere counts as an ending: "effect" becomes "effect.zmc", while "jinengbiao.jobj" stays
// as it is.
std::string withEnding(std::string_view name) {
    return text::contains(name, ".") ? std::string(name) : std::string(name) + ".zmc";
}

// Text is looked up among the loaded libraries; another value is taken to be the library itself.
Value libraryOf(const Value& libraryOrName) {
    return libraryOrName.isText() ? library(libraryOrName.view()) : libraryOrName;
}

}  // namespace

void rebuildSoon(Timer::Id& timeout, std::function<void()> rebuild) {
    // Each call restarts the wait: pushes at 0, 400 and 900 ms lead to one rebuild, at 1900 ms.
    Timer::clear(timeout);
    ZLoading::getInstance()->show();
    timeout = Timer::setTimeout(Function(std::move(rebuild)), kRebuildDelayMs);
}

void queue(std::string_view name, std::string_view dir, const Function& retFun, const Value& par) {
    ZAssetManager::getInstance()->addLoad(withEnding(name), dir, retFun, nullptr, par);
}

void loadAll(std::function<void()> done, bool isShowLoading) {
    if (isShowLoading) ZLoading::getInstance()->show();
    ZAssetManager::getInstance()->loadQueue(
        Function([done = std::move(done), isShowLoading](double progress) {
            // Progress is reported along the way, and only a value of 1 or more means that the
            // queue is done.
            if (progress < 1) return;
            // The overlay goes before `done` runs, so `done` may show it again.
            if (isShowLoading) ZLoading::hiddenDispose();
            done();
        }));
}

Value library(std::string_view name) {
    return ZAssetManager::getInstance()->getLibObj(withEnding(name));
}

Ref<ZWorld> makeWorld(const Value& libraryOrName) {
    if (const auto old = ZWorld::instance) old->dispose();
    const auto world = make<ZWorld>(libraryOf(libraryOrName));
    // Index 0 puts the world beneath what is already on the root.
    Util::root()->addChildAt(world, 0);
    return world;
}

Ref<BasicPerson> person(const Value& libraryOrName) {
    return Util::newPerson(libraryOf(libraryOrName)).as<BasicPerson>();
}

void place(const Ref<ZWorld>& world, const Ref<BasicPerson>& fighter, double x, int line) {
    world->addPerson(fighter, line);
    // Scales the design distance: 500 at a power scale of 1.5 becomes 750.
    fighter->setX(x * Util::powerScale);
}

void drive(const Ref<BasicPerson>& fighter, std::string_view pad) {
    fighter->follow();
    fighter->contralStart(pad.empty() ? Value() : Value(pad));
}

void dragCamera(const Ref<ZWorld>& world) {
    if (world->cl) world->cl->touchStart(world);
}

void onKey(std::function<void(const KeyEvent&)> handle) {
    const Function listener(
        [handle = std::move(handle)](const Event& event) { handle(static_cast<const KeyEvent&>(event)); });
    NativeStage::instance()->addEventListener(KeyEvent::KEY_DOWN, listener);
    atNextScene([listener] { NativeStage::instance()->removeEventListener(KeyEvent::KEY_DOWN, listener); });
}

void atNextScene(std::function<void()> teardown) {
    Util::addTestTeardown(Function(std::move(teardown)));
}

void shownUntilNextScene(const Ref<DisplayObject>& shown) {
    atNextScene([shown] { shown->removeFromParent(true); });
}

void blackenStage() {
    const auto stage = Util::stage();
    if (!stage) return;
    // The colour is saved before it is overwritten, for the teardown to restore.
    const uint32_t colour = stage->color();
    stage->setColor(0x000000);
    atNextScene([stage, colour] { stage->setColor(colour); });
}

}  // namespace quorin::SceneKit
