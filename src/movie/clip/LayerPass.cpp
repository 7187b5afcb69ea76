#include "movie/clip/LayerPass.h"

#include <utility>

#include "movie/display/ZImage.h"
#include "movie/particle/ZEmitterSystem.h"
#include "runtime/Guard.h"

namespace quorin {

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
    isBare_ = clip.mergeLibV.empty() && clip.replaceLinkCatch.isAbsent() && clip.scaleLink.isAbsent() &&
              clip.visibleLink.isAbsent() && !clip.tints_ && clip.color_ == kNoTint &&
              clip.mcObj_["maskObj"].isAbsent();
    if (!clip.mergeV.empty()) collectMerges();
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
    while (next_ < std::ssize(items_)) {
        if (!applyLayer(next_++)) return;
    }
    finish();
}

/// False when the pass ends here, or waits.
bool ZClip::LayerPass::applyLayer(int index) {
    auto& layers = clip_.layerObj_;
    while (std::ssize(layers) <= index) layers.push_back(make<ClipLayer>());
    ClipLayer& layer = *layers[index].get();

    const LayerItem* item = &items_[index];
    const Value* libObj = &clip_.libObj_;
    for (const Merge& merge : merges_) {
        if (index >= std::ssize(merge.items) || merge.items[index].libName.empty()) continue;
        item = &merge.items[index];
        libObj = &merge.libObj;
    }

    const bool isChanged = item->cfo.isPresent() && item->cfo.identity() != layer.applied.identity();
    if (isChanged ? movePicture(layer, *item) : !layer.mc) return true;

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

/// The short way for what nearly every changed layer of every frame is: the same picture in another place.
bool ZClip::LayerPass::movePicture(ClipLayer& layer, const LayerItem& item) const {
    if (!item.isPlain || !isBare_ || mask_.display) return false;
    if (layer.movingLink.data() != item.libName.data() && layer.movingLink != item.libName) return false;

    ZImage& img = *layer.img.get();
    if (!img.isChildOf(clip_)) return false;

    layer.applied = item.cfo;
    img.cfo = item.cfo;
    img.setTransformationMatrix(item.matrix);
    if (img.pivotX() != item.pivot.x || img.pivotY() != item.pivot.y)
        img.setPivot(item.pivot.x, item.pivot.y);
    if (img.DisplayObject::alpha() != item.alpha) img.setAlpha(item.alpha);
    return true;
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
