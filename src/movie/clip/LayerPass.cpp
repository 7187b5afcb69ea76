#include "movie/clip/LayerPass.h"

#include <algorithm>
#include <utility>

#include "movie/display/ZImage.h"
#include "movie/particle/ZEmitterSystem.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// How many layers before its turn a picture is fetched into the cache.
constexpr size_t kLookAhead = 3;

/// False, and nothing is done, unless the item asks for no more than the layer's picture in some place.
bool movePicture(const ClipLayer& layer, const LayerItem& item, const ZClip& clip) {
    if (!item.isPlain) return false;
    if (layer.movingLink.data() != item.libName.data() && layer.movingLink != item.libName) return false;

    ZImage& img = *layer.img.get();
    if (img.cfo.identity() == item.cfo.identity()) return true;
    if (!img.isChildOf(clip)) return false;

    img.cfo = item.cfo;
    img.setTransformationMatrix(item.matrix);
    if (Point{img.pivotX(), img.pivotY()} != item.pivot) img.setPivot(item.pivot.x, item.pivot.y);
    if (img.DisplayObject::alpha() != item.alpha) img.setAlpha(item.alpha);
    return true;
}

/// A picture spans several cache lines, none of which is likely to have been touched since the last frame.
void prefetchPicture(const ClipLayer& layer) {
    constexpr size_t kCacheLine = 64;
    const auto* const bytes = reinterpret_cast<const char*>(layer.img.get());
    for (size_t offset = 0; bytes && offset < sizeof(ZImage); offset += kCacheLine)
        __builtin_prefetch(bytes + offset, 1);
}

}  // namespace

/// A pass that waits for the data of a nested clip, and goes on when that clip has shown its frame.
class ZClip::LayerPass::Suspended : public Object {
public:
    Suspended(LayerPass pass, const Ref<ZClip>& awaited)
        : clip_(&pass.clip_), pass_(std::move(pass)), awaited_(awaited) {}

    void construct() { awaited_->addEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&Suspended::resume)); }

private:
    void resume() {
        awaited_->removeEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&Suspended::resume));
        // Binding its record has reset the nested clip's scale.
        const LayerItem& item = pass_.items_[pass_.next_ - 1];
        awaited_->catchMatrix_.reset();
        awaited_->setTransformationMatrix(item.matrix);
        awaited_->setPivot(item.pivot.x, item.pivot.y);
        pass_.run();
    }

    Ref<ZClip> clip_;
    LayerPass pass_;
    Ref<ZClip> awaited_;
};

void ZClip::showDisplayFun(bool isInit) {
    LayerPass(*this, isInit).run();
}

ZClip::LayerPass::LayerPass(ZClip& clip, bool isInit)
    : clip_(clip), frames_(clip.frames_), items_(frames_->items(clip.currFrame)), isInit_(isInit) {
    isBare_ = clip.mergeV.empty() && clip.mergeLibV.empty() && clip.replaceLinkCatch.isAbsent() &&
              clip.scaleLink.isAbsent() && clip.visibleLink.isAbsent() && !clip.tints_ &&
              clip.color_ == kNoTint && clip.mcObj_["maskObj"].isAbsent();
    if (!clip.mergeV.empty()) collectMerges();
    // All in one go, so that they lie side by side in memory.
    while (clip.layerObj_.size() < items_.size()) clip.layerObj_.push_back(make<ClipLayer>());
}

void ZClip::LayerPass::collectMerges() {
    for (const Value& lib : clip_.mergeV) {
        const Value record = lib["mcObjs"].opt(clip_.mcName_);
        if (!record.isRecord()) continue;

        const auto frames = ClipFrames::of(record);
        merges_.push_back({lib, frames, frames->items(clip_.currFrame)});
    }
}

void ZClip::LayerPass::run() {
    for (movePictures(); next_ < std::ssize(items_); movePictures()) {
        if (!applyLayer(next_++)) return;
    }
    finish();
}

