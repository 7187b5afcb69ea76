/*
 * Makes, continues, places and ends the effect clips that a host clip's frame entries ask for. An
 * entry goes through show(), which tries to continue a kept or named effect before createEffect()
 * makes a new one and setEffectProperty() gives it looks, listeners and a place inside the host,
 * on the floor or beside the host. Kept effects are listed in flD, named ones in cEffectObj and
 * following ones in followArr, and disposeEffect() clears an effect from all three. Listeners may
 * dispose the host or an effect midway, hence the repeated isDispose() checks.
 */
#include <algorithm>

#include "movie/EffectRecord.h"
#include "movie/FollowTileX.h"
#include "movie/clip/ClipNesting.h"
#include "movie/clip/Facets.h"
#include "movie/display/Stacking.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/display/Stage.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"

namespace quorin {
namespace {

// The labels of an effect's life: "initialise", "end" and "destroy".
constexpr Key kInitLabel = "初始化";
constexpr Key kEndLabel = "结束";
constexpr Key kDestroyLabel = "销毁";

/// The global effect "blade light".
constexpr std::string_view kBladeLight = "daoguang";
/// "Full-screen effect", in a record's options.
constexpr std::string_view kFullScreenWord = "全屏特效";
/// "Erasing light": the world takes an effect of such a name into its light layer.
constexpr std::string_view kLightPrefix = "擦除光_";
/// The hold time of an effect that lasts as long as its host.
constexpr double kHoldForever = -1;
constexpr double kNameDelayMs = 100;

/// Label-bound, inside or timed.
bool isKept(const Value& p) {
    // A hold time counts by its presence, so even ht = 0 makes the effect a kept one.
    return p["fl"] || p["isInMC"] || p["ht"].isPresent();
}

/// Absent for an effect without a name.
Value displayNameOf(const Value& p) {
    return p["name"].isPresent() ? p["name"] : p["cName"];
}

// Writes into the entry's own record, so a later frame that shows the same record finds the values
// already there.
void writeDefaults(const Value& p) {
    if (p["a"].isAbsent() || p["b"].isAbsent()) {
        EffectRecord::writeDefaultPlace(p);
    } else if (p["matr"].isAbsent()) {
        p.set("matr", EffectRecord::matrixOf(p));
    }
    EffectRecord::writeDefaultAlpha(p);
}

/// Backwards from its first frame a clip is complete at once, so one that was sent nowhere else starts at its
/// last.
void rewindIfReversed(ZClip& effect) {
    // Must run after formatProperty(), which sets both effectP and reverse. An effect of 20 frames
    // is sent to index 19.
    const Value& p = effect.effectP;
    if (effect.reverse && effect.currentFrame() == 0 && effect.getCurrLabel().empty() && p["f"].isAbsent() &&
        p["ff"].isAbsent())
        effect.gotoPlay(effect.totalFrame() - 1);
}

}  // namespace

// Creates the state at first use. Methods that go to effects_ directly need it to exist already.
ZClip::Effects& ZClip::effects() {
    if (!effects_) effects_ = std::make_unique<Effects>(*this);
    return *effects_;
}

Value ZClip::globalPropertyOf(const Value& libObj) {
    const Value property = libObj.opt("globalProperty");
    if (!property.isText()) return property;

    // The parsed form replaces the text in the library object, so the text is parsed once and
    // later calls return the result.
    libObj.set("globalProperty", Util::formatParams(property));
    return libObj["globalProperty"];
}

// A frame's entries.

void ZClip::showEffects(const Value& entries, Stepped& stepped) {
    for (const Value& entry : lastFirst(entries)) {
        if (isDispose()) return;
        // Each entry has its own guard, so that one that fails does not keep the others from
        // showing.
        guard("showEffectErr:", [&] { effects().show(entry, stepped); });
    }
}

void ZClip::Effects::show(const Value& entry, Stepped& stepped) {
    const Value libName = entry["libName"];
    const Value p = entry["p"];
    if (libName == kBladeLight) clip.daoguangMcName = entry["mcName"].str();
    if (p["ftx"] && hasTrail(p)) return;

    const Value libObj = libraryFor(libName, p);
    const bool isShown = p["showCon"].isAbsent() || clip.checkIsShowEffect(p);
    // Resolved in the record itself, so that the full-screen test further down sees the final
    // text.
    if (const Value op = p["op"]; op.view().starts_with(Util::kPeizhiPrefix))
        p.set("op", Util::getPeizhi(op.view()));
    if (libObj.isAbsent() || !isShown) return;

    writeDefaults(p);
    if (EffectRecord::isProp(p) || p["cNum"].isPresent())
        return clip.dispatchEventWith(EVENT_MC_PROP, false, EffectRecord::propRequest(libObj, entry));
    // The order matters: a kept effect is refreshed even within its reCreateTime, while a named
    // one is not, because isTooSoon() ends the entry first.
    if (continueKept(p) || isTooSoon(p) || continueNamed(libObj, entry, p, stepped)) return;

    const Ref<ZClip> effect = createEffect(libObj, entry, p);
    if (!effect || effect->isDispose()) return;

    applyOverride(libName, *effect);
    if (text::contains(p["op"].view(), kFullScreenWord)) {
        coverScreen(effect);
    } else {
        stepped.push_back(effect);
    }
}

bool ZClip::Effects::hasTrail(const Value& p) {
    // Disposed trails go first, so that a record whose trail has ended can make a new one.
    std::erase_if(ftxCatch, [](const auto& trail) { return trail->isDisposed(); });
    return std::ranges::any_of(ftxCatch, [&](const auto& trail) { return trail->p.same(p); });
}

Value ZClip::Effects::libraryFor(const Value& libName, const Value& p) const {
    if (libName.isAbsent()) return clip.libObj_;

    const Text name = libName.toKey();
    const Value alias = clip.aliasEffectLib.opt(name);
    if (alias.isAbsent() || clip.hiddenEffect.opt(name)) return resolveLib(name);

    // createEffect() reads this flag from the record and ties the aliased effect to its parent's
    // frame.
    p.set("forceSync", true);
    return resolveLib(alias);
}

/// True when the record's effect is there from an earlier frame.
bool ZClip::Effects::continueKept(const Value& p) {
    if (!isKept(p)) return false;

    // Set even if no effect comes of the entry, and never reset here. endLabelEffects() does
    // nothing until it is true.
    keepsEffects = true;
    std::erase_if(flD, [](const Shown& kept) { return kept.mc->isDispose(); });
    const auto kept = std::ranges::find_if(flD, [&](const Shown& shown) { return shown.p.same(p); });
    if (kept == flD.end()) return false;

    // A label-bound effect is left as it runs, while the others take their properties from the
    // record again. The extra Ref keeps the effect alive if a listener removes its entry from flD
    // meanwhile.
    if (!p["fl"]) setEffectProperty(p, Ref(kept->mc));
    return true;
}

bool ZClip::Effects::isTooSoon(const Value& p) const {
    const auto last = rcD.find(p.identity());
    // With a reCreateTime of 500 and an effect made at 1000, a request at 1400 is refused (400 <
    // 500) and one at 1500 passes.
    return last != rcD.end() && ZSetTimeout::getNow() - last->second < p["reCreateTime"].toNumber();
}

/// True when a live effect of the record's name has served the entry.
bool ZClip::Effects::continueNamed(const Value& libObj, const Value& entry, const Value& p,
                                   Stepped& stepped) {
    const auto named = p["cName"].isPresent() ? cEffectObj.find(p["cName"].str()) : cEffectObj.end();
    if (named == cEffectObj.end() || named->second->isDispose()) return false;

    const Ref<ZClip> effect = named->second;
    // A dispose request ends the effect and the entry with it. If the name now stands for another
    // clip, the old effect ends and false sends show() on to createEffect().
    if (p["dispose"] || !effect->isSame(libObj, entry["mcName"].textOr("root"))) {
        disposeEffect(effect);
        return p["dispose"].truthy();
    }
    if (!effect->parent()) return false;

    // An effect that does not play by itself is moved on one frame by its host here, and that step
    // may dispose it.
    if (!isMCPlay(effect)) {
        effect->nextFrame(false);
        stepped.push_back(effect);
        if (effect->isDispose()) return true;
    }
    if (!effect->checkEffectP(p)) {
        clip.formatProperty(effect, p);
    } else if (const Value frame = p["f"]; frame.isPresent()) {
        effect->gotoPlay(frame.toInt());
    }
    return true;
}

bool ZClip::checkEffectP(const Value& p) const {
    if (effectP.isAbsent() || p.isAbsent()) return effectP.isAbsent() && p.isAbsent();
    if (effectP.same(p)) return true;

    // The comparison goes one way: a key that only the old record has is not noticed. Records that
    // differ only in matr count as equal.
    for (const auto& [key, value] : p.entries())
        if (key != "matr" && effectP[key] != value) return false;
    return true;
}

void ZClip::Effects::applyOverride(const Value& libName, ZClip& effect) const {
    // Runs after createEffect(), so an override's colour, alpha and blend mode replace those that
    // the record gave.
    const Value override = libName.isPresent() ? clip.aliasEffectProperty_.opt(libName.toKey()) : Value();
    if (override.isAbsent()) return;

    if (const double col = override["col"].toNumber(); !isNaN(col)) effect.setColor(toUint(col));
    effect.setAlpha(givenOr(override["al"].toNumber(), 1));
    if (const Value b = override["b"]) effect.setBlendMode(Util::getBlendMode(b.view()));
}

void ZClip::Effects::coverScreen(const Ref<ZClip>& effect) const {
    effect->play();
    const auto stage = clip.stage();
    if (!stage) return;

    effect->completeDispose = true;
    stage->addChild(effect);
    // The effect still carries its placement beside or inside the host, so position and size are
    // set anew for the stage.
    effect->setPosition(0, 0);
    effect->setWidth(stage->stageWidth());
    effect->setHeight(stage->stageHeight());
}

// Making an effect.

Ref<ZClip> ZClip::Effects::createEffect(const Value& e_libObj, const Value& e_o, const Value& p) {
    const std::string mcName = e_o["mcName"].str();
    const Value mcObj = ZAssetManager::getInstance()->getMCObject(e_libObj, mcName);
    if (clip.isDispose() || mcObj.isAbsent()) return nullptr;
    // Clip data repeats a named entry on every frame, and counts on it not starting again.
    if (p["cName"].isPresent() && !labelCNameCatch.insert(p["cName"].str()).second) return nullptr;

    // A skin borrows its clips from another library, whose pictures it does not load: an effect from those
    // clips is made through the skin, so that it wears the skin's pictures.
    const Value made =
        clip.defSkinObj.isPresent() && e_libObj.same(clip.libObj_) ? clip.defSkinObj : e_libObj;
    // Held until the method returns, so the record stays marked during the placement and the
    // events below, not just while the clip is constructed.
    const ClipNesting nesting(mcObj, mcName);
    const auto effect =
        make<ZClip>(made, mcName,
                    ClipOptions{.scale = p["s"].numberOr(1),
                                .isInSkeleton = clip.isInSkeleton,
                                .set_blendMode = clip.set_blendMode && p["blendMode"].isAbsent(),
                                .isAutoSetFilters = clip.isAutoSetFilters,
                                .isPlaySound = !p["stopSound"],
                                .initObj = clip.inheritedMembers()});
    if (effect->isDispose()) return nullptr;
    if (p["forceSync"]) effect->setIsSyncParentFrame(true);

    // The library's shared looks come first, so that the record's own blend mode and alpha can
    // replace them in formatProperty().
    const Value shared = globalPropertyOf(e_libObj);
    if (const Value b = shared.opt("b")) trySetBlendMode(*effect, b.view());
    if (const Value al = shared.opt("al"); al.isPresent()) effect->setAlpha(al.toNumber());
    effect->obj = p;
    p.set("mcType", "effect");

    // Listed before the events below are sent, so that a listener that disposes the host's effects
    // reaches this one too.
    if (isKept(p)) keep(effect, p);
    if (const Value dape = p["dape"]; dape.isPresent())
        clip.dispatchEventWith(EVENT_PROP_KEEP, false, Value::record({{"dape", dape}, {"mc", effect}}));
    if (clip.isDispose()) effect->dispose();
    if (effect->isDispose()) return nullptr;

    // Noted only for an effect that survived so far, so a failed attempt does not start the
    // waiting time.
    if (p["reCreateTime"].isPresent()) rcD[p.identity()] = ZSetTimeout::getNow();
    setEffectProperty(p, effect);
    if (!effect->isDispose()) rewindIfReversed(*effect);
    clip.formatEffectColor(effect, p);
    // Has to follow setEffectProperty(), whose play() would undo the stop().
    if (p["initHidden"]) {
        effect->stop();
        effect->noHiddenPlay = true;
        effect->setVisible(false);
    }
    // A trail is left out, because placeOnFloor() has already added it to the binding points.
    if (p["bind"].isPresent() && !p["ftx"] && !effect->isDispose()) clip.bindEffect(effect, p);
    return effect;
}

void ZClip::Effects::keep(const Ref<ZClip>& effect, const Value& p) {
    if (!effect->getIsExistLabel(kInitLabel)) EffectRecord::playOpeningLabel(*effect);
    effect->play();
    flD.push_back({p, effect});

    const Value holdTime = p["ht"];
    if (holdTime.isAbsent() || holdTime == kHoldForever) return;

    // A new record gets 0 here, which means no timer. An effect made again from the same record
    // cancels the earlier timer, which would otherwise fire as well.
    int& timer = ded[p.identity()];
    if (timer) ZSetTimeout::clearTimeout(timer);
    timer = ZSetTimeout::setTimeout(clip.bind(&ZClip::delayDisposeEffect), holdTime.toNumber(), effect, p);
}

void ZClip::Effects::setEffectProperty(const Value& p, const Ref<ZClip>& effectMC) {
    if (p["stopSound"]) effectMC->setIsPlaySound(false);
    // Speeds multiply: a host at 0.5 with a playSpeed of 3 runs the effect at 1.5.
    effectMC->setTimeScale(clip.timeScale() * p["playSpeed"].numberOr(1));
    clip.formatProperty(effectMC, p);
    if (effectMC->isDispose()) return;
    if (const Value color = p["color"]; color.isPresent()) effectMC->setColor(color.toUint());

    const bool isInside = clip.isInEffectMC_ || p["isInMC"];
    // Label-bound effects were started by keep(), and inside ones are started by placeInside().
    // One with a hold time plays but is not disposed at its last frame.
    if (!p["fl"] && !isInside) {
        if (p["ht"].isAbsent()) disposeOnComplete(*effectMC);
        effectMC->play();
    }
    if (!p["movieOnly"]) {
        effectMC->addEventListener(EVENT_AREA, clip.bind(&ZClip::effectAreaHandle));
        effectMC->addEventListener(EVENT_EFFECT_AREA, clip.bind(&ZClip::childEffectAreaHandle));
    }

    if (isInside) {
        placeInside(p, effectMC);
    } else if (p["isFloor"]) {
        placeOnFloor(p, effectMC);
    } else if (!placeBeside(p, effectMC)) {
        // An effect that could not be placed is not announced by the events below.
        return;
    }

    if (!p["isInMC"]) clip.dispatchEventWith(EVENT_ADD_CLIP, false, effectMC);
    if (p["killTime"].isPresent())
        clip.dispatchEventWith(EVENT_KILL_EFFECT, false, Value::record({{"mc", effectMC}, {"p", p}}));
    if (displayNameOf(p).isPresent()) clip.nameListener(effectMC, kNameDelayMs);
}

void ZClip::Effects::placeInside(const Value& p, const Ref<ZClip>& effect) {
    if (p["isBack"]) {
        clip.addChildAt(effect, 0);
        clip.isCheckBack_ = true;
    } else {
        clip.addChild(effect);
    }
    if (!effect->isPlay()) effect->play();
    // Needed here because setEffectProperty() skips its own disposal on completion for effects
    // inside the host.
    if (p["completeDispose"]) disposeOnComplete(*effect);
}

void ZClip::Effects::placeOnFloor(const Value& p, const Ref<ZClip>& effect) {
    const bool isBound = p["bind"].isPresent();
    // Without ftx, an unbound effect is handed to the floor by event, and a bound one waits for
    // bindEffect() in createEffect(). With ftx it is the trail, not the effect, that goes to the
    // floor.
    if (!p["ftx"]) {
        if (!isBound) clip.dispatchEventWith(EVENT_ADD_EFFECT_FLOOR, false, effect);
        return;
    }

    const auto trail = make<FollowTileX>(effect, p, &clip);
    if (isBound) {
        clip.bindingPoints().add({.p = p, .ftx = trail});
    } else {
        ftxCatch.push_back(trail);
    }
    clip.dispatchEventWith(EVENT_ADD_EFFECT_FLOOR, false, trail);
}

/// False when the effect is no longer the host's to place.
bool ZClip::Effects::placeBeside(const Value& p, const Ref<ZClip>& effect) const {
    const auto container = clip.parent();
    const auto holder = effect->parent();
    // Taken away means held by something other than the host or the host's parent. Only an effect
    // with the light prefix is then left there; others are brought back beside the host.
    const bool isTakenAway = holder && holder != container && holder != &clip;
    if (!container || (isTakenAway && effect->name.starts_with(kLightPrefix))) return false;

    if (p["isBack"]) {
        stackNextTo(effect, &clip, Stacked::Under);
    } else {
        container->addChild(effect);
    }
    return true;
}

// Placement and looks.

void ZClip::Effects::setMatrix(ZClip& effect, const Matrix& matrix) {
    effect.catchMatrix_.reset();
    effect.setTransformationMatrix(matrix);
}

void ZClip::Effects::setPlacement(ZClip& effect, const Value& p) {
    // A matrix in matr wins over the a to d form, and that over plain x, y, r and s.
    if (const Value matr = p["matr"]) {
        const auto matrix = fromValue<Matrix>(matr);
        const double inputScale = effect.formatPix(1);
        // With an inputScale of 0.5, k is 2 and the matrix is doubled, while the position is set
        // back to the recorded tx and ty. A zero scale falls back to 1 to avoid the division.
        const double k = truthy(inputScale) ? 1 / inputScale : 1;
        setMatrix(effect, matrix.scaled(k, k));
        effect.setPosition(matrix.tx, matrix.ty);
    } else if (p["a"].isPresent()) {
        setMatrix(effect, EffectRecord::matrixOf(p));
    } else {
        setMatrix(effect, {});
        effect.setPosition(p["x"].numberOr(0), p["y"].numberOr(0));
        effect.setRotation(p["r"].numberOr(0));
        effect.setScale(p["s"].numberOr(1));
    }
}

void ZClip::Effects::appendHostMatrix(ZClip& effect) const {
    // Multiplies onto what the effect has now, so setPlacement() must come first or the host's
    // matrix would be applied twice. An effect at (10, 0) in a host at (100, 50) with scale 2
    // lands at (120, 50).
    setMatrix(effect, effect.transformationMatrix().then(clip.transformationMatrix()));
}

void ZClip::formatProperty(const Ref<ZClip>& effectMC, const Value& p, bool isFollow) {
    Effects& state = effects();
    ZClip& effect = *effectMC;
    effect.effectP = p;
    Effects::setPlacement(effect, p);
    effect.reverse = p["reverse"].truthy();
    if (const Value frame = p["f"]; frame.isPresent()) effect.gotoPlay(frame.toInt());
    // A follow update only renews the placement; looks, names and lists stay as they were set.
    if (isFollow) {
        // One that is inside the host moves with it as it is.
        if (!effect.isChildOf(*this)) state.appendHostMatrix(effect);
        return;
    }

    if (p["flipHorizintal"]) effect.setScaleX(-effect.scaleX());
    if (p["flipVertical"]) effect.setScaleY(-effect.scaleY());
    if (p["finDispose"]) state.disposeOnComplete(effect);

    // A recorded alpha of exactly 1 does not override the library's: with a library al of 0.5,
    // alpha 1 leaves 0.5, but alpha 0.8 gives 0.8.
    const bool keepsLibraryAlpha = globalPropertyOf(effect.libObj_).opt("al").isPresent() && p["alpha"] == 1;
    const Value alpha = p["al"].isPresent() ? p["al"] : p["alpha"];
    if (alpha.isPresent() && !keepsLibraryAlpha) effect.setAlpha(alpha.toNumber());

    if (const Value cName = p["cName"]; cName.isPresent()) {
        // The newest effect takes over the name. The one that had it is not disposed here.
        state.cEffectObj.insert_or_assign(cName.str(), effectMC);
        if (!p["labelDispose"] && p["completeDispose"].boolOr(true)) effect.completeDispose = true;
    }
    if (const Value effectName = displayNameOf(p); effectName.isPresent()) effect.name = effectName.str();
    if (const Value mode = p["blendMode"]) trySetBlendMode(effect, mode.view());

    // An effect inside the host already moves with it, so only one outside needs the host's
    // matrix.
    if (!isInEffectMC_ && !p["isInMC"]) {
        state.appendHostMatrix(effect);
    } else if (const Value frame = p["ff"]; frame.isPresent()) {
        effect.gotoPlay(frame.toInt());
    }

    if (!p["isFollow"]) return;
    // The old entry goes first, since a repeated call for the same effect would otherwise list it
    // twice.
    std::erase_if(state.followArr,
                  [&](const auto& shown) { return shown.mc == effectMC || shown.mc->isDispose(); });
    state.followArr.push_back({p, effectMC});
}

void ZClip::Effects::formatFollow() {
    if (followArr.empty()) return;

    // An effect that has lost its parent stops following for good, unless formatProperty() lists
    // it again.
    std::erase_if(followArr, [](const Shown& shown) { return !shown.mc->parent(); });
    for (const Shown& shown : std::vector(followArr.rbegin(), followArr.rend()))
        guardQuietly([&] { clip.formatProperty(shown.mc, shown.p, true); });
}

void ZClip::formatEffectColor(const Ref<DisplayObject>& d, const Value& p) {
    if (const Value col = p["col"]; col.isPresent()) {
        double tint = col.toNumber();
        // A col that is not a number is looked up as a value of the clip, and a function found
        // there computes the tint. If that fails or gives no number, the colour stays as it is.
        if (const Value compute = isNaN(tint) ? getValue(col.toKey()) : Value(); compute.isFunction())
            guardQuietly([&] { tint = compute().numberOr(kNaN); });
        if (!isNaN(tint)) d->setColor(toUint(tint));
    }
    applyColorAdjustment(*d, p);
}

void ZClip::lowerBackEffects() {
    for (const auto& [p, effect] : std::vector(effects_->flD)) {
        if (!p["isBack"] || !effect->isChildOf(*this)) continue;

        // Each one goes to index 0 in turn, so of two back effects the later in flD ends up
        // lowest.
        setChildIndex(effect, 0);
        isCheckBack_ = true;
    }
}

void ZClip::checkBackEffects() {
    for (const auto& [p, effect] : std::vector(effects_->flD)) {
        if (!p["isBack"]) continue;

        isCheckBack_ = true;
        // Unlike lowerBackEffects(), this also reaches effects that lie beside the host, in
        // whatever parent holds them.
        if (const auto holder = effect->parent()) holder->setChildIndex(effect, 0);
    }
}

// The ends of effects.

void ZClip::Effects::disposeOnComplete(ZClip& effect) const {
    effect.addEventListener(EVENT_FRAME_COMPLETE, clip.bind(&ZClip::effectComplete));
}

void ZClip::effectComplete(const Event& event) {
    effects().disposeEffect(event.currentTarget.as<ZClip>());
}

/// Plays the first of these labels that the effect has, as its last. False when it has none of them.
bool ZClip::Effects::playEndLabel(ZClip& effect, std::initializer_list<Key> labels) const {
    // The order of the labels is the order of preference. A false result leaves the effect
    // untouched, so the caller still has to end it.
    const auto label = std::ranges::find_if(labels, [&](Key name) { return effect.getIsExistLabel(name); });
    if (label == labels.end() || effect.isDispose()) return false;

    // An effect already in that label is not sent back to its start.
    if (effect.getCurrLabel() != label->view()) effect.gotoPlayLabel(label->str());
    disposeOnComplete(effect);
    return true;
}

void ZClip::Effects::endEffect(const Ref<ZClip>& effect) {
    if (!playEndLabel(*effect, {kDestroyLabel, kEndLabel})) disposeEffect(effect);
}

void ZClip::Effects::forgetKept(const Ref<ZClip>& effect) {
    std::erase_if(flD, [&](const Shown& kept) { return kept.mc == effect; });
}

void ZClip::Effects::disposeEffect(const Ref<ZClip>& zmc) {
    // zmc must be a reference of the caller's own, not one into these lists, because the erasures
    // would destroy it while it is still compared.
    zmc->dispose();
    forgetKept(zmc);
    std::erase_if(cEffectObj, [&](const auto& named) { return named.second == zmc; });
    std::erase_if(followArr, [&](const Shown& shown) { return shown.mc == zmc; });
}

void ZClip::delayDisposeEffect(const Ref<ZClip>& zm, const Value& p) {
    if (zm->isDispose()) return;

    effects_->ded.erase(p.identity());
    // Forgotten before its end label plays, so the record can make a new effect while the old one
    // plays out.
    effects_->forgetKept(zm);
    effects_->endEffect(zm);
}

void ZClip::Effects::stopFld(bool isDispose) {
    // Walks a copy, because forgetKept() erases from flD on the way.
    for (const auto& [p, effect] : std::vector(flD.rbegin(), flD.rend())) {
        const bool endsByItself = p["finDispose"] || p["completeDispose"];
        // A hold time outlives a label change: its timer ends the effect, or with a hold time of
        // -1 the host's disposal does.
        if (endsByItself || (p["ht"].isPresent() && !isDispose)) continue;

        forgetKept(effect);
        if (isDispose || !playEndLabel(*effect, {kEndLabel, kDestroyLabel})) disposeEffect(effect);
    }
    // From here on each name may be made once more.
    labelCNameCatch.clear();
}

void ZClip::endLabelEffects() {
    if (!effects_->keepsEffects) return;

    effects_->followArr.clear();
    // Waiting times do not carry over, so a record may make its effect again at once under the new
    // label.
    effects_->rcD.clear();
    effects_->stopFld();
}

void ZClip::disposeEffects() {
    effects_->stopFld(true);
    // Cancels the timers still due, so that none calls delayDisposeEffect() after the host is
    // gone.
    for (const auto& [p, timer] : std::exchange(effects_->ded, {})) ZSetTimeout::clearTimeout(timer);
    effects_->flD.clear();
    effects_->rcD.clear();
    effects_->followArr.clear();
    effects_->cEffectObj.clear();
    effects_->ftxCatch.clear();
}

// What lies inside.

void ZClip::effectAreaHandle(const Event& event) {
    dispatchEventWith(EVENT_EFFECT_AREA, false, event.currentTarget);
}

void ZClip::childEffectAreaHandle(const Event& event) {
    // Passes the data on unchanged, so the event names the clip that reported the area, however
    // deep it is nested.
    dispatchEventWith(EVENT_EFFECT_AREA, false, event.data);
}

bool ZClip::isInEmitter() const {
    return std::ranges::any_of(children(), [](const Ref<DisplayObject>& child) {
        // A nested clip is searched in turn, so an emitter at any depth counts.
        const auto nested = child.as<ZClip>();
        return nested ? nested->isInEmitter() : static_cast<bool>(child.as<ZEmitterSystem>());
    });
}

}  // namespace quorin
