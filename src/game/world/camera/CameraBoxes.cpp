/*
 * Moves the world's camera and its side borders to rectangles kept by label under "cameraObj" in
 * mcObj. A labelled request runs from gotoCamera through getCameraObj and gotoCameraObj to gcl,
 * which carries out the move; cameraBack uses gcl too, but gives it a position and width instead
 * of a box. currCameraLabel_ records the present lock, null meaning none, and decides whether
 * gotoCamera and cameraUnlock do anything. The border calls go round gcl and write leftBorder and
 * rightBorder themselves.
 */
#include "game/actor/ZGameSprite.h"
#include "game/camera/GotoCameraLogic.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"

// Camera boxes: the scene's named rectangles, on which camera and borders lock.

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("getCameraObj", &C::getCameraObj)
                          .method("gotoCameraObj", &C::gotoCameraObj, {{}, {}, nullptr, 1, true})
                          .method("gotoCamera", &C::gotoCamera, {{}, {}, nullptr, 1, true})
                          .method("cameraBack", &C::cameraBack, {nullptr, nullptr, 1, true})
                          .method("cameraUnlock", &C::cameraUnlock, {nullptr, nullptr, 1, true})
                          .method("isLockCurrCamera", &C::isLockCurrCamera)
                          .method("gotoCameraBorder", &C::gotoCameraBorder)
                          .method("gotoBorderObj", &C::gotoBorderObj)
                          .property("currCameraLabel", &C::currCameraLabel, &C::setCurrCameraLabel)
                          .property("storyLockCamera", &C::storyLockCamera, &C::setStoryLockCamera)
                          .property("gcl", [](C& world) { return Value(world.gcl); })
                          .constant("EVENT_STORY_LOCK_CAMERA_MODIFY", C::EVENT_STORY_LOCK_CAMERA_MODIFY);

// Null and missing labels count as the same "no label", and equals runs only when both are
// present.
bool isSameLabel(const Value& a, const Value& b) {
    if (a.isAbsent() || b.isAbsent()) return a.isAbsent() == b.isAbsent();
    return a.equals(b);
}

void checkBorders(const ZWorld& world) {
    // The loop walks a copy, so it stays valid even if a border check changes worldSprites.
    const std::vector<Ref<ZGameSprite>> actors = world.worldSprites;
    for (const auto& actor : actors) actor->checkBorderWorld();
}

}  // namespace

Value ZWorld::getCameraObj(std::string_view cameraLabel) const {
    const Value box = mcObj.opt("cameraObj").opt(cameraLabel);
    return box.isPresent() ? box : Value(nullptr);
}

void ZWorld::gotoCameraObj(const Value& obj, const Function& finFun, const Value& cs, double time,
                           bool isGotoBorder, double toX, double toY) {
    // Made on first use here or in cameraBack, so either may be the first camera call.
    if (!gcl) gcl = make<GotoCameraLogic>(Ref(this));
    gcl->gotoCamera(obj, finFun, cs, time, isGotoBorder, toX, toY);
}

void ZWorld::gotoCamera(const Value& cameraLabel, const Function& finFun, const Value& cs, double time,
                        bool isGotoBorder, double toX, double toY) {
    // On these early exits finFun is not passed on, and without cl the label stays as it was.
    if (isSameLabel(cameraLabel, currCameraLabel_) || !cl) return;
    if (cameraLabel.isAbsent()) {
        setCurrCameraLabel(nullptr);
        cameraBack(finFun, cs, time, isGotoBorder, toX, toY);
        return;
    }
    const Value box = getCameraObj(cameraLabel.toText());
    // The label is set only after the box is found, so an unknown one leaves the present lock
    // untouched.
    if (box.isAbsent()) return;
    setCurrCameraLabel(cameraLabel);
    gotoCameraObj(box, finFun, cs, time, isGotoBorder, toX, toY);
}

void ZWorld::cameraBack(const Function& finFun, const Value& cs, double time, bool isGotoBorder, double,
                        double) {
    setCurrCameraLabel(nullptr);
    if (!gcl) gcl = make<GotoCameraLogic>(Ref(this));
    // The stored screenX is in unscaled units: 100 at a bgScale of 1.5 goes to 150, and a missing
    // one goes to 0.
    gcl->gotoCameraNum(mcObj.opt("screenX").numberOr(0) * bgScale(), contentWidth(), srcCameraScale, finFun,
                       cs, time, isGotoBorder);
}

void ZWorld::cameraUnlock(const Function& finFun, const Value& cs, double time, bool isGotoBorder, double toX,
                          double toY) {
    // gotoCameraObj sets no label, so a camera sent straight to a box is not brought back from
    // here.
    if (currCameraLabel_.isPresent()) cameraBack(finFun, cs, time, isGotoBorder, toX, toY);
}

void ZWorld::isLockCurrCamera(bool b) {
    if (gcl) gcl->isLockCurrCamera(b);
}

void ZWorld::gotoCameraBorder(std::string_view cameraLabel) {
    const Value box = getCameraObj(cameraLabel);
    if (box.isPresent()) gotoBorderObj(box);
}

// Only the borders move, without the background offset; the camera stays where it is.
void ZWorld::gotoBorderObj(const Value& co) {
    if (!co.isRecord()) return;
    // With x 100, w 400 and a bgScale of 1.5 the borders become 150 and 750. Both must be set
    // before the actors are checked against them.
    leftBorder = co.opt("x").numberOr(0) * bgScale();
    rightBorder = leftBorder + co.opt("w").numberOr(0) * bgScale();
    checkBorders(*this);
}

void ZWorld::setCurrCameraLabel(const Value& label) {
    // Leaving early on an unchanged label also keeps followDisplay's stop-scale flag as it is.
    if (isSameLabel(label, currCameraLabel_)) return;
    if (followDisplay) followDisplay->setStopCameraScale(false);
    currCameraLabel_ = label.isAbsent() ? Value(nullptr) : label;
}

void ZWorld::setStoryLockCamera(bool isLocked) {
    if (isLocked == storyLockCamera_) return;
    // Stored before the event goes out, so a listener that reads the property sees the new state.
    storyLockCamera_ = isLocked;
    dispatchEventWith(EVENT_STORY_LOCK_CAMERA_MODIFY);
}

}  // namespace quorin
