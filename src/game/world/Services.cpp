#include "game/world/ZWorld.h"

#include "game/actor/ZGameSprite.h"
#include "platform/gpu/filters/Filter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addBGMusic", &C::addBGMusic)
                          .method("removeBGMusic", &C::removeBGMusic)
                          .method("addZhaohuanEXP", &C::addZhaohuanEXP)
                          .method("addDisplayName", &C::addDisplayName)
                          .method("getDisplayByName", &C::getDisplayByName)
                          .method("showStageTip", &C::showStageTip)
                          .method("showEffectText", &C::showEffectText, {{}, {}, {}, 0xFFFFFF, 1, true})
                          .method("showEffectTextByDisplay", &C::showEffectTextByDisplay, {{}, 1, 0})
                          .method("soundWave", &C::soundWave, {{}, {}, 1.2, 0.03})
                          .method("fanxiang", &C::fanxiang, {{}, 0xFF0000, 0.5, 1000})
                          .method("addFilter", &C::addFilter)
                          .method("removeFilter", &C::removeFilter)
                          .method("getPOScale", &C::getPOScale)
                          .method("setPOScale", &C::setPOScale)
                          .field("isNotShowHitTip", &C::isNotShowHitTip)
                          .field("noShowSoundWave", &C::noShowSoundWave)
                          .field("noShowMapEffect", &C::noShowMapEffect)
                          .field("paddingX", &C::paddingX);

}  // namespace

void ZWorld::addBGMusic(std::string_view, const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::addBGMusic");
}

void ZWorld::removeBGMusic(std::string_view, const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::removeBGMusic");
}

Value ZWorld::addZhaohuanEXP(double) {
    notBuilt("ZWorld::addZhaohuanEXP");
    return nullptr;
}

void ZWorld::addDisplayName(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::addDisplayName");
}

Ref<DisplayObject> ZWorld::getDisplayByName(std::string_view) const {
    notBuilt("ZWorld::getDisplayByName");
    return nullptr;
}

void ZWorld::showStageTip() {
    notBuilt("ZWorld::showStageTip");
}

void ZWorld::showEffectText(std::string_view, double, double, uint32_t, double, bool) {
    notBuilt("ZWorld::showEffectText");
}

void ZWorld::showEffectTextByDisplay(const Ref<DisplayObject>&, int, int) {
    notBuilt("ZWorld::showEffectTextByDisplay");
}

void ZWorld::soundWave(Point, double, double, double) {
    notBuilt("ZWorld::soundWave");
}

void ZWorld::fanxiang(bool, uint32_t, double, double) {
    notBuilt("ZWorld::fanxiang");
}

void ZWorld::addFilter(const Ref<Filter>&) {
    notBuilt("ZWorld::addFilter");
}

void ZWorld::removeFilter(const Ref<Filter>&) {
    notBuilt("ZWorld::removeFilter");
}

Value ZWorld::getPOScale(const Value&, double) const {
    notBuilt("ZWorld::getPOScale");
    return nullptr;
}

void ZWorld::setPOScale(const Value&, double, const Value&) {
    notBuilt("ZWorld::setPOScale");
}

}  // namespace quorin
