/*
 * Chooses and builds the display for a layer's item. For a link name, showLink tries a texture
 * first, then a nested clip, then a tiled picture; drawings and texts have their own methods. Each
 * layer keeps its displays in slots, so that the next frame can reuse them, and showing one kind
 * takes others off. New displays are enrolled before they are added to the clip, while emitters
 * that must go are collected in leaving_ instead of being removed.
 */
#include <algorithm>

#include "flipbook/ZBookClip.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ClipNesting.h"
#include "movie/clip/LayerPass.h"
#include "movie/display/LargeImage.h"
#include "movie/display/ZImage.h"
#include "movie/display/ZShap.h"
#include "movie/display/ZSprite3D.h"
#include "movie/particle/ZEmitterSystem.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/Drawings.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

// Words of instance names that decide what kind of display an item gets.
/// "Prop": an object that the actor spawns. "Effect prop": an effect beside the actor.
constexpr std::string_view kPropWord = "道具";
// Contains kPropWord, so a test for the shorter word matches both kinds and this one has to be
// tested inside that branch.
constexpr std::string_view kEffectPropWord = "效果道具";
/// "Particle": an emitter. "Bound particle": one that lives in the clip's parent.
constexpr std::string_view kEmitterWord = "粒子_";
// Contains kEmitterWord as well: showLink picks out emitters by the short word, and showEmitter
// then looks for this one.
constexpr std::string_view kBoundEmitterWord = "绑定粒子_";
constexpr std::string_view kBookPrefix = "zbook";

/// "Start".
constexpr Key kStartLabel = "开始";

bool isScreenRecord(const Value& mcObj) {
    return mcObj.opt("uiObj").isPresent() || mcObj.opt("uiObj9").isPresent();
}

/// Gives an emitter the scale, skew and turn of a matrix. Emitters point a quarter turn off their artwork.
void orientEmitter(DisplayObject& emitter, const Matrix& matrix) {
    // The quad serves only to split a matrix into scale, skew and turn. All calls share it and it
    // is never destroyed, so it holds no state worth keeping between calls. A matrix turned by 90
    // degrees leaves the emitter at 0.
    static const auto& tmpMatrixQuad = *new Ref<Quad>(make<Quad>(1, 1));
    tmpMatrixQuad->setTransformationMatrix(matrix);
    emitter.setScaleX(tmpMatrixQuad->scaleX());
    emitter.setScaleY(tmpMatrixQuad->scaleY());
    emitter.setSkewX(tmpMatrixQuad->skewX());
    emitter.setSkewY(tmpMatrixQuad->skewY());
    emitter.setRotation(tmpMatrixQuad->rotation() - kPi / 2);
}

}  // namespace

// What all kinds share.

template <class Display>
void ZClip::LayerPass::enrol(const Job& job, const Ref<Display>& display) const {
    // The depth must be on the display before addChildToDepth, which is given the display alone
    // and no index.
    display->setImg_depth(job.index);
    display->setTouchable(clip_.touchable());
    display->op = job.item.cfo["op"];
    if (!clip_.isAddTurnStageDispose_) Util::removeTurnStageDispose(display);
}

void ZClip::LayerPass::place(const Job& job, DisplayObject& display) const {
    const LayerItem& item = job.item;
    // A display ignores the matrix that it was given last, and so would keep what finishing has done to it
    // since, for finishing to do again. Screens lay themselves out from every matrix.
    const bool isDisplaced = std::exchange(job.layer.isDisplaced, false) || clip_.scaleLink.isPresent();
    // The qualified call goes past the overrides, such as the one in ZClip that skips a matrix
    // equal to the last. The ordinary call after it is still needed, so that the override sees the
    // matrix too.
    if (isDisplaced && !dynamic_cast<ZUI*>(&display))
        display.DisplayObject::setTransformationMatrix(item.matrix);

    display.setTransformationMatrix(item.matrix);
    display.setPivot(item.pivot.x, item.pivot.y);
    display.setAlpha(item.alpha);
}

