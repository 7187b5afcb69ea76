/*
 * Computes a body's weight from its height and turns a corpse into a new monster in stages.
 * cadaverization asks a plugin for the monster's record and queues its library; loadPersonRet gets
 * that library, plays an effect on the corpse and starts a timer; rise then swaps the corpse for
 * the new sprite. The record {zg, data} carries the corpse and the monster's data through both
 * waits, so each stage checks again that the corpse still exists.
 */
#include "game/actor/ZGameUtil.h"

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// A body of this height weighs `kBaseWeight`; each cm more adds `kWeightPerCm`.
constexpr double kBaseHeight = 150;
constexpr double kBaseWeight = 50;
constexpr double kWeightPerCm = 0.6;
constexpr std::string_view kModelPrefix = "id:";
/// The monster rises this long after its library arrived, in ms.
constexpr double kRiseDelayMs = 300;
constexpr double kRiseEffectScale = 3;

using U = ZGameUtil;

Ref<ZClip> playOnce(std::string_view mcName, const Ref<Sprite>& layer, double x, double y) {
    const auto clip = make<ZClip>("effect", mcName);
    clip->setPosition(x, y);
    // The clip disposes itself when its frames end, so callers need not keep the returned
    // reference.
    clip->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function(&U::mcCompleteDispose));
    if (layer) layer->addChild(clip);
    clip->play();
    return clip;
}

void rise(const Value& lib, const Value& o) {
    const auto corpse = o["zg"].as<ZGameSprite>();
    const Value data = o["data"];
    const auto scene = ZWorld::instance;
    if (!corpse || corpse->isDispose() || !scene) return;

    const auto risen = Util::newPerson(lib, data.opt("mcName").str());
    risen->setFightData(data);
    if (const auto fighter = risen.as<BasicPerson>()) scene->addPerson(fighter, corpse->line());
    risen->setX(corpse->x());
    if (risen->gameDirection() != corpse->gameDirection()) risen->turnDirection(true);
    risen->gotoPlayLabel("起身");
    risen->name = corpse->name;
    if (corpse->isCameraFollow) risen->follow(0.2, 2, corpse->isMainFollow());
    // Goes only after its place, facing, name and camera role have been handed to the new sprite.
    corpse->dispose();
    scene->flushDepth();

    const auto circle = playOnce("吸魂法阵", risen->parent(), risen->x(), risen->y());
    circle->setBlendMode(Util::getBlendMode("add"));
}

}  // namespace

double ZGameUtil::getWeight(double height) {
    // 170 cm gives 20 * 0.6 + 50 = 62 kg. kLeastWeight is not applied here, so 50 cm gives -10.
    return (height - kBaseHeight) * kWeightPerCm + kBaseWeight;
}

void ZGameUtil::cadaverization(const Ref<ZGameSprite>& zg, std::string_view text) {
    if (!zg || !text.starts_with(kModelPrefix)) return;
    const Function getModelObj = Util::plugin("getModelObj");
    if (!getModelObj) return;

    Value data;
    // If the plugin fails, data stays absent and the corpse is left as it was.
    guard("getModelObjErr:", [&] { data = getModelObj(text); });
    if (data.isAbsent()) return;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(data.opt("model").str(), "person", Function(&U::loadPersonRet),
                    Value::record({{"zg", zg}, {"data", data}}));
    assets->loadStart();
}

void ZGameUtil::loadPersonRet(const Value& lib, const Value& o) {
    const auto corpse = o.opt("zg").as<ZGameSprite>();
    if (lib.isAbsent() || !corpse || corpse->isDispose()) return;
    const auto effect = playOnce("尸变", corpse->parent(), corpse->x(), corpse->y());
    effect->setScale(kRiseEffectScale);
    ZSetTimeout::setTimeout(Function(rise), kRiseDelayMs, lib, o);
}

void ZGameUtil::mcCompleteDispose(const Event& event) {
    if (const auto clip = event.target.as<ZClip>()) clip->dispose();
}

}  // namespace quorin
