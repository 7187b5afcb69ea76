#include "logic/service/RecoverHP.h"

#include "game/actor/ZGameSprite.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

/// Below this share of the maximum the healer heals, and up to the second.
constexpr double kNeedShare = 0.6;
constexpr double kHealUpToPercent = 70;
constexpr std::string_view kHealAction = "加血";
constexpr int kOrbs = 10;
constexpr std::string_view kOrbHeal = "10%";
constexpr uint32_t kOrbColor = 0x00FF66;
constexpr int kOrbForm = 1;
/// Game-clock time from the heal to the talk going on.
constexpr double kHealMs = 2000;

}  // namespace

Ref<RecoverHP> RecoverHP::instance;

Ref<RecoverHP> RecoverHP::getInstance() {
    return Util::managedInstance(instance);
}

Value RecoverHP::start() {
    money = 0;
    const auto hero = player();
    const auto healer = npc();
    if (!hero || hero->hp >= hero->maxHP * kNeedShare) {
        say(healer, "你的身体看起来很好，不需要恢复啦");
        waitTap();
        return Value(this);
    }
    hide(healer);
    heal(healer);
    ZSetTimeout::setTimeout(bind(&RecoverHP::sendClose), kHealMs);
    return Value(this);
}

void RecoverHP::heal(const Ref<ZGameSprite>& healer) {
    if (!healer) return;
    if (healer->getIsExistLabel(kHealAction)) {
        // The action's own clip data does the healing.
        healer->isHoleMovie = false;
        healer->gotoPlayLabel(std::string(kHealAction));
        return;
    }
    Util::callPlugin("magicAddHP", healer, kOrbs, "", nullptr, kOrbHeal, kOrbColor, 1, kOrbForm,
                     kHealUpToPercent);
}

void RecoverHP::dispose() {
    Util::releaseInstance(instance, this);
    NpcService::dispose();
}

}  // namespace quorin