/// The short way for what nearly every layer of every frame is: the same picture, perhaps in another place.
/// Goes on up to the first layer that needs more.
void ZClip::LayerPass::movePictures() {
    if (!isBare_ || mask_.display) return;

    const auto& layers = clip_.layerObj_;
    const size_t end = std::min(layers.size(), items_.size());
    size_t index = next_;
    for (size_t early = index; early < std::min(index + kLookAhead, end); ++early)
        prefetchPicture(*layers[early].get());
    for (; index < end; ++index) {
        if (index + kLookAhead < end) prefetchPicture(*layers[index + kLookAhead].get());
        if (!movePicture(*layers[index].get(), items_[index], clip_)) break;
    }
    next_ = static_cast<int>(index);
}

/// False when the pass ends here, or waits.
bool ZClip::LayerPass::applyLayer(int index) {
    // A listener has disposed the layers' displays.
    if (index >= std::ssize(clip_.layerObj_)) return true;

    ClipLayer& layer = *clip_.layerObj_[index];
    if (!layer.movingLink.empty()) layer.applied = layer.img->cfo;

    const LayerItem* item = &items_[index];
    const Value* libObj = &clip_.libObj_;
    for (const Merge& merge : merges_) {
        if (index >= std::ssize(merge.items) || merge.items[index].libName.empty()) continue;
        item = &merge.items[index];
        libObj = &merge.libObj;
    }

    const bool isChanged = item->cfo.isPresent() && item->cfo.identity() != layer.applied.identity();
    if (!isChanged && !layer.mc) return true;

    // From here on listeners and scripts run, and may dispose the clip or bind it anew.
    const Ref<ClipLayer> keptAlive = &layer;
    if (isChanged) {
        layer.applied = item->cfo;
        guard("卧槽，解析帧动画出现错误了:", [&] {
            changeLayer({layer, index, *item, *libObj, item->libName});
        });
    } else {
        keepLayer(layer);
    }
    if (clip_.isDispose() || clip_.frames_ != frames_) return false;

    const Ref<ZClip>& mc = layer.mc;
    const bool isWaiting = mc && mc->isGetWorkering && (mc->mcObj_.isAbsent() || mc->isParentPlaying_);
    if (!isChanged || !isWaiting || !mc->parent()) return true;

    make<Suspended>(std::move(*this), mc);
    return false;
}

void ZClip::LayerPass::keepLayer(ClipLayer& layer) {
    const Ref<ZClip> mc = layer.mc;
    if (mc->parent() && (!isInit_ || (clip_.currFrame == 0 && mc->currFrame != 0))) stepNested(mc);
}

void ZClip::LayerPass::stepNested(const Ref<ZClip>& mc) {
    if (!mc->isDrivenByParent()) return;

    guardQuietly([&] { mc->nextFrame(); });
    stepped_.push_back(mc);
}

void ZClip::LayerPass::changeLayer(Job job) {
    ClipLayer& layer = job.layer;
    const Value& cfo = job.item.cfo;
    layer.movingLink = {};
    takeOffWipe(layer);

    if (!job.linkName.empty()) {
        if (!showLink(job)) return;
    } else if (cfo["igd"].isPresent()) {
        showDrawing(job);
    } else if (cfo["text"].isPresent()) {
        showText(job);
    } else {
        takeOffAllBut(layer, nullptr);
    }
    if (!clip_.isDispose()) finishDisplay(job);
}

void ZClip::LayerPass::finish() {
    clip_.isParentPlaying_ = false;
    for (; !leaving_.empty(); leaving_.pop_back()) leaving_.back()->stop();
    clip_.dispatchMove();
    clip_.framePlay(stepped_);

    if (std::exchange(clip_.isGetWorkering, false)) clip_.dispatchEventWith(EVENT_MC_FRAME_GET_WORKER_FIN);
    if (std::exchange(clip_.isInitEvent_, false)) clip_.dispatchEventWith(EVENT_MC_INIT);
}

}  // namespace quorin
