/*
 * Keeps a clip's child lists and layer displays in order. The add and remove overrides change the
 * display list through ZSprite first and then correct `childClips_` by asking who the parent now
 * is. The layer functions clear or drop entries of `layerObj_`, which decides what the next
 * LayerPass applies anew. The rest finds and announces displays by name and draws the clip into a
 * texture.
 */
#include <algorithm>

#include "game/text/ZTextField.h"
#include "movie/clip/LayerPass.h"
#include "movie/display/LargeImage.h"
#include "movie/display/ZImage.h"
#include "movie/display/ZRenderTexture.h"
#include "movie/display/ZShap.h"
#include "movie/display/ZSprite3D.h"
#include "movie/particle/ZEmitterSystem.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

/// In the name of a blade light.
constexpr std::string_view kBladeLightWord = "_刀光";

bool isEffectDisplay(const Ref<DisplayObject>& display) {
    const auto clip = display.as<ZClip>();
    return (clip && clip->isEffect()) || display->name == ZClip::kAttachedEffectName ||
           text::contains(display->name, kBladeLightWord);
}

}  // namespace

std::vector<Ref<DisplayObject>> ClipLayer::displays() const {
    std::vector<Ref<DisplayObject>> all{img, mc, li, pdc, c, tf, sp3d, wipe};
    std::erase(all, nullptr);
    return all;
}

// Children.

Ref<DisplayObject> ZClip::addChildAt(const Ref<DisplayObject>& child, int index) {
    flushWH();
    const auto clip = child.as<ZClip>();
    const auto added = ZSprite::addChildAt(child, index);
    // A clip that only changes its index must not be listed twice, since `childClips` compares its
    // finds with this list's size to know when to stop.
    if (clip && clip->isChildOf(*this) && std::ranges::find(childClips_, clip) == childClips_.end())
        childClips_.push_back(clip);
    return added;
}

Ref<DisplayObject> ZClip::removeChildAt(int index, bool dispose) {
    flushWH();
    const auto removed = ZSprite::removeChildAt(index, dispose);
    std::erase_if(childClips_, [&](const auto& clip) { return !clip->isChildOf(*this); });
    return removed;
}

std::vector<Ref<ZClip>> ZClip::childClips() const {
    std::vector<Ref<ZClip>> clips;
    // `childClips_` is in order of adding; this walk gives the clips from the top down.
    for (int index = numChildren() - 1; index >= 0 && clips.size() < childClips_.size(); --index) {
        const auto found = std::ranges::find(childClips_, getChildAt(index).counted(), &Ref<ZClip>::counted);
        if (found != childClips_.end()) clips.push_back(*found);
    }
    return clips;
}

void ZClip::addChildToDepth(const Ref<DisplayObject>& display) {
    if (numChildren() == 0) {
        addChild(display);
        return;
    }

    const int depth = IDisplay::of(display)->img_depth();
    for (int index = numChildren() - 1; index >= 0; --index) {
        const IDisplay* const sibling = IDisplay::of(getChildAt(index));
        // Over depths 1, 3 and 5, a display of depth 4 passes 5, stops at 3 and goes in at index
        // 2. Equal depths are passed too, so the display lands beneath them.
        if (!sibling || sibling->img_depth() == kNoDepth || sibling->img_depth() >= depth) continue;

        // A display that is here already leaves a gap when it moves up.
        const int present = getChildIndex(display);
        // With the display at 0 and the sibling at 2, the sibling drops to 1, so index 2 is right
        // above it.
        addChildAt(display, present >= 0 && present < index ? index : index + 1);
        return;
    }
    addChildAt(display, 0);
    if (effects_) lowerBackEffects();
}

Ref<DisplayObject> ZClip::getLibNameDisplay(std::string_view libName) const {
    for (const auto& child : childrenFromTop()) {
        const IDisplay* const shown = IDisplay::of(child);
        if (shown && !libName.empty() && shown->displayLibName() == libName) return child;
    }
    return nullptr;
}

Matrix ZClip::getObjMatrix(const Value& o) {
    const Value matrix = o.opt("matrix");
    return matrix.isPresent() ? fromValue<Matrix>(matrix) : Matrix();
}

// The layers' displays.

void ZClip::forgetAppliedItems() {
    // Both must go: while `movingLink` is set, `applyLayer` refills `applied` from the picture's
    // `cfo`, and the item would count as unchanged.
    for (const auto& layer : layerObj_) {
        layer->applied = {};
        layer->movingLink = {};
    }
}

void ZClip::disposeLayerImg() {
    dropLayersFrom(0);
}

void ZClip::dropLayersFrom(size_t first) {
    while (layerObj_.size() > first) {
        // The layer leaves the list before its displays go, so code that runs on their removal no
        // longer finds it; this reference keeps it alive until then.
        const Ref<ClipLayer> layer = layerObj_.back();
        layerObj_.pop_back();
        for (const auto& display : layer->displays()) display->removeFromParent(true);
    }
}

// The clip as a layer's display.

Text ZClip::displayLibName() const {
    return Text(mcName_);
}

Text ZClip::displaySrcLibName() const {
    return srcDisPlayLibName_.empty() ? displayLibName() : srcDisPlayLibName_;
}

void ZClip::setDisplayLinkName(std::string_view mcName, const Value& libObj) {
    // Taken before binding changes `mcName_`. Once set, the name is kept: a clip "a" linked to "b"
    // and then "c" still reports "a" as its source.
    srcDisPlayLibName_ = displaySrcLibName();
    if (!isSame(libObj, mcName)) setMovieObject(libObj, mcName);
}

// Instance names.

void ZClip::mcNameHandle(const Value& /*event*/, const Value& display) {
    guard("EVENT_MC_NAME_ERR:", [&] { dispatchEventWith(EVENT_MC_NAME, false, display); });
}

void ZClip::flushMCNameListener() {
    for (const auto& child : childrenFromTop()) {
        if (!child->name.empty()) mcNameHandle({}, child);
        if (const auto clip = child.as<ZClip>()) clip->flushMCNameListener();
    }
}

std::optional<ZClip::Snapshot> ZClip::getCurrTexture(double s, bool isGetEffect) {
    // A lone picture lends its own texture, and `s` is then the picture's scale, not the argument.
    if (const auto img = numChildren() == 1 ? getChildAt(0).as<ZImage>() : nullptr)
        return Snapshot{.t = img->texture(), .x = img->x(), .y = img->y(), .s = img->scaleX(), .img = img};

    const Rect box = localBounds();
    if (box.width == 0 || box.height == 0) return std::nullopt;

    std::vector<std::pair<Ref<DisplayObject>, double>> hidden;
    for (const auto& child : children()) {
        if (isGetEffect || !isEffectDisplay(child)) continue;
        hidden.emplace_back(child, child->alpha());
        child->setAlpha(0);
    }
    Ref<ZRenderTexture> texture;
    const bool isDrawn = guardQuietly([&] {
        // A box of 200 by 100 at (-50, -20) with `s` 0.5 gives 100 by 50 pixels, and the shift by
        // (50, 20) brings its corner to the origin.
        texture = make<ZRenderTexture>(toInt(box.width * s), toInt(box.height * s));
        texture->draw(this, Matrix::translation(-box.x, -box.y).scaled(s, s));
    });
    for (const auto& [child, alpha] : hidden) child->setAlpha(alpha);

    if (isDrawn) return Snapshot{.t = texture, .x = box.x, .y = box.y, .s = s, .isNew = true};
    if (texture) texture->dispose();
    return std::nullopt;
}

}  // namespace quorin