/// A display that game code has taken elsewhere is left there.
void ZClip::LayerPass::takeOff(ClipLayer& layer, const Ref<DisplayObject>& display) const {
    if (!display) return;

    // A display in the 3D holder goes together with the holder, which would otherwise stay in the
    // clip empty.
    if (layer.sp3d && display->isChildOf(*layer.sp3d)) {
        layer.sp3d->removeFromParent();
    } else if (!display->isChildOf(clip_)) {
        return;
    }
    display->removeFromParent();
    // Pixel masks are let go on both sides: here by a display that wore one, and below by the
    // layer's maskWearer if this display was the mask.
    if (display->maskKind == MaskKind::alpha) display->setMask(nullptr);
    if (layer.maskWearer && layer.maskWearer->mask() == display) layer.maskWearer->setMask(nullptr);
}

void ZClip::LayerPass::takeOffNestedClip(ClipLayer& layer) const {
    const Ref<ZClip> mc = layer.mc;
    if (!mc) return;

    // The clip is stopped only while it still sits in this clip or its 3D holder. One that game
    // code has moved elsewhere plays on.
    if (mc->isChildOf(clip_) || (layer.sp3d && mc->isChildOf(*layer.sp3d))) mc->stopClip();
    takeOff(layer, mc);
}

void ZClip::LayerPass::takeOffAllBut(ClipLayer& layer, const Ref<DisplayObject>& kept) {
    // The nested clip goes whatever is kept, since callers keep only a drawing or a text. The
    // emitter is not in the list because it has to leave by way of leaving_.
    takeOffNestedClip(layer);
    for (const Ref<DisplayObject>& display :
         {Ref<DisplayObject>(layer.img), {layer.li}, {layer.c}, {layer.tf}})
        if (display != kept) takeOff(layer, display);
    letEmitterLeave(layer, true);
}

// An emitter stays where it is and only stops, so that its particles live out their time.
void ZClip::LayerPass::letEmitterLeave(const ClipLayer& layer, bool fromAnyParent) {
    // A bound emitter lives in the clip's parent. With fromAnyParent false it is therefore passed
    // over and goes on running; with true it leaves like the others.
    if (layer.pdc && (fromAnyParent ? static_cast<bool>(layer.pdc->parent()) : layer.pdc->isChildOf(clip_)))
        leaving_.push_back(layer.pdc);
}

// Link names.

/// False when the name stands for nothing.
bool ZClip::LayerPass::showLink(Job& job) {
    ClipLayer& layer = job.layer;
    takeOff(layer, layer.tf);
    takeOff(layer, layer.c);
    // Replaced before any lookup, so library and name change together. job.item.libName still
    // holds the original name, which the displays go on reporting.
    if (const Value rule = clip_.replaceLinkCatch.opt(job.linkName)) {
        job.libObj = resolveLib(rule["libObj"]);
        job.linkName = rule["linkName"].toKey();
    }

    if (const Value picture = findTexture(job)) {
        if (text::contains(job.item.mcName, kEmitterWord)) {
            showEmitter(job);
        } else {
            showPicture(job, picture["t"].as<Texture>());
        }
        takeOffNestedClip(layer);
        takeOff(layer, layer.li);
        return true;
    }

    const auto holdsClip = [&](const Value& lib) { return lib.opt("mcObjs").opt(job.linkName).isPresent(); };
    // The source library is asked for a clip only if the item's own library lacks it. job.libObj
    // is switched too, because the nested clip is built from it and later compared with it.
    if (!holdsClip(job.libObj) && holdsClip(clip_.srcLibObj)) job.libObj = clip_.srcLibObj;
    if (holdsClip(job.libObj)) {
        // When an actor takes the prop, nothing is shown in this layer. If spawnProp finds no
        // actor, the item is shown as an ordinary nested clip.
        if (!text::contains(job.item.mcName, kPropWord) || !spawnProp(job)) showNestedClip(job);
        takeOff(layer, layer.li);
    } else if (!showTiledPicture(job)) {
        return false;
    }
    takeOff(layer, layer.img);
    letEmitterLeave(layer, false);
    return true;
}

