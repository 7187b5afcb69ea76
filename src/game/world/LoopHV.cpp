/*
 * Loops a piece of scenery by hiding it and moving two copies, d1 and d2, in a holder put at its
 * place. Every tick advanceTime shifts the copies and the clips bound to them, then jumpTests
 * moves a copy that has run out to the far side of the other. Such a jump goes through
 * resetDisplay, which brings bound clips along, tells listeners and drops actors riding on the
 * copy's areas. The loop ends when the original piece leaves the stage.
 */
#include "game/world/LoopHV.h"

#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/world/CheckFloorY.h"
#include "game/world/ZWorldBackground.h"
#include "movie/clip/ZClip.h"
#include "movie/display/LargeImage.h"
#include "platform/display/Image.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = LoopHV;

/// The two copies overlap by this much, so that no seam shows.
constexpr double kSeam = 5;

const auto kMembers = defineClass<C, Object>("game.LoopHV")
                          .method("start", &C::start, {3})
                          .method("stop", &C::stop)
                          .method("dispose", &C::dispose)
                          .method("addBind", &C::addBind)
                          .method("getBindArr", &C::getBindArr)
                          .method("setBindVisible", &C::setBindVisible)
                          .method("addResetDisplayListener", &C::addResetDisplayListener)
                          .method("removeResetDisplayListener", &C::removeResetDisplayListener)
                          .field("d1", &C::d1)
                          .field("d2", &C::d2)
                          .field("dc", &C::dc)
                          .field("speed", &C::speed)
                          .field("isLoopH", &C::isLoopH);

// Builds a new clip from the same library object and name, so it shares no playback state with the
// source; a movie starts playing at once.
Ref<ZClip> copyClip(const ZClip& clip) {
    const auto copy = make<ZClip>(clip.libObj(), clip.mcName());
    if (copy->isMovie()) copy->play();
    return copy;
}

// Starts at the piece itself and climbs its parents; null while no background layer is above it.
Ref<ZWorldBackground> layerAbove(const Ref<DisplayObject>& d) {
    for (Ref<DisplayObject> node = d; node; node = node->parent())
        if (const auto layer = node.as<ZWorldBackground>()) return layer;
    return nullptr;
}

}  // namespace

void LoopHV::construct(const Ref<DisplayObject>& d, bool isH) {
    isLoopH = isH;
    // A piece that cannot be copied leaves the loop incomplete, doing nothing useful.
    guardQuietly([&] { build(d); });
}

// Large images, plain images and clips can be copied. For any other display d1 and d2 stay null,
// and the methods that need them return early.
void LoopHV::build(const Ref<DisplayObject>& d) {
    if (!d) return;
    loopD_ = d;
    dc = make<Sprite>();
    dc->setPosition(d->x(), d->y());
    // Takes the piece's own index, so the copies are drawn at the same depth among its siblings.
    if (const auto holder = d->parent()) holder->addChildAt(dc, holder->getChildIndex(d));
    d->addEventListener(DisplayObject::EVENT_REMOVED_FROM_STAGE, Function(this, &LoopHV::leaveHandle));

    if (const auto picture = d.as<LargeImage>()) {
        d1 = make<LargeImage>(picture->libObj(), picture->libName().view());
        d2 = make<LargeImage>(picture->libObj(), picture->libName().view());
        d->setVisible(false);
    } else if (const auto image = d.as<Image>()) {
        d1 = make<Image>(image->texture());
        d2 = make<Image>(image->texture());
        d->setVisible(false);
    } else if (const auto clip = d.as<ZClip>()) {
        zwbg_ = layerAbove(d);
        const auto first = copyClip(*clip);
        const auto second = copyClip(*clip);
        d1 = first;
        d2 = second;
        dc->addChild(d1);
        dc->addChild(d2);
        // Kept for the whole loop: fileAreas hands them to the layer, and resetDisplay looks
        // through them for riders.
        d1AreaArr_ = first->getCurrArea(true);
        d2AreaArr_ = second->getCurrArea(true);
        // A piece that a layer's clip loops as it is being built reaches its layer only once it is shown.
        if (zwbg_) {
            fileAreas();
        } else {
            d->addEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, Function(this, &LoopHV::stageHandle));
        }
        clip->setAllVisible(false);
        clip->stop();
    }
    if (!d1 || !d2) return;
    // The copies of a clip were already added above, before their areas were read.
    if (!d1->parent()) dc->addChild(d1);
    if (!d2->parent()) dc->addChild(d2);
    if (isLoopH) {
        // The second copy starts to the right of the first, or above it in a vertical loop. With a
        // size of 800 it stands at 795 or at -795.
        d2->setX(d2->width() - kSeam);
    } else {
        d2->setY(-d2->height() + kSeam);
    }
}

