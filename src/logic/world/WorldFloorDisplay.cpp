/*
 * Lets a display that is no actor take part in the world like one: it gets a stand, a mission mark
 * and a talk bubble. Position and size come from `measured`, which keeps its last result until the
 * display moves or the camera event clears it. The mark is placed by these values, and `dispose`
 * takes back the listener, the mark and the bubble.
 */
#include "logic/world/WorldFloorDisplay.h"

#include <cmath>

#include "game/talk/TalkBubbleLogic.h"
#include "game/world/ZWorld.h"
#include "movie/IMovieDisplay.h"
#include "movie/ZSkeletonClip.h"
#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin {
namespace {

using C = WorldFloorDisplay;

constexpr std::string_view kMarkLibrary = "effect";
constexpr std::string_view kMarkClip = "mission2";

// Makes the members reachable by name. The list for `talkBubble` holds its defaults, among them a
// width of 400 and a direction of 0, which keeps the current one.
const auto kMembers = defineClass<C, DisplayObject>("logic.WorldFloorDisplay")
                          .property("jumpY", &C::jumpY)
                          .property("world", &C::world)
                          .property("gameDirection", &C::gameDirection, &C::setGameDirection)
                          .property("missionObj", &C::missionObj, &C::setMissionObj)
                          .method("talkBubble", &C::talkBubble, {{}, 400, nullptr, false, 0})
                          .method("turnDirection", &C::turnDirection)
                          .method("gotoPlayLabel", &C::gotoPlayLabel)
                          .field("d", &C::d);

}  // namespace

void WorldFloorDisplay::construct(const Ref<DisplayObject>& display) {
    d = display;
    gameDirection_ = 1;
    // Kept so that `dispose` removes the listener from the same world that got it, even if another
    // one is live by then.
    world_ = ZWorld::instance;
    if (world_)
        world_->addEventListener(ZWorld::EVENT_CAMERA_MOVE,
                                 Function(this, &WorldFloorDisplay::cameraMoveHandle));
}

void WorldFloorDisplay::dispose() {
    if (world_) {
        world_->removeEventListener(ZWorld::EVENT_CAMERA_MOVE,
                                    Function(this, &WorldFloorDisplay::cameraMoveHandle));
    }
    dropMark();
    // The bubble was given a reference to this adapter, so it is let go here and not left to the
    // destructor.
    if (const auto bubble = std::exchange(tbl, nullptr)) bubble->dispose();
    world_ = nullptr;
    d = nullptr;
    DisplayObject::dispose();
}

void WorldFloorDisplay::cameraMoveHandle(const Event&) {
    // NaN equals nothing, not even itself, so the next call of `measured` cannot take its early
    // return. This is needed because the camera can shift the display on screen while its own x
    // and y stay the same.
    src_x = kNaN;
    src_y = kNaN;
}

Ref<ZWorld> WorldFloorDisplay::world() const {
    return ZWorld::instance;
}

// A display straight in a lane is measured as it stands; any other is carried into the layer over the front
// lane and stands on the middle of its bottom edge.
const WorldFloorDisplay::Cache& WorldFloorDisplay::measured() const {
    // Only the display's own x and y are compared, so a change of size alone shows up after the
    // next move or camera event. Once `d` is gone, the last result stays valid.
    if (!d || (d->x() == src_x && d->y() == src_y)) return cache_;
    src_x = d->x();
    src_y = d->y();

    const auto parent = d->parent();
    Rect bounds = d->getBounds(parent);
    if (const auto skeleton = d.as<ZSkeletonClip>()) {
        // A skeleton's own offset and size replace the size of its drawn bounds.
        bounds = {bounds.x + skeleton->xNum(), bounds.y + skeleton->yNum(), skeleton->width(),
                  skeleton->height()};
    }
    const auto zw = ZWorld::instance;
    if (!zw || (parent && (parent == zw->mosterSp || parent == zw->mosterSp2))) {
        cache_ = {bounds.x, bounds.y, bounds.width, bounds.height};
        return cache_;
    }
    const auto top = zw->getTopSp();
    // Both corners are converted, so that scaling between the parent and the layer enters the size
    // too. Without a parent or a layer the bounds are used unconverted.
    const Point topLeft =
        parent && top ? parent->localTo(top, {bounds.x, bounds.y}) : Point{bounds.x, bounds.y};
    const Point bottomRight = parent && top
                                  ? parent->localTo(top, {bounds.x + bounds.width, bounds.y + bounds.height})
                                  : Point{bounds.x + bounds.width, bounds.y + bounds.height};
    const double width = bottomRight.x - topLeft.x;
    const double height = bottomRight.y - topLeft.y;
    // Corners (10, 20) and (111, 70) give a size of 101 by 50 and the stand (60, 70): 10 plus the
    // floor of 50.5, and the bottom edge.
    cache_ = {topLeft.x + std::floor(width / 2), topLeft.y + height, width, height};
    return cache_;
}

double WorldFloorDisplay::x() const {
    return measured().x;
}

double WorldFloorDisplay::y() const {
    return measured().y;
}

double WorldFloorDisplay::width() const {
    return measured().width;
}

double WorldFloorDisplay::height() const {
    return measured().height;
}

// The record is kept even if no mark can be shown. The old mark goes first, so there is at most
// one, and a record without a name just clears it.
void WorldFloorDisplay::setMissionObj(const Value& record) {
    missionObj_ = record;
    dropMark();
    const auto zw = ZWorld::instance;
    if (!record.isRecord() || record.opt("name").str().empty() || !zw || !zw->mosterSp) return;

    const Value library =
        ZAssetManager::instance ? ZAssetManager::instance->getLibObj(kMarkLibrary) : Value();
    followTipD = make<ZClip>(library, kMarkClip);
    // A stand of (60, 70) with a height of 50 puts the mark at (60, 20). This is set once and does
    // not follow the display.
    followTipD->setPosition(x(), y() - height());
    followTipD->play();
    zw->mosterSp->addChild(followTipD);
    // The mark stands over the figure's head, above its bounds: a tap on it is a tap on the display.
    zw->addTouchDisplay(followTipD, Function(this, &WorldFloorDisplay::tipTouched));
}

// The field is cleared first and the touch entry removed before the mark is disposed, so neither
// refers to a disposed clip.
void WorldFloorDisplay::dropMark() {
    const auto mark = std::exchange(followTipD, nullptr);
    if (!mark) return;
    if (const auto zw = ZWorld::instance) zw->removeTouchDisplay(mark);
    mark->dispose();
}

void WorldFloorDisplay::tipTouched() {
    if (const auto zw = ZWorld::instance; zw && d) zw->touchDisplayFun(d);
}

void WorldFloorDisplay::talkBubble(std::string_view cont, double maxW, const MaybeText& name, bool isKeep,
                                   int p) {
    if (!tbl) tbl = make<TalkBubbleLogic>(Ref<DisplayObject>(this));
    // A direction other than 0 is remembered for later bubbles too; 0 uses the last one, which
    // starts as 1.
    if (p != 0) gameDirection_ = p;
    tbl->talkBubble(cont, maxW, name, isKeep, gameDirection_, true, kNaN);
}

void WorldFloorDisplay::gotoPlayLabel(std::string_view label) {
    // A display that cannot play labels is passed over, and a fault while playing is swallowed.
    if (auto* player = dynamic_cast<IMovieDisplay*>(d.get()))
        guardQuietly([&] { player->gotoPlayLabel(std::string(label)); });
}

}  // namespace quorin