/// The entry of a texture table, or nothing.
Value ZClip::LayerPass::findTexture(const Job& job) const {
    const auto lookIn = [&](const Value& lib) { return lib.opt("ts").opt(job.linkName); };
    // Merged libraries are searched from the last to the first, so the latest one wins over
    // earlier ones and over the item's own library.
    for (auto skin = clip_.mergeLibV.rbegin(); skin != clip_.mergeLibV.rend(); ++skin)
        if (const Value found = lookIn(*skin)) return found;

    // The clip's own library is a fallback only for an item library that has a texture table.
    // Without such a table the search goes straight to the source library.
    if (const Value table = job.libObj.opt("ts")) {
        if (const Value found = table[job.linkName]) return found;
        if (const Value found = lookIn(clip_.libObj_)) return found;
    }
    return lookIn(clip_.srcLibObj);
}

// Pictures.

void ZClip::LayerPass::showPicture(Job& job, const Ref<Texture>& texture) {
    ClipLayer& layer = job.layer;
    if (!layer.img || layer.img->isDisposed()) {
        takeOff(layer, layer.img);
        layer.img = make<ZImage>(texture);
        enrol(job, layer.img);
    } else {
        // A reused image gets its own format back before the texture is compared or changed, so
        // that tintPicture starts from a clean state.
        if (clip_.tints_) clip_.restoreImageFormat(layer.img);
        if (layer.img->texture() != texture) {
            layer.img->setTexture(texture);
            if (!clip_.isNoreadjustSize) layer.img->readjustSize();
        }
    }

    const Ref<ZImage> img = layer.img;
    img->cfo = job.item.cfo;
    img->setDisplayLibName(job.item.libName);
    const bool isJpg = clip_.set_blendMode && isInJpgGroup(job.item.libName);
    if (clip_.set_blendMode && clip_.libObj_["jpgGroup"].isPresent()) {
        // Without blending, an alpha below 1 would not show. A jpg picture at alpha 1 gets NONE,
        // while the same picture at 0.5 gets AUTO.
        job.isOpaque = isJpg && job.item.alpha == 1;
        img->setBlendMode(job.isOpaque ? BlendMode::NONE : BlendMode::AUTO);
    }
    // Must come before the image is added to the clip: tintPicture takes a missing parent as the
    // sign that the picture is just entering.
    tintPicture(job);
    place(job, *img);
    if (!img->parent()) clip_.addChildToDepth(img);

    if (job.item.isPlain && isBare_ && !isJpg) layer.movingLink = job.item.libName;
}

void ZClip::LayerPass::tintPicture(Job& job) {
    const Ref<ZImage>& img = job.layer.img;
    if (clip_.tints_) {
        clip_.restoreImageVisible(img);
        job.isTinted = clip_.formatImageCol(img);
    }

    const bool hasTint = clip_.color_ != kNoTint;
    // The clip's colour is written in two cases. An untinted picture entering the clip always gets
    // it, even when it is kNoTint, which clears a colour from earlier use. A picture already shown
    // gets it only if the clip has a tint and the picture has none, so another colour set on it
    // survives.
    if ((!job.isTinted && !img->parent()) || (hasTint && img->color() == kNoTint)) {
        if (hasTint) clip_.colorCatch(img);
        img->setColor(clip_.color_);
    }

    if (!clip_.tints_) return;
    clip_.formatImageVisible(img);
    if (!clip_.formatGroupFilterImg(img)) clip_.dropGroupFilter(img);
    clip_.formatGroupPropertyImg(img);
}

