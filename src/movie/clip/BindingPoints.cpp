/*
 * Keeps other displays in step with a clip's frames: effects tied to named points, and animations
 * that its areas call for. `bindEffect` records an effect, and `flushBindEffect`, run at once and
 * again at the end of each frame, looks up its point and moves it, ends it or emits a burst.
 * `areaClipFlush` builds a display for each new area that names an animation and remembers it in
 * `a_o_catch`, where it stays until `flushAreaClip` or `disposeAreaDisplays` takes it out. Both
 * stores are made on first use.
 */
#include <algorithm>

#include "movie/FollowTileX.h"
#include "movie/clip/Facets.h"
#include "movie/particle/ZParticle.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

// An area id that names an animation: "skeleton_NAME" of the clip's own library, or "lib:LIBRARY_NAME".
constexpr std::string_view kOwnPrefix = "skeleton_";
constexpr std::string_view kLibraryPrefix = "lib:";

bool namesAnimation(std::string_view areaId) {
    return areaId.starts_with(kOwnPrefix) || areaId.starts_with(kLibraryPrefix);
}

// `areaId` must have passed `namesAnimation`, since the second branch cuts its prefix off
// unchecked. The last underscore divides the path: "lib:fire_big_loop" means "loop" in library
// "fire_big", so an animation named this way cannot contain one. If that library is not loaded,
// the clip's own is searched.
Ref<DisplayObject> makeAnimation(std::string_view areaId, const Value& ownLib) {
    if (areaId.starts_with(kOwnPrefix))
        return Util::newMovieDisplay(ownLib, areaId.substr(kOwnPrefix.size()));

    const std::string_view path = areaId.substr(kLibraryPrefix.size());
    const Value lib = ZAssetManager::getInstance()->getLibObj(text::beforeLast(path, "_"));
    return Util::newMovieDisplay(lib.isPresent() ? lib : ownLib, text::afterLast(path, "_"));
}

/// Makes it as wide as the area, and stands it on the middle of the area's bottom edge.
void fitToArea(const Ref<DisplayObject>& display, const Value& area) {
    display->name = area["id"].str();
    if (const Value b = area["b"]) {
        Util::addBlendMode(b.view());
        trySetBlendMode(*display, b.view());
    }
    if (const Value alpha = area["a"]; alpha.isPresent()) display->setAlpha(alpha.toNumber());
    // An area 100 wide and a display 50 wide give scale 2, for the height as well. A width of 0 or
    // NaN leaves the scale alone. Mirroring has to come after this, or the new scale would undo
    // it.
    if (const double width = display->width(); truthy(width))
        display->setScale(area["w"].numberOr(width) / width);
    if (area["xr"]) IMovieDisplay::of(display)->turnDirection();
    if (area["yr"]) display->setScaleY(-display->scaleY());
    // The shift halves the whole part of the width: x 10, w 41, y 20 and h 30 give the point 30,
    // 50.
    display->setPosition(area["x"].numberOr(0) + (area["w"].toInt() >> 1),
                         area["y"].numberOr(0) + area["h"].numberOr(0));
}

}  // namespace

// Binding points.

ZClip::BindingPoints& ZClip::bindingPoints() {
    if (!bindingPoints_) bindingPoints_ = std::make_unique<BindingPoints>(*this);
    return *bindingPoints_;
}

Value ZClip::getBindData(Key bind, int frameIndex) const {
    const Value byFrame = mcObj_.opt("effectMoveInfo");
    // An index of -1 stands for the current frame.
    const Value point = byFrame ? byFrame[frameIndex == -1 ? currFrame : frameIndex].opt(bind) : Value();
    return point.isPresent() ? point : nullptr;
}

void ZClip::bindEffect(const Ref<ZClip>& effect, const Value& p) {
    if (isDispose()) return;

    // The entry goes in before the flush, so the effect reaches its point now and not a frame
    // later. The listener drops the entry when the effect is disposed from elsewhere.
    bindingPoints().add({.p = p, .mc = effect});
    effect->addEventListener(EVENT_MC_DISPOSE, bind(&ZClip::effectBindDispose));
    flushBindEffect();
}

void ZClip::effectBindDispose(const Event& event) {
    std::erase_if(bindingPoints_->bindEffectArr,
                  [&](const auto& bound) { return bound->mc == event.currentTarget; });
}

// `bindingPoints_` must exist. Callers see to that.
void ZClip::flushBindEffect() {
    const auto& entries = bindingPoints_->bindEffectArr;
    if (entries.empty() || mcObj_.opt("effectMoveInfo").isAbsent()) return;

    // Walks a copy, newest first, because ending or disposing an effect erases entries from the
    // array meanwhile.
    for (const auto& bound : std::vector(entries.rbegin(), entries.rend())) {
        if (isDispose()) return;

        const Value point = getBindData(bound->p["bind"].toKey());
        if (point.isAbsent()) {
            // With no point in this frame, an effect without bindDispose stays where it is and
            // waits for the point to return. Entries that hold no effect are dropped at once.
            if (bound->p["bindDispose"] || !bound->mc) bindingPoints_->disposeBind(bound);
        } else if (bound->mc) {
            BindingPoints::moveEffect(*bound, point);
        } else if (bound->ftx) {
            bound->ftx->flushMove();
        } else {
            bindingPoints_->emitBurst(bound->p);
        }
    }
}

