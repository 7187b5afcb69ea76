#include "game/combat/Ghost.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "game/reward/ShowPropLogic.h"
#include "movie/display/ZImage.h"
#include "platform/gpu/BlendMode.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"

// The attack key of the default fighter, and the trail of its weapon.

namespace quorin {
namespace {

using C = RMBasicPerson;

/// A copy of the weapon every this many ms of game time.
constexpr double kTrailMs = 100;
/// The texture group of the weapon's pictures.
constexpr std::string_view kWeaponGroup = "wuqi";
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

void RMBasicPerson::key_a(bool isKeyDown) {
    dispatchEventWith(EVENT_KEY_LISTENER, false, Value::record({{"type", "key_a"}, {"isDown", isKeyDown}}));
    // A release always lets go of the key, whatever keeps its label from playing.
    if (!isKeyDown) keyA = 0;
    if (eLabel.starts_with("起身")) {
        clickQishen();
        return;
    }
    if (isDie || p_zgs() || isUnderAttack()) return;
    if (!isKeyDown) {
        keyUpLogic("keyA");
        return;
    }

    clickQishenNum = 0;
    keyA = 1;
    if (parentClick == "keyA" && clickA("keyA")) return;
    const Ref<RMBasicPerson> self(this);
    if (!isFly()) {
        if (ShowPropLogic::check(self)) {
            if (getIsExistLabel("拿道具")) gotoPlayLabel("拿道具");
            return;
        }
        if (gotoPlayLabel(firstActLabel).isPresent()) parentClick = "keyA";
        return;
    }
    if (text::contains(getCurrLabel(), "飞") && getIsExistLabel("飞攻击")) {
        gotoPlayLabel("飞攻击");
        return;
    }
    const std::string jumpAttack = "跳" + firstActLabel;
    if (!getIsExistLabel(jumpAttack)) return;
    if (checkAutoUnHold() && !isUnderAttack() && !isXuanyuning) isHoleMovie = false;
    if (!isXuanyuning) gotoPlayLabel(jumpAttack);
}

void RMBasicPerson::wuqiGhostStart() {
    if (wuqiGhostTime != 0) return;
    wuqiGhostTime = ZSetTimeout::setInterval(bind(&C::wuqiGhostThread), kTrailMs);
}

void RMBasicPerson::wuqiGhostStop() {
    if (wuqiGhostTime != 0 && ZSetTimeout::instance) ZSetTimeout::clearInterval(wuqiGhostTime);
    wuqiGhostTime = 0;
}

void RMBasicPerson::wuqiGhostThread() {
    const auto layer = parent();
    const auto weapon = getChildByTextureGroupName(kWeaponGroup);
    if (!layer || !weapon || !weapon->texture()) return;

    const auto ghost = make<Ghost>(weapon->texture());
    ghost->setBlendMode(BlendMode::ADD);
    ghost->setColor(weapon->color());
    // The weapon's matrix holds its pivot; joined with the fighter's it places the copy in the fighter's
    // layer.
    ghost->setTransformationMatrix(weapon->transformationMatrix().then(transformationMatrix()));
    layer->addChildAt(ghost, 0);
    ghost->start();
}

// A developer's aid: the weapon flickers in random colours, and all else is drawn plain.
void RMBasicPerson::enterFrameBigSwordHandle() {
    for (const auto& child : children()) {
        const auto image = Value(child).as<ZImage>();
        if (!image) continue;
        const Value group = getTextureGroupName(image->displayLibName());
        image->setColor(group == kWeaponGroup ? toUint(std::trunc(Random::next() * kWhite)) : kWhite);
    }
}

}  // namespace quorin
