#include "game/actor/ZGameSprite.h"
#include "game/camera/CameraLogic.h"
#include "game/camera/GotoCameraLogic.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/effect/HitTextEffect.h"
#include "game/reward/ShowPropLogic.h"
#include "game/ui/ZSkillIco.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldContent.h"
#include "hitcheck/GameHitCheck.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"

// Freezing and resuming the actors, and the ordered teardown when the scene is left.

namespace quorin {
namespace {

using C = ZWorld;

/// Every step of the teardown logs its failure under this label and lets the next step run.
constexpr std::string_view kDisposeErr = "ZWorldDisposeErr:";
constexpr std::string_view kLayersErr = "ZWorldDisposeErr0:";
constexpr std::string_view kEventErr = "ZWorldDisposeErr2:";

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("stop", &C::stop)
                          .method("play", &C::play)
                          .method("dispose", &C::dispose)
                          .method("addWorldDispose", &C::addWorldDispose)
                          .method("removeWorldDispose", &C::removeWorldDispose)
                          .field("isDispose", &C::isDispose)
                          .field("isStop", &C::isStop);

template <class T>
void setFrozen(const std::vector<Ref<T>>& actors, bool isFrozen) {
    // A copy: stopping or playing a clip may run its script.
    const std::vector<Ref<T>> walk(actors.rbegin(), actors.rend());
    for (const auto& actor : walk) {
        actor->isStopEffect = isFrozen;
        if (isFrozen) {
            actor->stop();
        } else {
            actor->play();
        }
    }
}

/// Disposes each from the last to the first, whatever one of them throws, and empties the list.
template <class T>
void disposeAll(std::vector<Ref<T>>& list) {
    const std::vector<Ref<T>> walk(list.rbegin(), list.rend());
    list.clear();
    for (const auto& item : walk) guardQuietly([&] { item->dispose(); });
}

}  // namespace

struct ZWorld::Lifecycle : WorldFacet {
    using WorldFacet::WorldFacet;

    void disposeLayers() const;

    /// What dies first with the world.
    std::vector<Ref<Object>> worldDisplayCatch;
};

void ZWorld::stop() {
    isStop = true;
    setFrozen(worldSprites, true);
    setFrozen(propV, true);
}

void ZWorld::play() {
    isStop = false;
    setFrozen(worldSprites, false);
    setFrozen(propV, false);
}

void ZWorld::addWorldDispose(const Ref<Object>& o) {
    auto& list = lifecycle_->worldDisplayCatch;
    if (o && std::ranges::find(list, o) == list.end()) list.push_back(o);
}

void ZWorld::removeWorldDispose(const Ref<Object>& o) {
    auto& list = lifecycle_->worldDisplayCatch;
    if (const auto found = std::ranges::find(list, o); found != list.end()) list.erase(found);
}

// Each step has a guard of its own, so that one failure cannot leave actors, scripts or `instance` alive
// past the world: listeners of the dispose event always find it empty and no longer the live one.
void ZWorld::dispose() {
    if (isDispose) return;
    isDispose = true;
    const auto step = [](auto&& work) { guard(kDisposeErr, work); };

    step([&] { disposeAll(lifecycle_->worldDisplayCatch); });
    step([&] {
        if (ShowPropLogic::instance) ShowPropLogic::instance->dispose();
    });
    step([&] { stopCameraTween(); });
    step([&] { disposeAroundSoundPlayer(); });
    step([&] {
        lightShadowV = nullptr;
        dropMotionCache();
    });
    step([&] {
        if (const auto check = std::exchange(hitCheck, nullptr)) check->dispose();
    });
    step([&] {
        if (Util::addAroundSound == Function(this, &ZWorld::addAroundSound)) Util::addAroundSound = nullptr;
    });
    step([&] {
        if (he2) he2->dispose();
    });
    step([&] {
        if (const auto content = std::exchange(zwc, nullptr)) content->dispose();
    });
    step([&] { ZSkillIco::clearSkillUICatch(); });
    step([&] { ZClip::removeDisplayNameListener(Function(this, &ZWorld::displayNameHandle)); });
    step([&] { stopAroundSounds(); });
    step([&] {
        if (touchQuad) touchQuad->removeFromParent(true);
    });
    step([&] { disposeLights(); });
    step([&] { removeFromParent(); });
    step([&] {
        if (const auto camera = std::exchange(followDisplay, nullptr)) camera->dispose();
    });
    step([&] { disposeOverlay(); });
    guard(kLayersErr, [&] { lifecycle_->disposeLayers(); });
    step([&] {
        if (const auto boxes = std::exchange(gcl, nullptr)) boxes->dispose();
    });
    step([&] {
        if (const auto camera = std::exchange(cl, nullptr)) camera->dispose();
    });
    step([&] {
        if (const auto numbers = std::exchange(he, nullptr)) numbers->dispose();
    });
    step([&] { disposeAll(worldSprites); });
    step([&] { disposeAll(propV); });
    step([&] {
        ExecZScript::initExecCatch();
        ExecZScript::setGobj(nullptr);
    });
    if (instance == this) instance = nullptr;

    guard(kEventErr, [&] { dispatchEventWith(EVENT_DISPOSE); });
    Sprite::dispose();
}

void ZWorld::Lifecycle::disposeLayers() const {
    auto& zw = world;
    if (zw.bgSp) zw.bgSp->dispose();
    for (const auto& group : {zw.fBgSp, zw.mBgSp, zw.bBgSp, zw.lfBgSp}) {
        if (!group) continue;
        Util::clearDisposeDisplay(group);
        group->dispose();
    }
    Util::clearDisposeDisplay(&zw);
}

}  // namespace quorin
