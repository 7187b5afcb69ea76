/*
 * Finishes the display that a layer shows once it has been placed: style, 3D holder, mask, name
 * rules and link rules, run in a fixed order by finishDisplay. A display that declares a mask
 * leaves it in mask_, and the displays finished after it wear it until its count runs out. A wipe
 * is put over or in place of the display and becomes what the later steps name and announce. When
 * a wipe is taken off, its ratio is kept in wipeRatio_ for the next one.
 */
#include <algorithm>

#include "game/text/ZTextField.h"
#include "movie/clip/Facets.h"
#include "movie/clip/LayerPass.h"
#include "movie/display/LargeImage.h"
#include "movie/display/ZImage.h"
#include "movie/display/ZQuadSectionClip.h"
#include "movie/display/ZShap.h"
#include "movie/display/ZSprite3D.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/gpu/filters/FilterChain.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Looks.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

// Words of instance names that act on the finished display.
constexpr std::string_view kMaskWord = "mask";
constexpr std::string_view kButtonWord = "_btn";
/// "Irregular mask": by its pixels, even if the picture is opaque.
constexpr std::string_view kPixelMaskWord = "异形遮罩";
/// "Inverted".
constexpr std::string_view kInvertWord = "反向";
/// "Circular mask": a wipe.
constexpr std::string_view kWipeWord = "圆形遮罩";

bool namesOpaqueMask(std::string_view mcName) {
    return text::contains(mcName, "jpg") || text::contains(mcName, "jpeg");
}

// A layer keeps its displays for reuse after they leave the stage, so a filled slot does not mean
// that it is shown. Having a parent does, and the first such display in this order wins.
Ref<DisplayObject> shownDisplay(const ClipLayer& layer) {
    for (const Ref<DisplayObject>& display :
         {Ref<DisplayObject>(layer.img), {layer.mc}, {layer.li}, {layer.pdc}, {layer.c}, {layer.tf}}) {
        if (display && display->parent()) return display;
    }
    return nullptr;
}

/// What a record's `dObj` says about one named display in one frame.
void applyOverride(DisplayObject& display, const Value& override) {
    if (const Value col = override["col"]; col.isPresent()) display.setColor(col.toUint());
    if (const Value al = override["al"]; al.isPresent()) display.setAlpha(al.toNumber());
    if (const Value scale = override["scale"]; scale.isPresent()) display.setScale(scale.toNumber());
    if (const Value b = override["b"]; b.isPresent()) {
        Util::addBlendMode(b.str());
        trySetBlendMode(display, b.view());
    }
    ZClip::applyColorAdjustment(display, override);
}

}  // namespace

// One of the four values is enough to replace the filter; with none of them the current filter
// stays. Values that are missing go to the filter as NaN.
void ZClip::applyColorAdjustment(DisplayObject& display, const Value& record) {
    constexpr Key kKeys[] = {"bri", "co", "hu", "sa"};
    if (std::ranges::all_of(kKeys, [&](Key key) { return record[key].isAbsent(); })) return;

    const auto filter = make<ColorMatrixFilter>();
    filter->adjustBrightness(record["bri"].numberOr(kNaN));
    filter->adjustContrast(record["co"].numberOr(kNaN));
    filter->adjustHue(record["hu"].numberOr(kNaN));
    filter->adjustSaturation(record["sa"].numberOr(kNaN));
    // The old filter is disposed and not combined with the new one, so a chain that applyStyle has
    // set is lost here. applyStyle will not build it again while this filter is in place.
    if (display.filter()) display.filter()->dispose();
    display.setFilter(filter);
}

void ZClip::LayerPass::finishDisplay(const Job& job) {
    Ref<DisplayObject> display = shownDisplay(job.layer);
    if (!display) return;

    const LayerItem& item = job.item;
    applyStyle(job, *display);
    apply3D(job, display);
    // A waiting mask is put on before this display can declare its own, by table or by name. The
    // other way round, a mask display would mask itself and use up one of its own count.
    if (mask_.display) applyMask(*display);
    readMaskTable(job, display);
    // Set after applyMask has read it, so the word inverts the masks worn by later displays, not
    // the one worn by this display.
    if (text::contains(item.mcName, kInvertWord)) isFXMask_ = true;

    if (!item.mcName.empty()) {
        // From here on the wipe stands for the display: it gets the name, serves as the mask and
        // goes out with the events.
        if (text::contains(item.mcName, kWipeWord)) display = putOnWipe(job, display);
        applyName(job, display);
    } else if (!item.libName.empty()) {
        // Displays are reused from item to item, so an unnamed item must clear the name that an
        // earlier one left.
        display->name.clear();
    }
    if (item.cfo["isTf"]) clip_.dispatchEventWith(EVENT_MC_FONT, false, display);
    applyLinkRules(display);
}

