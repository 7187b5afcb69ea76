/*
 * Turns the effect items of one skeleton frame into new clips, events or moves of a clip already
 * shown. `showItem` announces a prop, skips a record that is not due, places a named effect again
 * while it is still on display, and otherwise runs `makeEffect`, `place` and `insert`. The
 * skeleton's `isInEffectMC` settles where an effect lands: in the skeleton's own parent when set,
 * else beside the game clip around it, if there is one.
 */
#include "movie/SkeletonEffects.h"

#include "movie/EffectRecord.h"
#include "movie/ZGameClip.h"
#include "movie/ZSkeletonClip.h"
#include "movie/display/Stacking.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin {
namespace {

/// The item's placement record, with its defaults written in for whoever is handed it.
Value placementOf(const Value& item) {
    // Stored in the item itself, so that the next showing meets the same record; `histories_` goes
    // by its identity.
    if (item["p"].isAbsent()) item.set("p", Value::record());

    const Value p = item["p"];
    EffectRecord::writeDefaultPlace(p);
    EffectRecord::writeDefaultAlpha(p);
    return p;
}

Matrix matrixOf(const Value& p) {
    if (p["a"].isPresent()) return EffectRecord::matrixOf(p);

    const double s = p["s"].toNumber();
    return Matrix::scaling(s, s).rotated(p["r"].toNumber()).translated(p["x"].toNumber(), p["y"].toNumber());
}

/// The game clip around the skeleton, when effects go beside that one.
Ref<ZGameClip> outerClip(const ZSkeletonClip& clip) {
    return clip.isInEffectMC ? nullptr : clip.parent().as<ZGameClip>();
}

void place(const ZSkeletonClip& clip, ZClip& effect, const Value& p) {
    // Outside an effect clip the placement passes through the skeleton's matrix and then the outer
    // clip's, because the effect becomes the outer clip's sibling. Inside one it is used as it
    // stands. Two mirrorings cancel out: directions -1 and -1 give 1.
    Matrix matrix = matrixOf(p);
    int direction = clip.direction();
    if (!clip.isInEffectMC) matrix = matrix.then(clip.transformationMatrix());
    if (const auto outer = outerClip(clip)) {
        matrix = matrix.then(outer->transformationMatrix());
        direction *= outer->direction();
    }

    effect.setTransformationMatrix(matrix);
    effect.setAlpha(p["alpha"].toNumber());
    if (const auto mode = BlendMode::find(p["blendMode"].view())) effect.setBlendMode(*mode);
    if (p["isFollow"]) effect.setDirection(direction);
}

/// False when there is nothing to put it in.
bool insert(ZSkeletonClip& clip, const Ref<ZClip>& effect, const Value& p) {
    if (p["isFloor"] && !clip.isInEffectMC) {
        clip.dispatchEventWith(ZClip::EVENT_ADD_EFFECT_FLOOR, false, effect);
        return true;
    }

    Ref<DisplayObject> neighbour = outerClip(clip);
    if (!neighbour) neighbour = &clip;
    const auto container = neighbour->parent();
    if (!container) return false;

    if (p["isBack"]) {
        stackNextTo(effect, neighbour, Stacked::Under);
    } else {
        container->addChild(effect);
    }
    return true;
}

}  // namespace

void SkeletonEffects::show(ZSkeletonClip& clip, const Value& items) {
    // The parent is looked up before each item, as a listener to the previous one may have removed
    // the clip.
    for (int index = items.size() - 1; index >= 0 && clip.parent(); --index)
        if (!showItem(clip, items[index])) return;
}

/// False when the rest of the frame's items would find no container either.
bool SkeletonEffects::showItem(ZSkeletonClip& clip, const Value& item) {
    const Value libName = item["libName"];
    const Value libObj = libName ? ZAssetManager::getInstance()->getLibObj(libName.str()) : clip.libObj();
    if (libObj.isAbsent()) return true;

    const Value p = placementOf(item);
    if (EffectRecord::isProp(p)) {
        clip.dispatchEventWith(ZClip::EVENT_MC_PROP, false, EffectRecord::propRequest(libObj, item));
        return true;
    }
    if (!isDue(p)) return true;

    const MaybeText cName = p["cName"].maybeText();
    // A kept effect is only moved; its colour and speed stay as they were. One that has lost its
    // parent is replaced.
    if (const auto kept = cName ? named_[*cName].lock() : nullptr; kept && kept->parent()) {
        place(clip, *kept, p);
        return true;
    }

    const auto effect = makeEffect(libObj, item);
    effect->setTimeScale(clip.timeScale());
    place(clip, *effect, p);
    if (cName) named_[*cName] = effect;
    if (const Value color = p["color"]; color.isPresent()) effect->setColor(color.toUint());
    // Without `fl` the effect plays through once, and `completeHandle` disposes of it.
    if (!p["fl"] && !clip.isInEffectMC) {
        effect->addEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&SkeletonEffects::completeHandle));
        effect->play();
    }

    if (!insert(clip, effect, p)) return false;
    clip.dispatchEventWith(ZClip::EVENT_ADD_CLIP, false, effect);
    return true;
}

bool SkeletonEffects::isDue(const Value& p) const {
    const auto found = histories_.find(p.identity());
    if (found == histories_.end()) return true;

    const History& history = found->second;
    // With a `reCreateTime` of 500 and a clip made at 1000, the record is refused at 1400 and due
    // again at 1500. A lasting one is never due again.
    return !history.isLasting && !(ZSetTimeout::getNow() - history.createTime < p["reCreateTime"].toNumber());
}

Ref<ZClip> SkeletonEffects::makeEffect(const Value& libObj, const Value& item) {
    const Value p = item["p"];
    const auto effect = make<ZClip>(libObj, item["mcName"].str(), p["s"].toNumber());
    if (p["fl"]) {
        EffectRecord::playOpeningLabel(*effect);
        effect->play();
    }
    // Only these records need a history; one without either mark is made anew at each showing.
    if (p["fl"] || p["reCreateTime"].isPresent())
        histories_[p.identity()] = {p, p["fl"].truthy(), ZSetTimeout::getNow()};
    return effect;
}

void SkeletonEffects::completeHandle(const Event& event) {
    // The name goes first, so that the next item with this `cName` makes a new clip.
    std::erase_if(named_, [&](const auto& entry) { return entry.second.lock() == event.target; });
    event.target->dispose();
}

}  // namespace quorin