bool ZClip::LayerPass::showTiledPicture(const Job& job) {
    ClipLayer& layer = job.layer;
    // Last resort of showLink, so a name without textures here stands for nothing: it is logged
    // and the layer gets no new display.
    if (job.libObj.isAbsent() || Util::getTextureArrByName(job.libObj, job.linkName).empty()) {
        Log::debug(
            fmt::format("从文件：“{}”中没有找到图片或剪辑:{}", job.libObj.opt("fileName"), job.linkName),
            Log::ERROR);
        return false;
    }

    if (layer.li && !layer.li->isDisposed()) {
        layer.li->setObject(job.libObj, job.linkName);
    } else {
        layer.li = make<LargeImage>(job.libObj, job.linkName.view(), clip_.set_blendMode);
        enrol(job, layer.li);
    }
    place(job, *layer.li);
    if (!layer.li->parent()) clip_.addChildToDepth(layer.li);
    takeOff(layer, layer.mc);
    return true;
}

// Emitters.

void ZClip::LayerPass::showEmitter(const Job& job) {
    ClipLayer& layer = job.layer;
    const LayerItem& item = job.item;
    // The name decides only for an emitter that has yet to be placed. For one already on stage its
    // actual parent decides, so that it is positioned in the space it really lives in.
    bool isBound = text::contains(item.mcName, kBoundEmitterWord);
    if (!layer.pdc || layer.pdc->isDisposed()) {
        // An emitter is made only if there is none to adopt. An adopted one skips enrol, which is
        // why adoptEmitter sets its depth.
        layer.pdc = adoptEmitter(job, isBound);
    } else if (layer.pdc->parent()) {
        isBound = !layer.pdc->isChildOf(clip_);
    }
    if (!layer.pdc) {
        layer.pdc = make<ZEmitterSystem>(clip_.libObj_, item.mcName.view());
        layer.pdc->name = item.mcName.str();
        enrol(job, layer.pdc);
    }

    const Ref<ZEmitterSystem> emitter = layer.pdc;
    emitter->setAlpha(item.alpha);
    emitter->setDisplayLibName(item.libName);
    emitter->start();

    // A bound emitter is a child of the clip's parent, so the item's matrix is carried through the
    // clip's own.
    const Matrix matrix = isBound ? item.matrix.then(clip_.transformationMatrix()) : item.matrix;
    orientEmitter(*emitter, matrix);
    if (isBound) {
        // The point is the offset from the clip, in the parent's space. With an unscaled clip at x
        // 100 and the item at x 10, matrix.tx is 110 and the offset 10.
        clip_.bindDisplay(emitter,
                          Point{matrix.tx - clip_.DisplayObject::x(), matrix.ty - clip_.DisplayObject::y()});
    } else {
        emitter->setPosition(matrix.tx, matrix.ty);
        clip_.addChildToDepth(emitter);
    }
}

/// An emitter of the same name that another layer showed goes on here, with the particles that it has.
Ref<ZEmitterSystem> ZClip::LayerPass::adoptEmitter(const Job& job, bool isBound) {
    const std::string_view name = job.item.mcName;
    const auto emitter =
        (isBound ? clip_.getBindDisplay(name) : clip_.getChildByName(name)).as<ZEmitterSystem>();
    if (!emitter || emitter->isDisposed()) return nullptr;

    // The emitter must belong to one layer only, or the layer that showed it before could still
    // make it leave.
    for (const auto& other : clip_.layerObj_)
        if (other->pdc == emitter) other->pdc = nullptr;
    // It may already be on its way out in this pass. Struck from the list, it is not stopped under
    // its new layer.
    std::erase(leaving_, emitter);
    emitter->setImg_depth(job.index);
    return emitter;
}

// Props.