void LoopHV::fileAreas() {
    if (!zwbg_) return;
    if (const auto first = d1.as<ZClip>()) zwbg_->areaHandle(first, d1AreaArr_);
    if (const auto second = d2.as<ZClip>()) zwbg_->areaHandle(second, d2AreaArr_);
}

// Runs for the first showing only: it removes itself, so the areas are not filed again if the
// piece is added to the stage later.
void LoopHV::stageHandle(const Event&) {
    if (!loopD_) return;
    loopD_->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, Function(this, &LoopHV::stageHandle));
    zwbg_ = layerAbove(loopD_);
    fileAreas();
}

void LoopHV::leaveHandle(const Event&) {
    dispose();
}

// A call while running only changes the speed; the flag keeps the loop from joining the clock
// twice. A negative speed runs left or up.
void LoopHV::start(double speedNum) {
    speed = speedNum;
    if (!isRunning_) AnimationClock::add(this);
    isRunning_ = true;
}

void LoopHV::stop() {
    if (isRunning_) AnimationClock::remove(this);
    isRunning_ = false;
}

void LoopHV::dispose() {
    stop();
    if (!loopD_) return;
    // This listener was set by build and would otherwise call back into a loop that has ended.
    loopD_->removeEventListener(DisplayObject::EVENT_REMOVED_FROM_STAGE,
                                Function(this, &LoopHV::leaveHandle));
    // A loop let go before its piece was shown must not file the copies' areas when it is.
    loopD_->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, Function(this, &LoopHV::stageHandle));
}

void LoopHV::advanceTime(double) {
    if (!d1 || !d2) return;
    const auto shift = [this](const Ref<DisplayObject>& d) {
        if (!d) return;
        if (isLoopH) {
            d->setX(d->x() + speed);
        } else {
            d->setY(d->y() + speed);
        }
    };
    // Bound clips get the same shift as their copies, so their distance holds until a copy jumps.
    shift(d1);
    shift(d2);
    for (const auto& bind : bindDV_) {
        shift(bind.d1);
        shift(bind.d2);
    }
    jumpTests();
    // Comes after the jumps, so the layer updates from the copies' final positions of this tick.
    if (zwbg_) zwbg_->updateX();
}

// The first two tests serve a positive speed, the last two a negative one. With a size of 800, a
// d2 at 801 beside a d1 at 6 goes to 6 - 800 + 5 = -789; running left, a d1 at -801 beside a d2 at
// -6 goes to -6 + 800 - 5 = 789. Each test reads positions that the ones before it may have
// changed.
void LoopHV::jumpTests() {
    const auto pos = [this](const Ref<DisplayObject>& d) { return isLoopH ? d->x() : d->y(); };
    const auto size = [this](const Ref<DisplayObject>& d) { return isLoopH ? d->width() : d->height(); };
    const auto place = [this](const Ref<DisplayObject>& d, double at) {
        if (isLoopH) {
            d->setX(at);
        } else {
            d->setY(at);
        }
    };
    if (pos(d1) > size(d1)) {
        place(d1, pos(d2) - size(d1) + kSeam);
        resetDisplay(1);
    }
    if (pos(d2) > size(d2)) {
        place(d2, pos(d1) - size(d2) + kSeam);
        resetDisplay(2);
    }
    if (pos(d2) < -size(d2)) {
        place(d2, pos(d1) + size(d1) - kSeam);
        resetDisplay(2);
    }
    if (pos(d1) < -size(d1)) {
        place(d1, pos(d2) + size(d2) - kSeam);
        resetDisplay(1);
    }
}

