/*
 * Shakes the world, zooms its layers and drops cave pillars over the visible stretch. The shake is
 * handed to a ShakeLogic made at the first call, and a usable scale passed along with it goes on
 * to shakeScale. fallHit works apart from both, and only in a scene whose properties turn fallRock
 * on.
 */
#include "game/actor/ZGameSprite.h"
#include "game/world/ShakeLogic.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

// The screen shake, its punch zoom and the stone pillars of a cave.

namespace quorin {
namespace {

using C = ZWorld;

constexpr std::string_view kCaveLibrary = "特效_洞穴特效";
constexpr std::string_view kPillarClip = "石柱";
constexpr std::string_view kPillarLabel = "空中";
constexpr std::string_view kPillarGroup = "空中石柱";
constexpr int kPillarShadowType = 2;
constexpr double kPillarShadowWidth = 2;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("shake", &C::shake, {{}, 1, 0, kNaN, 0})
                          .property("currShakeNum", &C::currShakeNum)
                          .property("currShakePowerNum", &C::currShakePowerNum)
                          .method("shakeScale", &C::shakeScale, {{}, 200})
                          .method("fallHit", &C::fallHit, {nullptr, 4})
                          .field("noShake", &C::noShake);

}  // namespace

void ZWorld::shake(double num, double timeScale, double sp, double s, int shakeType) {
    // This also holds back the zoom that comes with a shake, but not a direct call to shakeScale.
    if (noShake || isDispose) return;
    if (!shakeLogic_) shakeLogic_ = make<ShakeLogic>(Ref(this));
    shakeLogic_->shake(num, timeScale, sp, shakeType);
    // NaN and 1 both mean a shake without zoom.
    if (!isNaN(s) && s != 1) shakeScale(s);
}

int ZWorld::currShakeNum() const {
    return shakeLogic_ ? shakeLogic_->getCurrShakeNum() : 0;
}

double ZWorld::currShakePowerNum() const {
    return shakeLogic_ ? shakeLogic_->getCurrShakePowerNum() : 0;
}

// The lanes are not zoomed.
void ZWorld::shakeScale(double scale, double time) {
    for (const auto& group : {bgSp, fBgSp, mBgSp, bBgSp, lfBgSp})
        if (group) group->setScale(scale, time);
    for (const auto& layer : {floorSp, shadowSp})
        if (layer) layer->setScale(scale, time);
}

void ZWorld::fallHit(const Ref<ZGameSprite>& zg, int num) {
    if (!mcObj.opt("property").opt("fallRock").truthy() || !ZAssetManager::instance) return;
    const Value cave = ZAssetManager::instance->getLibObj(kCaveLibrary);
    if (cave.isAbsent()) return;

    // The bound is inclusive: a num of 4 drops five pillars, a negative one none.
    for (int i = 0; i <= num; ++i) {
        const auto pillar = make<ZGameSprite>(cave, kPillarClip);
        pillar->gotoPlayLabel(std::string(kPillarLabel));
        addGameSprite(pillar, Random::next() < 0.5 ? 1 : 2);
        // Pillars join the group of zg when one is given, else a group of their own.
        pillar->setGroup(zg ? zg->group() : std::string(kPillarGroup));
        pillar->setJumpY(-contentHeight());
        pillar->setScale(0.5 + 0.5 * Random::next());
        // Spread over what the camera shows: with its left at 200, a width of 800 and a draw of
        // 0.25, x is 400.
        pillar->setX(getCameraLeft() + getCameraWidth() * Random::next());
        pillar->shadowWScale = kPillarShadowWidth;
        pillar->setShadowType(kPillarShadowType);
        // A draw of 0.5 gives 25; the random part keeps the pillars from all falling alike.
        pillar->fallFun(10 + toInt(30 * Random::next()), false);
    }
}

}  // namespace quorin