/// False when the clip is no part of an actor, and must show the item itself.
bool ZClip::LayerPass::spawnProp(const Job& job) {
    const Value prop = Value::record({{"libObj", job.libObj}, {"cfo", job.item.cfo}});
    if (clip_.isActor()) {
        if (text::contains(job.item.mcName, kEffectPropWord)) {
            showEffectProp(job);
        } else {
            clip_.dispatchEventWith(EVENT_MC_PROP, false, prop);
        }
        return true;
    }

    Matrix matrix = job.item.matrix;
    // Each step up applies the matrix of the clip being left, so that at the actor the matrix is
    // in the actor's space: an item at x 10 in an unscaled clip at x 50 arrives at 60. The walk
    // follows parentClip and ends at the first parent that is no clip.
    for (Ref<ZClip> inner = &clip_; const auto outer = inner->parentClip(); inner = outer) {
        matrix = matrix.then(inner->transformationMatrix());
        if (!outer->isActor()) continue;

        prop.set("m", matrix);
        prop.set("dc", &clip_);
        outer->dispatchEventWith(EVENT_MC_PROP, false, prop);
        return true;
    }
    return false;
}

void ZClip::LayerPass::showEffectProp(const Job& job) {
    const auto container = clip_.parent();
    // The effect is placed beside the actor, so an actor without a parent gets none. spawnProp
    // still counts the item as handled.
    if (!container) return;

    const auto effect =
        make<ZClip>(clip_.libObj_, job.item.libName.view(), ClipOptions{.initObj = clip_.inheritedMembers()});
    effect->setTransformationMatrix(job.item.matrix.then(clip_.transformationMatrix()));
    // An effect with the start label is played from there. Only one without the label is played as
    // it stands and marked completeDispose.
    if (effect->getIsExistLabel(kStartLabel)) {
        effect->gotoPlayLabel(kStartLabel.str());
    } else {
        effect->play();
        effect->completeDispose = true;
    }
    container->addChild(effect);
}

// Nested clips.

void ZClip::LayerPass::showNestedClip(const Job& job) {
    ClipLayer& layer = job.layer;
    // The slot is reused only for the same link of the same library. Any other clip is taken off
    // and disposed, and the exchange empties the slot so that a new one is made.
    if (layer.mc && (layer.mc->isDispose() || !layer.mc->isSame(job.libObj, job.linkName))) {
        takeOff(layer, layer.mc);
        std::exchange(layer.mc, nullptr)->dispose();
    }
    if (!layer.mc) layer.mc = makeNestedClip(job);

    const Ref<ZClip> mc = layer.mc;
    if (mc->isDispose()) return;

    // A clip with a parent is already being shown and moves on by stepNested. One without has just
    // been made or comes back, and starts at frame 0.
    if (mc->parent()) {
        stepNested(mc);
    } else {
        startNestedClip(mc);
    }
    // A clip that game code has moved elsewhere keeps its position there, and only pivot and alpha
    // still follow the item.
    if (mc->isChildOf(clip_) || (layer.sp3d && mc->isChildOf(*layer.sp3d))) {
        place(job, *mc);
    } else {
        mc->setPivot(job.item.pivot.x, job.item.pivot.y);
        mc->setAlpha(job.item.alpha);
    }
}