void ZClip::LayerPass::applyStyle(const Job& job, DisplayObject& display) const {
    const Value& cfo = job.item.cfo;
    if (const Value color = cfo["color"]; color.isPresent()) display.setColor(color.toUint());

    // Filters are built only for a display that has none, so a reused display keeps its first
    // ones. Descriptions that give no filter are skipped, and if none is left, no chain is set.
    if (clip_.isAutoSetFilters && !display.filter()) {
        std::vector<Ref<Filter>> filters;
        for (const Value& description : cfo["filters"].items()) {
            if (auto filter = getFramentFilterByString(description["name"].str(), description))
                filters.push_back(std::move(filter));
        }
        if (!filters.empty()) display.setFilter(make<FilterChain>(filters));
    }

    if (const Value name = cfo["blendMode"]; name.isPresent()) {
        // A blend mode in the record wins. Otherwise only an untinted picture goes back to AUTO;
        // an opaque one is left out because showPicture has just given it NONE, which this would
        // undo.
        trySetBlendMode(display, name.view());
    } else if (job.layer.img == &display && !job.isTinted && !job.isOpaque) {
        display.setBlendMode(BlendMode::AUTO);
    }
}

void ZClip::LayerPass::apply3D(const Job& job, const Ref<DisplayObject>& display) const {
    Ref<ZSprite3D>& holder = job.layer.sp3d;
    // Read before anything moves, because the steps below decide by where the display was on
    // entry.
    const bool isHeld = holder && display->isChildOf(*holder);
    const Value obj3d = job.item.cfo["obj3d"];
    // Without 3D data the display returns from the holder to the clip. The empty holder stays in
    // the layer and is used again when 3D data comes back.
    if (obj3d.isAbsent()) {
        if (holder) holder->removeFromParent();
        if (holder && display->isChildOf(*holder)) clip_.addChildToDepth(display);
        return;
    }

    if (!holder) {
        holder = make<ZSprite3D>();
        if (!clip_.isAddTurnStageDispose_) Util::removeTurnStageDispose(holder);
    }
    if (!isHeld) holder->addIDisplay(display);
    if (!isHeld || !holder->parent()) clip_.addChildToDepth(holder);

    // Missing values are written as their defaults, 0 or 1 for scales, so that nothing of an
    // earlier frame's pose remains in a reused holder.
    holder->setPivot(obj3d["cx"].numberOr(0), obj3d["cy"].numberOr(0));
    holder->setPosition(obj3d["x"].numberOr(0), obj3d["y"].numberOr(0));
    holder->setScaleX(obj3d["scaleX"].numberOr(1));
    holder->setScaleY(obj3d["scaleY"].numberOr(1));
    holder->scaleZ = obj3d["scaleZ"].numberOr(1);
    holder->rotationX = obj3d["rotationX"].numberOr(0);
    holder->rotationY = obj3d["rotationY"].numberOr(0);
    holder->setRotationZ(obj3d["rotationZ"].numberOr(0));
}

// Masks. One counts only the layers that change in the same pass, and the counts in clip data allow for that.

void ZClip::LayerPass::applyMask(DisplayObject& display) {
    // The exchange lets a pixel mask be prepared only for its first wearer. Preparing it again for
    // the next one would widen it a second time.
    if (mask_.kind == MaskKind::alpha && !std::exchange(mask_.isInUse, true)) preparePixelMask(mask_);
    display.setMask(mask_.display);
    display.maskKind = mask_.kind;
    display.maskInverted = isFXMask_;
    // A count of 3 goes to 2, 1 and 0, and the mask is dropped after its third wearer. As the test
    // follows the masking, a count of 0 still masks one display.
    if (--mask_.remaining <= 0) mask_ = {};
}

void ZClip::LayerPass::preparePixelMask(const Mask& mask) {
    ClipLayer& layer = *mask.layer;
    if (!layer.maskWearer) layer.maskWearer = make<Sprite>();
    layer.maskWearer->setMask(mask.display);
    if (mask.display->x() == 0) return;

    // Clip data draws its pixel masks for this stretch.
    mask.display->setWidth(mask.display->width() + mask.display->x());
    // Tells place() to set the matrix afresh next time. An unchanged matrix would otherwise be
    // ignored and the next stretch would start from the widened mask.
    layer.isDisplaced = true;
    layer.movingLink = {};
}

void ZClip::LayerPass::readMaskTable(const Job& job, const Ref<DisplayObject>& display) {
    // The table is keyed by child index in the clip, so a display that apply3D has moved into a
    // holder finds no entry. An entry that is found replaces a mask still waiting for wearers.
    const Value byIndex = clip_.ofCurrFrame(clip_.mcObj_.opt("maskObj"));
    const Value entry =
        byIndex && display->isChildOf(clip_) ? byIndex[clip_.getChildIndex(display)] : Value();
    if (!entry) return;

    const std::string_view name = job.item.mcName;
    // The pixel mask word beats both signs of an opaque picture, a name with "jpg" or "jpeg" and
    // membership of the jpg group.
    const bool isGeometric =
        !text::contains(name, kPixelMaskWord) && (namesOpaqueMask(name) || isInJpgGroup(job.item.libName));
    mask_ = {display, &job.layer, givenOr(entry["num"].toNumber(), 1),
             isGeometric ? MaskKind::shape : MaskKind::alpha};
}

