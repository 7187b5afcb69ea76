/*
 * Starts a frame's particles and emitters on a clip, keeps particles up with the clip's moves, and
 * scales root motion. showParticles starts plain items at once but stores those flagged fmove,
 * which flushMovePeo shows later. setX and setY gather moves behind that one timer callback, which
 * refreshes stored items, trails and followers together. A split particle belongs to the clip's
 * parent instead of the clip, so splitParentCatch and followPeo keep track of it.
 */
#include <algorithm>
#include <cmath>

#include "game/world/ZWorld.h"
#include "movie/FollowTileX.h"
#include "movie/clip/Facets.h"
#include "movie/particle/ZEmitterSystem.h"
#include "movie/particle/ZParticle.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Preferences.h"

namespace quorin {
namespace {

/// Moves are gathered for this long before particles and trails catch up, which they do at most this often.
constexpr double kGatherMovesMs = 10;
constexpr double kRefreshSpacingMs = 30;
constexpr int kTagChoices = 100;

/// Unlike `childAs`, it is not put off by a child of another kind that has the same name.
template <class T>
Ref<T> childNamed(const Sprite& container, std::string_view name) {
    for (int index = 0; index < container.numChildren(); ++index) {
        const auto child = container.getChildAt(index);
        if (const auto found = child->name == name ? child.as<T>() : nullptr) return found;
    }
    return nullptr;
}

}  // namespace

ZClip::Particles& ZClip::particles() {
    if (!particles_) particles_ = std::make_unique<Particles>(*this);
    return *particles_;
}

// Expects particles_ to exist already. The map is emptied before its entries are walked, so
// nothing that happens as the listeners go can disturb the walk.
void ZClip::disposeParticles() {
    for (const auto& [id, zp] : std::exchange(particles_->splitParentCatch, {}))
        zp->removeEventListener(EVENT_MC_DISPOSE, bind(&ZClip::delSplitCatchHandle));
    particles_->followPeo.clear();
    particles_->movePeoCatch.clear();
    if (ZSetTimeout::instance) ZSetTimeout::clearTimeout(bind(&ZClip::flushMovePeo));
}

// A frame's particles and emitters.

void ZClip::showParticles(const Value& peo) {
    for (const Value& item : lastFirst(peo)) {
        // Starting an item runs handlers that may dispose the clip, so this is asked again before
        // each item.
        if (isDispose()) return;

        item.set("libObj", libObj_);
        if (item["id"].isAbsent() || (item["showCon"].isPresent() && !checkIsShowEffect(item))) continue;

        if (item["uattackShow"]) {
            uattackP = item;
        } else if (item["fmove"]) {
            auto& items = particles().movePeoCatch;
            if (std::ranges::find(items, item.identity(), &Value::identity) == items.end())
                items.push_back(item);
        } else if (Util::isShowParticle()) {
            particles().start(item);
        }
    }
}

void ZClip::Particles::start(const Value& item) {
    const std::string id = item["id"].str();
    Ref<ZParticle> zp = childNamed<ZParticle>(clip, id);
    // A split particle sits in the clip's parent, where the search among the clip's children
    // cannot find it.
    if (const auto split = splitParentCatch.find(id); !zp && split != splitParentCatch.end())
        zp = split->second;

    const bool isNew = !zp;
    if (isNew) {
        zp = make<ZParticle>();
        zp->name = id;
        clip.addAnnounced(zp);
        if (clip.isDispose()) return;
        if (item["bind"].isPresent()) clip.bindingPoints().add({.p = item});
    }

    if (zp->start(item, &clip) && item["split"]) {
        splitDisplayParent(zp);
        if (isNew && item["fld"]) {
            splitParentCatch.insert_or_assign(id, zp);
            zp->addEventListener(EVENT_MC_DISPOSE, clip.bind(&ZClip::delSplitCatchHandle));
        }
        if (isNew && item["flm"]) {
            std::erase_if(followPeo, [](const auto& follower) { return follower->isDisposed(); });
            followPeo.push_back(zp);
        }
    }
    // Comes after the split, because floorY is in the particle's own coordinates and these depend
    // on its parent.
    if (isNew && item["checkFloor"]) setParticleFloor(*zp);
}

void ZClip::addAnnounced(const Ref<DisplayObject>& d) {
    addChild(d);
    mcNameHandle({}, d);
    nameListener(d);
}

// Matches the particle itself and not its id, so an entry that has since been given another
// particle under the same id stays.
void ZClip::delSplitCatchHandle(const Event& event) {
    std::erase_if(particles_->splitParentCatch,
                  [&](const auto& split) { return split.second == event.currentTarget; });
}

void ZClip::Particles::setParticleFloor(ZParticle& zp) const {
    if (const auto container = clip.parent())
        zp.floorY = zp.globalToLocal(container->localToGlobal({0, clip.y()})).y;
}

// Moves a display into the clip's parent. Its own scale and rotation are reset first, so that it
// takes those of the clip: an offset of (10, 0) in an unrotated clip at (100, 50) with scale 2
// becomes (120, 50). Without a parent nothing changes.
void ZClip::Particles::splitDisplayParent(const Ref<DisplayObject>& d) const {
    const auto container = clip.parent();
    if (!container) return;

    d->setScaleX(1);
    d->setScaleY(1);
    d->setRotation(0);
    d->setTransformationMatrix(d->transformationMatrix().then(clip.transformationMatrix()));
    container->addChild(d);
}

Ref<ZParticle> ZClip::getParticleByName(std::string_view name) const {
    if (const auto child = childNamed<ZParticle>(*this, name)) return child;
    if (!particles_) return nullptr;

    const auto split = particles_->splitParentCatch.find(name);
    return split != particles_->splitParentCatch.end() && split->second->parent() ? split->second : nullptr;
}

void ZClip::showEmitters(const Value& peo2) {
    for (const Value& item : lastFirst(peo2)) {
        if (isDispose()) return;

        item.set("libObj", libObj_);
        if (item["id"].isAbsent() || childNamed<ZEmitterSystem>(*this, item["id"].str())) continue;

        const auto emitter = make<ZEmitterSystem>(libObj_, item["libName"].str());
        emitter->name = item["id"].str();
        emitter->setTouchable(touchable());
        emitter->setPosition(item["x"].numberOr(0), item["y"].numberOr(0));
        if (const Value s = item["s"]; s.isPresent()) emitter->setScale(s.toNumber());
        if (const Value r = item["r"]; r.isPresent()) emitter->setRotation(toRadians(r.toNumber()));
        if (const Value b = item["b"]; b.isPresent()) emitter->setBlendMode(Util::getBlendMode(b.str()));
        // Mirrors whatever the sign so far: with s at -2 the scale stays -2, where a plain
        // negation would turn it back to 2.
        if (item["fh"]) emitter->setScaleX(-std::abs(emitter->scaleX()));
        if (item["fv"]) emitter->setScaleY(-std::abs(emitter->scaleY()));
        addAnnounced(emitter);
    }
}

// The clip's own moves.

void ZClip::setX(double x) {
    if (x == ZSprite::x()) return;
    // A move that finds a refresh pending carries it out first, still at the old position. Steady
    // movement is thus refreshed along the way and does not have to wait for a pause.
    if (particles_ && particles_->delayMovePeoX) flushMovePeo();

    ZSprite::setX(x);
    followMove();
    const bool hasTrails = effects_ && !effects_->ftxCatch.empty();
    // particles() creates the state if need be, since a clip with trails may have none yet to hold
    // the delay.
    if (hasTrails || (particles_ && (!particles_->movePeoCatch.empty() || !particles_->followPeo.empty())))
        particles().delayMovePeoX = ZSetTimeout::setTimeout(bind(&ZClip::flushMovePeo), kGatherMovesMs);
}

void ZClip::setY(double y) {
    if (y == ZSprite::y()) return;
    if (particles_ && particles_->delayMovePeoY) flushMovePeo();

    ZSprite::setY(y);
    followMove();
    if (particles_ && !particles_->movePeoCatch.empty())
        particles_->delayMovePeoY = ZSetTimeout::setTimeout(bind(&ZClip::flushMovePeo), kGatherMovesMs);
}

void ZClip::followMove() {
    guardQuietly([&] {
        if (effects_) effects_->formatFollow();
        flushBindDisplay();
    });
}

void ZClip::flushMovePeo() {
    if (!stage() || !Util::isShowParticle()) return;

    Particles& state = particles();
    ZSetTimeout::clearTimeout(bind(&ZClip::flushMovePeo));
    // Cleared before the spacing test, so a refresh that is skipped no longer counts as pending.
    // After a refresh at 1000, a call at 1020 is skipped and one at 1030 goes through.
    state.delayMovePeoX = state.delayMovePeoY = 0;
    if (Clock::now() - state.parentCreatTime < kRefreshSpacingMs) return;

    state.parentCreatTime = Clock::now();
    for (const Value& item : std::vector(state.movePeoCatch.rbegin(), state.movePeoCatch.rend()))
        showPEO(item);
    if (effects_)
        for (const auto& trail : std::vector(effects_->ftxCatch)) trail->flushMove();
    state.moveFollowers();
}

// Followers live in the clip's parent, so the x and y of their items are taken through the clip's
// matrix: (10, 0) in an unscaled, unrotated clip at (100, 50) gives (110, 50). A follower that
// fails the first test is dropped for good.
void ZClip::Particles::moveFollowers() {
    std::erase_if(followPeo, [](const Ref<ZParticle>& zp) {
        return zp->isDisposed() || !zp->stage() || zp->isBomb() || zp->isLabelModifyDispose();
    });
    for (const auto& zp : followPeo) {
        const Point point{zp->pobj()["x"].numberOr(0), zp->pobj()["y"].numberOr(0)};
        zp->setPosition(clip.transformationMatrix().transformPoint(point));
    }
}

Ref<ZParticle> ZClip::showPEO(const Value& peo) {
    if (peo["showCon"].isPresent() && !checkIsShowEffect(peo)) return nullptr;

    Particles& state = particles();
    // Made once and then kept, so later calls for the same id arrive at the same name and reuse
    // the particle, while other clips under the same parent will hardly share it.
    if (state.zpTmpName.empty())
        state.zpTmpName = fmt::format("{}_{}", quorin::toText(Clock::date()), Random::below(kTagChoices));

    const std::string systemName = fmt::format("{}_{}", peo["id"], state.zpTmpName);
    const auto container = parent();
    const Ref<ZWorld> world = ZWorld::instance;
    Ref<ZParticle> zp = container ? childNamed<ZParticle>(*container, systemName) : nullptr;
    // A light was taken out of the parent and handed to the world, so it has to be looked up
    // there.
    if (!zp && world) zp = world->getLightByName(systemName).as<ZParticle>();

    if (!zp || zp->isDisposed()) {
        zp = make<ZParticle>();
        zp->name = systemName;
        state.splitDisplayParent(zp);
        zp->setPosition(0, 0);
        if (peo["isLight"] && container && world) {
            zp->removeFromParent();
            world->addLight(zp, container);
        }
    }
    // NaN means that no floor has been set, so a reused particle keeps its first one.
    if (peo["checkFloor"] && isNaN(zp->floorY)) state.setParticleFloor(*zp);
    zp->addStart(peo, this);
    return zp;
}

void ZClip::cancelMoveParticle(std::string_view name) {
    if (particles_ && name.empty()) particles_->movePeoCatch.clear();
}

// Root motion.

Value ZClip::getScaleMo(const Value& frameObj) {
    const Value fmo = frameObj.opt("fmo");
    if (fmo.isAbsent()) return nullptr;

    const Ref<ZWorld> world = ZWorld::instance;
    if (const Value known = world ? world->getPOScale(fmo, realScale_) : fmo.get(realScale_)) return known;

    const Value scaled = Value::record({{"x", fmo["x"].numberOr(0) * realScale_},
                                        {"y", fmo["y"].numberOr(0) * realScale_},
                                        {"moveType", fmo["moveType"]}});
    world ? world->setPOScale(fmo, realScale_, scaled) : fmo.put(realScale_, scaled);
    return scaled;
}

void ZClip::getFrameMoveObj(int frameIndex, const Function& getFrameMoveRet,
                            const std::vector<Value>& argas) {
    // The Ref keeps the clip alive until the content arrives, which may be later if the worker
    // supplies it. The motion goes in front: argas of {a, b} reach the callback as (motion, a, b).
    getFrameObject(frameIndex, [self = Ref(this), getFrameMoveRet, argas](const Value& content) {
        std::vector<Value> arguments = argas;
        arguments.insert(arguments.begin(), self->getScaleMo(content));
        guardQuietly([&] { getFrameMoveRet.apply(arguments); });
    });
}

}  // namespace quorin