Ref<ZClip> ZClip::LayerPass::makeNestedClip(const Job& job) const {
    const Value& cfo = job.item.cfo;
    const std::string_view name = job.linkName;
    const Value record = job.libObj["mcObjs"][job.linkName];
    // Lives until the method returns, so that the clip below is constructed within it.
    const ClipNesting nesting(record, job.linkName);

    Ref<ZClip> mc;
    if (isScreenRecord(record)) {
        mc = make<ZUI>(job.libObj, name, clip_.isInSkeleton, 1.0, true, &clip_);
    } else {
        // A clip from a merged library may use links that only this clip's library has. If there
        // is no source library yet, this clip's own is passed as one, and the lookups in showLink
        // and findTexture fall back on it.
        const bool isMerged =
            std::ranges::any_of(merges_, [&](const Merge& m) { return m.libObj.same(job.libObj); });
        ClipOptions options{
            .isInSkeleton = clip_.isInSkeleton,
            .set_blendMode = clip_.set_blendMode && cfo["blendMode"].isAbsent(),
            .srcLibObj = isMerged && clip_.srcLibObj.isAbsent() ? clip_.libObj_ : clip_.srcLibObj,
            .aliasEffectLib = clip_.aliasEffectLib,
            .isAutoSetFilters = clip_.isAutoSetFilters,
            .parentZM = &clip_,
            .hiddenEffect = clip_.hiddenEffect};
        if (job.item.mcName.view().starts_with(kBookPrefix)) {
            mc = make<ZBookClip>(job.libObj, name, options);
        } else {
            options.isPlaySound = clip_.isPlaySound_;
            options.initObj = clip_.inheritedMembers();
            mc = make<ZClip>(job.libObj, name, options);
        }
        // A book clip's areas say where a touch may turn its pages; they are no effect areas.
        if (!cfo["movieOnly"] && !mc.as<ZBookClip>()) {
            mc->addEventListener(EVENT_AREA, clip_.bind(&ZClip::effectAreaHandle));
            mc->addEventListener(EVENT_EFFECT_AREA, clip_.bind(&ZClip::childEffectAreaHandle));
        }
    }

    mc->srcDisPlayLibName_ = job.item.libName;
    // Link replacements are handed on when the clip is made, so that they hold inside it as well.
    for (const auto& [linkName, rule] : clip_.replaceLinkCatch.entries())
        mc->replaceLinkDisplay(linkName, rule["linkName"].str(), rule["libObj"]);
    // applyName sends this event from the clip that holds the named display. Listening on each
    // nested clip lets names deep inside reach the clips further out.
    mc->addEventListener(EVENT_MC_NAME, clip_.bind(&ZClip::mcNameHandle));
    enrol(job, mc);
    return mc;
}

void ZClip::LayerPass::startNestedClip(const Ref<ZClip>& mc) {
    // The tint is passed down only to a clip that has none of its own.
    if (clip_.color_ != kNoTint && mc->color() == kNoTint) {
        clip_.colorCatch(mc);
        mc->setColor(clip_.color_);
    }

    // A nested clip with the same frame time is left stopped at frame 0, to be stepped by this
    // clip and stay in step with it. One with another frame time plays by itself, but only if this
    // clip is playing.
    const bool ticksAlike = mc->mcObj_.opt("frameTime") == clip_.mcObj_["frameTime"];
    if (clip_.isPlay_ && !ticksAlike) {
        mc->gotoPlay2(0);
    } else {
        mc->gotoStop2(0);
    }
    // Setting the time scale starts the clip, which by then must know whether its parent drives it.
    clip_.addChildToDepth(mc);
    mc->setTimeScale(clip_.realTimeScale);
    clip_.dispatchEventWith(EVENT_ADD_CLIP, false, mc);
}

// Drawings and texts.

void ZClip::LayerPass::showDrawing(const Job& job) {
    ClipLayer& layer = job.layer;
    takeOffAllBut(layer, layer.c);
    if (!layer.c) layer.c = make<ZShap>();

    // The shape is reused from frame to frame, so the old drawing must go before the new one is
    // drawn.
    layer.c->clear();
    enrol(job, layer.c);
    // formatPix(1) is the library's input scale, or 1 if it has none.
    layer.c->setScale(clip_.formatPix(1));
    Util::getDrawCanvas(job.item.cfo["igd"], layer.c);
    clip_.addChildToDepth(layer.c);
}

void ZClip::LayerPass::showText(const Job& job) {
    ClipLayer& layer = job.layer;
    takeOffAllBut(layer, layer.tf);

    const Value text = job.item.cfo["text"];
    if (layer.tf) {
        // A reused field takes only the new text; the rest of the record is read just when the
        // field is made.
        layer.tf->setText(text["val"]);
    } else {
        layer.tf = ZTextField::fromClipRecord(text);
    }
    enrol(job, layer.tf);
    layer.tf->setTransformationMatrix(job.item.matrix);
    clip_.addChildToDepth(layer.tf);
}

}  // namespace quorin