bool ZClip::LayerPass::isInJpgGroup(Key libName) const {
    return clip_.libObj_["jpgGroup"].opt(libName).truthy();
}

// Instance names.

void ZClip::LayerPass::applyName(const Job& job, const Ref<DisplayObject>& display) {
    const Text& name = job.item.mcName;
    display->name = name.view();
    if (text::contains(name, kButtonWord)) ButtonLogic::formatButtonLogic(display);
    if (text::contains(name, kMaskWord)) {
        // The number after the word is the count of displays to mask: "mask3" gives 3, and a name
        // without a number gives 1. This replaces what readMaskTable may have set for the same
        // display.
        const double count = givenOr(toNumber(text::after(name, kMaskWord)), 1);
        mask_ = {display, &job.layer, count, namesOpaqueMask(name) ? MaskKind::shape : MaskKind::alpha};
    }
    if (const Value override = clip_.ofCurrFrame(clip_.dObj_).opt(name))
        guardQuietly([&] { applyOverride(*display, override); });

    guard("EventMCNameErr:", [&] { clip_.dispatchEventWith(EVENT_MC_NAME, false, display); });
    clip_.nameListener(display);
}

void ZClip::LayerPass::applyLinkRules(const Ref<DisplayObject>& display) const {
    if (clip_.scaleLink.isAbsent() && clip_.visibleLink.isAbsent()) return;

    const IDisplay* const linked = IDisplay::of(display);
    if (!linked) return;

    const Text linkName = linked->displaySrcLibName();
    if (const Value rule = clip_.scaleLink.opt(linkName))
        setDisplayScale(*display, rule["s"].toNumber(), rule["p"].toInt());
    // The rule is looked at only while the display is visible, so it can hide a display but never
    // bring back a hidden one.
    if (const Value rule = clip_.visibleLink.opt(linkName); rule.isPresent() && display->visible())
        display->setVisible(rule.truthy());
}

// Circular wipes.

Ref<DisplayObject> ZClip::LayerPass::putOnWipe(const Job& job, const Ref<DisplayObject>& display) const {
    // An upright, unskewed image is replaced by a section with the same texture and geometry.
    // Anything else is wrapped as it is.
    const auto img = display.as<ZImage>();
    if (img && img->rotation() == 0 && img->skewX() == 0 && img->skewY() == 0) {
        // The size before scaling, since the section takes the scale as well.
        const Rect own = img->localBounds();
        const auto section = make<ZQuadSection>(own.width, own.height);
        section->setTexture(img->texture());
        section->setPivot(img->pivotX(), img->pivotY());
        section->setPosition(img->position());
        section->setScaleX(img->scaleX());
        section->setScaleY(img->scaleY());
        section->op = img->op;

        const auto container = img->parent();
        // The section takes the image's index while the image is still there to be asked for it,
        // which keeps the depth.
        container->addChildAt(section, container->getChildIndex(img));
        img->removeFromParent();
        job.layer.wipe = section;
    } else {
        job.layer.wipe = make<ZQuadSectionClip>(display);
        job.layer.isDisplaced = true;
    }
    if (!isNaN(wipeRatio_)) IQuadSection::of(job.layer.wipe)->setRatio(wipeRatio_);
    return job.layer.wipe;
}

/// A wipe lasts as long as its item. What it wrapped takes its place again.
void ZClip::LayerPass::takeOffWipe(ClipLayer& layer) {
    // Reset first, so that a ratio is handed on only from a wipe that this layer really had. With
    // NaN, putOnWipe leaves the new wipe at its own ratio.
    wipeRatio_ = kNaN;
    const Ref<DisplayObject> wipe = std::exchange(layer.wipe, nullptr);
    if (!wipe) return;

    wipeRatio_ = IQuadSection::of(wipe)->ratio();
    const auto container = wipe->parent();
    if (const auto wrapper = wipe.as<ZQuadSectionClip>()) {
        for (const auto& wrapped : wrapper->children()) {
            wrapped->setMask(nullptr);
            wrapped->removeFromParent();
            // The wipe is still in the container and marks the place, which is why it is removed
            // last. An image that a section replaced is not put back here; showPicture adds it
            // again, as it has no parent.
            if (container) container->addChildAt(wrapped, container->getChildIndex(wipe));
        }
    }
    wipe->removeFromParent(true);
}

}  // namespace quorin