void ZClip::BindingPoints::moveEffect(Bound& bound, const Value& point) {
    ZClip& effect = *bound.mc;
    const Point position{point["x"].numberOr(0), point["y"].numberOr(0)};
    // The offset is taken at the first move and then kept. An effect at 30, 10 bound to a point at
    // 20, 10 keeps 10, 0, so when the point goes to 25, 15 the effect goes to 35, 15. With
    // forceBind it sits on the point itself.
    if (!bound.offset) bound.offset = bound.p["forceBind"] ? Point() : effect.position() - position;

    effect.setPosition(position + *bound.offset);
    effect.setRotation(point["r"].numberOr(0));
    if (const Value al = point["al"]; al.isPresent()) effect.setAlpha(al.toNumber());
    if (!bound.p["bindW"]) return;

    // An effect that shows nothing yet has no width to go by.
    if (!truthy(bound.srcW)) bound.srcW = effect.width() / effect.scaleX();
    // `srcW` is the width at scale 1, measured once: 80 wide at scale 2 gives 40, and a point with
    // w 60 then sets scale 1.5. While it is 0 or NaN, the next frame measures again.
    if (const Value w = point["w"]; w.isPresent() && truthy(bound.srcW))
        effect.setScaleX(w.toNumber() / bound.srcW);
}

void ZClip::BindingPoints::emitBurst(const Value& item) const {
    const auto zp = clip.addNew<ZParticle>();
    // Nothing starts a burst again, and there is a new one in every frame.
    zp->completeDispose = true;
    if (!zp->start(item, &clip)) return zp->dispose();

    if (item["split"]) clip.particles().splitDisplayParent(zp);
    if (item["checkFloor"]) clip.particles().setParticleFloor(*zp);
}

void ZClip::BindingPoints::disposeBind(const std::shared_ptr<Bound>& bo) {
    // Erasing first makes a second call harmless, and if ending the effect disposes it,
    // `effectBindDispose` finds nothing left to remove.
    if (std::erase(bindEffectArr, bo) == 0) return;

    if (bo->mc) {
        clip.effects().endEffect(bo->mc);
    } else if (bo->ftx) {
        bo->ftx->delayDispose();
    }
}

// Area displays.

void ZClip::areaClipFlush() {
    if (currArea.isAbsent()) return;
    if (!areaDisplays_) areaDisplays_ = std::make_unique<AreaDisplays>();

    auto& shown = areaDisplays_->a_o_catch;
    for (const Value& area : lastFirst(currArea)) {
        const Value id = area.opt("id");
        if (isDispose() || !namesAnimation(id.view())) continue;
        // Compares the records themselves, not their ids: an area that several frames share is
        // built once, while another record with the same id gets its own display.
        if (std::ranges::any_of(shown, [&](const auto& entry) { return entry.area.same(area); })) continue;

        Ref<DisplayObject> display;
        guardQuietly([&] {
            display = makeAnimation(id.view(), libObj_);
            if (!display) return;

            fitToArea(display, area);
            addChild(display);
            // In a stopped clip the new display is not started.
            if (isPlay()) IMovieDisplay::of(display)->play();
        });
        // Recorded even if making it failed, so the same area is not tried again in every frame. A
        // display that was made before the failure is kept here too, and is disposed with the
        // rest.
        shown.push_back({area, display});
    }
}

void ZClip::flushAreaClip(std::string_view aoID) {
    if (!areaDisplays_) return;

    const auto hasId = [&](const AreaDisplays::Entry& entry) { return entry.area["id"] == aoID; };
    // The copy still holds the displays once their entries are erased. They have to be erased
    // before the flush below, which would otherwise take those areas for shown.
    const auto shown = areaDisplays_->a_o_catch;
    if (std::erase_if(areaDisplays_->a_o_catch, hasId) == 0) return;

    for (const auto& entry : shown)
        if (hasId(entry)) Util::disposeDisplay(entry.zcs);
    // Rebuilds from `currArea` alone, so a display whose area is no longer listed there does not
    // come back.
    areaClipFlush();
}

void ZClip::disposeAreaDisplays() {
    // `areaDisplays_` must exist. The list is emptied before the first display is disposed, so
    // nothing called meanwhile finds a dead entry in it.
    for (const auto& entry : std::exchange(areaDisplays_->a_o_catch, {})) Util::disposeDisplay(entry.zcs);
}

}  // namespace quorin