// Must run after copy k has been placed, since the bound clips and the listeners go by its new
// position.
void LoopHV::resetDisplay(int k) {
    const Ref<DisplayObject> copy = k == 1 ? d1 : d2;
    const Point origin = dc->localToGlobal({0, 0});
    const Point copyAt =
        copy->parent() ? copy->parent()->localToGlobal({copy->x(), copy->y()}) : Point{copy->x(), copy->y()};
    for (auto bind = bindDV_.rbegin(); bind != bindDV_.rend(); ++bind) {
        const Ref<DisplayObject> bound = k == 1 ? bind->d1 : bind->d2;
        if (!bound || !bind->srcD || !bound->parent()) continue;
        const auto srcParent = bind->srcD->parent();
        // The hidden source clip is not shifted by the loop, so its distance from the holder's
        // origin still gives the offset from a copy. With the origin at 50 and the source at 180,
        // that is 130, and a copy now at 845 gets its bound clip at 975.
        const Point srcAt =
            srcParent ? srcParent->localToGlobal({bind->srcD->x(), bind->srcD->y()}) : bind->srcD->position();
        const Point offset{srcAt.x - origin.x, srcAt.y - origin.y};
        const Point wanted =
            isLoopH ? Point{copyAt.x + offset.x, srcAt.y} : Point{srcAt.x, copyAt.y + offset.y};
        // Bound clips live in the source's parent and not in the holder, so the global position is
        // converted for that parent. Only the axis of the loop is set.
        const Point local = bound->parent()->globalToLocal(wanted);
        if (isLoopH) {
            bound->setX(local.x);
        } else {
            bound->setY(local.y);
        }
    }
    // Walks a copy of the list, so a listener may add or remove listeners; one that throws does
    // not stop the rest.
    for (const auto& fun : std::vector(resetDisplayFunV_)) guardQuietly([&] { fun(copy); });

    const Value areas = k == 1 ? d1AreaArr_ : d2AreaArr_;
    for (const Value& area : areas.items()) {
        const Value border = area.opt("setObj");
        const Value riders = border.opt("parr");
        if (!riders.isList()) continue;
        // The copy has jumped away from under its riders, so they are made to fall. Walking a copy
        // of the list keeps the loop steady if a fall changes it.
        const Value copyOfRiders = riders.shallowCopy();
        for (const Value& item : copyOfRiders.items()) {
            const auto rider = item.as<ZGameSprite>();
            if (rider && rider->stage() && rider->cfy && !rider->isDispose()) rider->cfy->fall(border);
        }
    }
}

void LoopHV::addBind(const Ref<DisplayObject>& bo) {
    if (!bo || !d1 || !d2) return;
    const auto holder = bo->parent();
    const auto clip = bo.as<ZClip>();
    // Only a clip can be copied to travel with both halves; anything else stays where it is.
    if (!holder || !clip) return;
    const Point boAt = holder->localToGlobal(bo->position());
    const Point firstAt = d1->parent()->localToGlobal(d1->position());
    const Point secondAt = d2->parent()->localToGlobal(d2->position());
    // The clip's offset from the first copy, applied to the second to find its twin's place: a
    // clip at 130 with the copies at 0 and 795 gets its twin at 925.
    const Point p{boAt.x - firstAt.x, boAt.y - firstAt.y};
    const Point twin = holder->globalToLocal({secondAt.x + p.x, secondAt.y + p.y});

    Bind bind{bo, p, copyClip(*clip), copyClip(*clip)};
    bind.d1->setPosition(bo->x(), bo->y());
    bind.d2->setPosition(twin.x, twin.y);
    holder->addChild(bind.d1);
    holder->addChild(bind.d2);
    // The source stays in its parent, stopped and hidden, because resetDisplay measures from it.
    clip->stop();
    bo->setVisible(false);
    bindDV_.push_back(std::move(bind));
}

// Gives the bound clips that travel with d, the latest binding first. Null if d is neither copy or
// nothing is bound.
Value LoopHV::getBindArr(const Ref<DisplayObject>& d) const {
    if (!d || (d != d1 && d != d2) || bindDV_.empty()) return nullptr;
    const Value list = Value::list();
    for (auto bind = bindDV_.rbegin(); bind != bindDV_.rend(); ++bind)
        list.push(d == d1 ? bind->d1 : bind->d2);
    return list;
}

// Affects only the clips bound to the given copy; those of the other keep their state.
void LoopHV::setBindVisible(bool b, const Ref<DisplayObject>& d) {
    if (!d || (d != d1 && d != d2)) return;
    for (const auto& bind : bindDV_) {
        const auto& bound = d == d1 ? bind.d1 : bind.d2;
        if (bound) bound->setVisible(b);
    }
}

void LoopHV::addResetDisplayListener(const Function& fun) {
    // An empty function or one already listed is ignored, so each listener is called once per jump
    // and a single removal is enough.
    if (!fun || std::ranges::find(resetDisplayFunV_, fun) != resetDisplayFunV_.end()) return;
    resetDisplayFunV_.push_back(fun);
}

void LoopHV::removeResetDisplayListener(const Function& fun) {
    std::erase(resetDisplayFunV_, fun);
}

}  // namespace quorin
