/*
 * Builds effect clips from loaded libraries, sizes attached ones to the actor's box and follows
 * them until they are disposed. showEffect() and showEffectByObj() load a library and come back
 * through loadRet(), while showEffectLib() needs it at hand; all three end in build(). There a
 * clip is filed in effectCatch by name and either placed in the world or attached to the actor.
 * Area events of the clips go on to the actor, and dispose events take them out of effectCatch.
 * The kill effect stands apart: it stops the world's sprites, brings the camera to the actor and
 * ends both on a timeout.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "game/actor/ZGameSprite.h"
#include "game/actor/skills/Given.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"

// Effect clips on an actor's body and at its feet, fitted, tinted and faded with the buffers that own them;
// and the kill effect, a frozen moment of the whole scene.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr std::string_view kLibraryExtension = ".zmc";
/// The overlay and zoom of a kill effect.
constexpr double kKillOverlayAlpha = 0.5;
constexpr double kKillZoom = 2;

// Accepts names with or without the extension: "hero" becomes "hero.zmc", and "hero.zmc" stays as
// it is.
std::string withExtension(std::string_view model) {
    std::string name(model);
    if (!name.ends_with(kLibraryExtension)) name += kLibraryExtension;
    return name;
}

/// v cut to a whole number, then halved rounding down.
double half(double v) {
    // 7.9 gives 3 and -5 gives -3, so negative differences, as from a clip larger than its box,
    // also round down.
    return std::floor(std::trunc(v) / 2);
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("showEffect", &C::showEffect, {{}, "effect"})
                          .method("showEffectLib", &C::showEffectLib, {{}, {}, 1, kNaN, {}, false})
                          .method("showEffectByObj", &C::showEffectByObj)
                          .method("getEffectByName", &C::getEffectByName)
                          .method("disposeEffectByName", &C::disposeEffectByName);

}  // namespace

// The effect clips of one actor, reached through effectClips_. Each clip carries its own fade data
// in obj, so the map here serves for lookup by name.
struct ZGameSprite::EffectClips : ActorFacet {
    using ActorFacet::ActorFacet;

    // The load callback. An absent library or an actor disposed during the load ends in build(),
    // which then makes nothing.
    void loadRet(const Value& lib, const Value& effect) { build(lib, effect); }
    Ref<ZClip> build(const Value& lib, Value effect);
    void track(const Ref<ZClip>& clip, const std::string& name);
    void fit(const Ref<ZClip>& clip, const Value& effect) const;
    double sizeFactor(const Ref<ZClip>& clip, const Value& effect) const;
    static void fade(const Ref<ZClip>& clip);

    void areaEvent(const Event& event);
    void disposeEvent(const Event& event);
    void enterFrameEvent(const Event& event);
    void killEnd();

    /// The live effect clips by name.
    std::map<std::string, std::vector<Ref<ZClip>>, std::less<>> effectCatch;
    /// The actors that the camera followed when a kill effect began, its main target last.
    std::vector<Ref<ZGameSprite>> srcCameraFollowV;
};

// Making effect clips.

void ZGameSprite::showEffect(std::string_view model, std::string_view dir, const Value& effect) {
    // The record may be written to below and travels with the load to build(), so a missing one is
    // replaced by a fresh record.
    const Value record = effect.isRecord() ? effect : Value::record();
    if (given(record["model"])) {
        if (!given(record["mcName"])) record.set("mcName", "root");
        const Value lib = ZAssetManager::getInstance()->getLibObj(withExtension(record["model"].str()));
        // Looks among the actor's own children for an attached clip from the same library and
        // mcName. Clips placed in the world are not children of the actor and are not found.
        for (const Ref<ZClip>& clip : childClips()) {
            if (clip->name != kAttachedEffectName || lib.isAbsent()) continue;
            if (!clip->isSame(lib, record["mcName"].str())) continue;
            // The same effect again: its fade starts over, and no second clip is made.
            const Value owner = clip->obj.opt("co");
            // The fade reads startTime from the owner, so moving it to now restarts the fade. An
            // owner that has not been started yet is left alone, and the clip is kept either way.
            if (record.has("eal") && record.has("al") && owner.opt("startTime").isPresent())
                owner.set("startTime", ZSetTimeout::getNow());
            return;
        }
    }

    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(withExtension(model), dir, effectClips_->bind(&EffectClips::loadRet), record);
    assets->loadStart();
}

Ref<ZClip> ZGameSprite::EffectClips::build(const Value& lib, Value effect) {
    // The load may finish long after the request, when the actor is already gone.
    if (lib.isAbsent() || actor.isDispose()) return nullptr;
    if (!effect.isRecord()) effect = Value::record();

    const bool isInWorld = effect["type"] == 1;
    const auto clip =
        make<ZClip>(lib, effect["mcName"].str(), ClipOptions{.set_libScale = isInWorld ? kNaN : 1.0});
    clip->maxEffectScale = actor.maxEffectScale;
    clip->setVolumeScale(actor.volumeScale());

    const Value owner = effect["o"];
    // The owner leaves the effect record, which the clip may keep as cs; the clip holds the owner
    // separately as co. The caller's record loses the key too.
    effect.remove("o");
    // An owner with numTime and without num controls how long the clip lives. It gets the clip as
    // zm, and the clip is not set to end with its own playback.
    const bool isOwned = owner.isRecord() && given(owner["numTime"]) && !given(owner["num"]);
    if (isOwned) owner.set("zm", clip);

    const std::string name = given(effect["name"]) ? effect["name"].str() : clip->mcName();
    track(clip, name);
    // Replaces the whole obj, so it must come before co and cs are added to it. back records that
    // the key is present, whatever its value.
    clip->obj = Value::record({{"mcType", "effect"}, {"name", Value(name)}, {"back", effect.has("back")}});
    if (given(effect["b"])) clip->setBlendMode(Util::getBlendMode(effect["b"].str()));
    if (given(effect["col"])) clip->setColor(Util::toColor(effect["col"]));

    if (isOwned && given(effect["eal"])) {
        clip->obj.set("co", owner);
        clip->obj.set("cs", effect);
        clip->addEventListener(EVENT_ENTER_FRAME, bind(&EffectClips::enterFrameEvent));
        // Run once by hand, so the clip does not show a wrong alpha until its first frame event.
        // It may dispose the clip at once, hence the check that follows.
        fade(clip);
        if (clip->isDispose()) return nullptr;
    } else if (given(effect["al"])) {
        clip->setAlpha(effect["al"].toNumber());
    }

    // Starts at the label "开始" if the clip has one, and from where it stands otherwise.
    const auto playFromStart = [&] {
        if (clip->getIsExistLabel("开始")) {
            clip->gotoPlayLabel("开始");
        } else {
            clip->play();
        }
    };
    // A clip in the world takes the actor's position and stays there, unfitted. With the key "地面"
    // and a scene it goes to the floor layer, otherwise beside the actor in its parent. Without a
    // layer it is returned unattached.
    if (isInWorld) {
        clip->setPosition({actor.x(), actor.y()});
        const auto scene = ZWorld::instance;
        const Ref<Sprite> layer = effect.has("地面") && scene ? scene->floorSp : actor.parent();
        if (layer) layer->addChild(clip);
        playFromStart();
        return clip;
    }

    if (!isOwned) clip->completeDispose = true;
    // Fitted before it plays, because the bounds and the marker child are measured on the frame it
    // shows now.
    fit(clip, effect);
    playFromStart();
    if (effect["isCheckDir"] && actor.mcDir == -1) clip->turnDirection();
    // showEffect() recognises attached clips by this name when the same effect is asked for again.
    clip->name = kAttachedEffectName;
    // The presence of the key decides, not its value. Index 0 puts the clip behind the actor's
    // other children.
    if (effect.has("back")) {
        actor.addChildAt(clip, 0);
    } else {
        actor.addChild(clip);
    }
    return clip;
}

void ZGameSprite::EffectClips::track(const Ref<ZClip>& clip, const std::string& name) {
    // One name may hold several clips. disposeEvent() takes each out again, so the listener for
    // EVENT_MC_DISPOSE must be added wherever a clip is filed.
    effectCatch[name].push_back(clip);
    clip->addEventListener(EVENT_AREA, bind(&EffectClips::areaEvent));
    clip->addEventListener(EVENT_EFFECT_AREA, bind(&EffectClips::areaEvent));
    clip->addEventListener(EVENT_MC_DISPOSE, bind(&EffectClips::disposeEvent));
}

// The effect's own s or scale goes before the library's setting, where scale is asked before s.
// NaN means that no factor is set, and makes fit() use a marker or stretch the clip.
double ZGameSprite::EffectClips::sizeFactor(const Ref<ZClip>& clip, const Value& effect) const {
    if (given(effect["s"])) return effect["s"].toNumber();
    if (given(effect["scale"])) return effect["scale"].toNumber();

    const Value property = clip->mcObj().opt("property");
    if (property.isAbsent()) return kNaN;
    // Parsed in place, as every other reader of `other` leaves it.
    Value other = property["other"];
    if (other.isText()) {
        other = Util::formatParams(other);
        property.set("other", other);
    }
    if (given(other.opt("scale"))) return other["scale"].toNumber();
    if (given(other.opt("s"))) return other["s"].toNumber();
    return kNaN;
}

// Chooses one of three ways to match the actor's box: an even scale if there is a size factor, a
// marker child if the clip has one, and otherwise a stretch to the full box. The mirror factor is
// applied after the size in each.
void ZGameSprite::EffectClips::fit(const Ref<ZClip>& clip, const Value& effect) const {
    const Value givenDir = effect["dir"];
    const double dir = givenDir.isNumber() || given(givenDir) ? givenDir.toNumber() : kNaN;
    const Value box = actor.getUnderattackAreaObj(false);
    if (!box.isRecord()) {
        // Its own size and place; a mirror still mirrors.
        if (!isNaN(dir)) clip->setScaleX(clip->scaleX() * dir);
        return;
    }

    const double bx = box["x"].toNumber();
    const double by = box["y"].toNumber();
    const double bw = box["w"].toNumber();
    const double bh = box["h"].toNumber();
    const Rect own = clip->getBounds(clip);
    const double s = sizeFactor(clip, effect);

    Ref<DisplayObject> marker;
    const auto children = clip->children();
    // Searched from the top of the display order, so the uppermost child with an alpha of 0 serves
    // as the marker.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto child = (*it).as<DisplayObject>();
        if (child && child->alpha() == 0) {
            marker = child;
            break;
        }
    }

    if (!isNaN(s)) {
        const double sx = std::abs(actor.scaleX());
        const double sy = std::abs(actor.scaleY());
        // The shorter side of the box, as scaled by the actor, sets the size, and dividing by sx
        // and sy cancels the scale that the clip inherits. For a 40 by 100 box, an actor scale of
        // 2, a clip 80 wide and s of 1, k is 80 / 80 = 1 and the clip's scale 0.5, so it appears
        // 80 wide, like the box.
        const double k = bw * sx > bh * sy ? bh * sy / own.height : bw * sx / own.width;
        clip->setScaleX(k * s / sx);
        clip->setScaleY(k * s / sy);
        if (!isNaN(dir)) clip->setScaleX(clip->scaleX() * dir);
        const double x = own.x == 0 ? bx + half(bw - own.width) : bx + half(bw);
        double y = by + half(bh);
        if (effect.has("y")) {
            y = by - own.height;
        } else if (own.y == 0) {
            y = by + half(bh - own.height);
        }
        clip->setPosition({x, y});
    } else if (marker) {
        // The marker, not the whole clip, is matched to the box. A 60 by 90 box and a 30 by 30
        // marker give scales of 2 and 3; with ss of 1.5 both are 60 * 1.5 / 30 = 3, which keeps
        // the proportions.
        const Rect area = marker->getBounds(clip);
        if (given(effect["ss"])) {
            clip->setScaleX(bw * effect["ss"].toNumber() / area.width);
            clip->setScaleY(std::abs(clip->scaleX()));
        } else {
            clip->setScaleX(bw / area.width);
            clip->setScaleY(bh / area.height);
        }
        if (!isNaN(dir)) clip->setScaleX(clip->scaleX() * dir);
        const double kx = std::abs(clip->scaleX());
        const double ky = std::abs(clip->scaleY());
        // Shifts the clip so that the marker lies over the box. With a box from -30 to 30, a
        // marker at -10 that is 30 wide and a scale of 3, x is -30 + 30 - 15 = -15, and the marker
        // spans -45 to 45 around the same middle. Absolute scales are used because a mirror makes
        // scaleX negative.
        clip->setPosition(
            {bx - area.x * kx + half(bw - area.width * kx), by - area.y * ky + half(bh - area.height * ky)});
    } else {
        clip->setWidth(bw);
        clip->setHeight(bh);
        if (!isNaN(dir)) clip->setScaleX(clip->scaleX() * dir);
        clip->setPosition({bx, by});
    }
}

Ref<ZClip> ZGameSprite::showEffectLib(const Value& libObj, std::string_view mcName, double scale, double y,
                                      const Value& property, bool isCheckDir) {
    // The arguments go in first, so entries of property override them; mcName is set last and
    // cannot be overridden.
    const Value effect = Value::record({{"isCheckDir", isCheckDir}});
    if (scale != 1) effect.set("scale", scale);
    if (!isNaN(y)) effect.set("y", y);
    if (property.isRecord()) {
        for (const auto& [key, value] : property.entries()) {
            if (key.view() == "缩放") {
                effect.set("scale", value);
            } else if (key.view() == "方向") {
                effect.set("dir", value);
            } else {
                effect.set(key.view(), value);
            }
        }
        // Removed after the walk, not during it. This changes the caller's record, so a caller
        // that passes it again must set both keys anew.
        property.remove("缩放");
        property.remove("方向");
    }
    effect.set("mcName", Value(mcName));

    // A text is looked up among the libraries and nothing is loaded here: if it is not there, the
    // result is null.
    const Value lib = libObj.isText() ? ZAssetManager::getInstance()->getLibObj(libObj.view()) : libObj;
    if (lib.isAbsent()) return nullptr;
    return effectClips_->build(lib, effect);
}

void ZGameSprite::showEffectByObj(const Value& effect) {
    if (!effect.isRecord()) return;
    if (effect.has("mc")) {
        effect.set("mcName", effect["mc"]);
        effect.remove("mc");
    }
    // Type 1 makes build() place the clip in the world. This and the renamed mc key are written to
    // the caller's record.
    effect.set("type", 1);
    if (!given(effect["lib"])) return;

    const auto assets = ZAssetManager::getInstance();
    // Here dir is the asset folder. fit(), which would read it as a mirror factor, is not reached
    // by clips of type 1.
    const std::string dir = given(effect["dir"]) ? effect["dir"].str() : "effect";
    assets->addLoad(withExtension(PinYinUtil::toPinyin(effect["lib"].str())), dir,
                    effectClips_->bind(&EffectClips::loadRet), effect);
    assets->loadStart();
}

// Lookup and release.

Value ZGameSprite::getEffectByName(std::string_view effectName) const {
    if (!effectClips_.isMade()) return nullptr;
    const auto found = effectClips_->effectCatch.find(effectName);
    // disposeEvent() leaves a name behind with an empty list, which counts as not found.
    if (found == effectClips_->effectCatch.end() || found->second.empty()) return nullptr;
    return Value(found->second);
}

void ZGameSprite::disposeEffectByName(std::string_view effectName) {
    if (!effectClips_.isMade()) return;
    const auto found = effectClips_->effectCatch.find(effectName);
    if (found == effectClips_->effectCatch.end()) return;

    // A copy is walked, because disposing a clip can call disposeEvent(), which erases from the
    // live list.
    const auto clips = found->second;
    for (auto it = clips.rbegin(); it != clips.rend(); ++it) {
        const Ref<ZClip>& clip = *it;
        if (clip->isDispose()) continue;
        // A clip with the label "销毁" plays its ending first and goes when that completes, so it
        // can still be found by name until then.
        if (clip->getIsExistLabel("销毁")) {
            clip->completeDispose = true;
            clip->gotoPlayLabel("销毁", true);
        } else {
            clip->dispose();
        }
    }
}

bool ZGameSprite::checkIsShowEffect(const Value& cfo) {
    return checkShowCon(cfo);
}

// Fading with the owning row.

void ZGameSprite::EffectClips::enterFrameEvent(const Event& event) {
    if (const auto clip = Value(event.target).as<ZClip>()) fade(clip);
}

void ZGameSprite::EffectClips::fade(const Ref<ZClip>& clip) {
    const Value owner = clip->obj.opt("co");
    const Value effect = clip->obj.opt("cs");
    if (!owner.isRecord() || !effect.isRecord()) return;

    // The src pair replaces the running pair if both its values are given; one of them alone is
    // not used.
    const bool isRestored = given(owner["srcStartTime"]) && given(owner["srcNumTime"]);
    const double start = (isRestored ? owner["srcStartTime"] : owner["startTime"]).toNumber();
    const double duration = (isRestored ? owner["srcNumTime"] : owner["numTime"]).toNumber();
    // Until the runner has stamped the row, the clip stands at its first alpha.
    const double share = isNaN(start) || !(duration > 0) ? 0 : (ZSetTimeout::getNow() - start) / duration;
    const double from = effect["al"].numberOr(1);
    // With al absent, eal of 0, a numTime of 400 and 100 elapsed, share is 0.25 and alpha 1 + (0 -
    // 1) * 0.25 = 0.75. At 400 it reaches 0 and the clip is disposed.
    const double alpha = from + (effect["eal"].toNumber() - from) * share;
    if (alpha <= 0) return clip->dispose();
    clip->setAlpha(alpha);
}

// Areas of effect clips.

void ZGameSprite::EffectClips::areaEvent(const Event& event) {
    // A clip carried as the event's data goes before the one that sent it, so a passed-on event
    // still names its source.
    const auto clip = event.data.as<ZClip>() ? event.data.as<ZClip>() : Value(event.target).as<ZClip>();
    // Passed on as the actor's own event, which the actor handles as its own attack areas.
    if (clip && !actor.isDispose()) actor.dispatchEventWith(EVENT_EFFECT_AREA, false, clip);
}

void ZGameSprite::effectClipAreaHandle(const Ref<ZClip>& effect) {
    if (!effect || effect->isDispose() || isDispose()) return;
    const Value areas = effect->getCurrArea();
    const Value copies = Value::list();
    for (const Value& area : areas.items()) {
        // The areas are copied so that the zm mark, which tells areaHandle() which clip they came
        // from, does not stay on the clip's own data.
        const Value copy = area.shallowCopy();
        copy.set("zm", effect);
        copies.push(copy);
    }
    areaHandle(copies);
}

void ZGameSprite::firstAreaHandle() {
    if (currFrameObj.isAbsent() || isDispose()) return;
    // Removed before the areas are handled, so this runs once. While there is no current frame the
    // listener stays for the next event.
    removeEventListener(EVENT_AREA, bind(&C::firstAreaHandle));
    areaHandle(getCurrArea());
}

void ZGameSprite::EffectClips::disposeEvent(const Event& event) {
    guardQuietly([&] {
        const Value target(event.target);
        // The event does not say under which name the clip was filed, so all lists are searched
        // for the same object.
        for (auto& [name, clips] : effectCatch)
            std::erase_if(clips, [&](const Ref<ZClip>& clip) { return Value(clip).same(target); });
    });
}

// The kill effect.

void ZGameSprite::killEffectHandle(const Value& kill) {
    // A kill without a numeric killTime has no effect here, since the scene would have no time at
    // which to move again.
    const double killTime = kill.opt("p").opt("killTime").toNumber();
    const auto scene = ZWorld::instance;
    if (!scene || isNaN(killTime) || isDispose()) return;

    auto& remembered = effectClips_->srcCameraFollowV;
    remembered.clear();
    Ref<ZGameSprite> mainTarget;
    const auto sprites = scene->worldSprites;
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        const Ref<ZGameSprite>& sprite = *it;
        if (!sprite || sprite->isDispose()) continue;
        sprite->stop();
        if (!sprite->isCameraFollow) continue;
        if (sprite->isMainFollow()) {
            mainTarget = sprite;
        } else {
            remembered.push_back(sprite);
        }
    }
    // Kept for last because killEnd() walks the list backwards and lets the main target follow
    // first.
    if (mainTarget) remembered.push_back(mainTarget);

    scene->fanxiang(true, 0, kKillOverlayAlpha);
    // The old targets must be remembered before this call, and follow() must come after it, or the
    // actor would be removed along with them.
    scene->removeAllFollowCameraDisplay();
    follow();
    cameraScale(kKillZoom);
    // Not cancelled with the actor: the scene must move again even if the killer is gone by then.
    ZSetTimeout::setTimeout(effectClips_->bind(&EffectClips::killEnd), killTime);
}

void ZGameSprite::EffectClips::killEnd() {
    const auto scene = ZWorld::instance;
    if (!scene) return;
    const auto sprites = scene->worldSprites;
    // The sprites are read afresh, so those that joined during the freeze are set playing too, and
    // those disposed meanwhile are passed over.
    for (const Ref<ZGameSprite>& sprite : sprites)
        if (sprite && !sprite->isDispose()) sprite->play();
    if (!actor.isDispose()) actor.cameraOut();
    scene->fanxiang(false);
    scene->removeAllFollowCameraDisplay();

    // Emptied while it is read, so the actor keeps no references to old targets. Targets disposed
    // during the freeze are skipped.
    const auto remembered = std::exchange(srcCameraFollowV, {});
    for (auto it = remembered.rbegin(); it != remembered.rend(); ++it)
        if (*it && !(*it)->isDispose()) (*it)->follow();
}

void ZGameSprite::disposeEffectClips() {
    if (!effectClips_.isMade()) return;
    // The clips are let go without being disposed here. The remembered camera targets stay, since
    // a killEnd() that is still to come needs them.
    effectClips_->effectCatch.clear();
}

}  // namespace quorin
