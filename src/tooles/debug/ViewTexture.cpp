#include "tooles/debug/ViewTexture.h"

#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/font/TextField.h"
#include "platform/gpu/RootTexture.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "tooles/assets/LoadEntry.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kCaptionSize = 40;
constexpr double kBackdropAlpha = 0.6;
/// A touch that moves this far, times `powerScale`, closes the viewer.
constexpr double kCloseDrag = 200;
constexpr double kUnit = 1024;

}  // namespace

Ref<ViewTexture> ViewTexture::instance;

Ref<ViewTexture> ViewTexture::getInstance() {
    return Util::managedInstance(instance);
}

void ViewTexture::construct() {
    backdrop_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    backdrop_->setAlpha(kBackdropAlpha);
    addChild(backdrop_);
    backdrop_->addEventListener(TouchEvent::TOUCH, bind(&ViewTexture::touchHandle));
}

void ViewTexture::show() {
    Util::root()->addChild(this);
    if (!caption_) {
        TextFormat format;
        format.size = kCaptionSize * Util::powerScale;
        format.color = 0xFFFFFF;
        caption_ = make<TextField>("测试", format);
        caption_->setTouchable(false);
        caption_->setPosition(0, Util::stageH - caption_->height());
        addChild(caption_);
    }
    collectPages();
    if (i >= static_cast<int>(pages_.size())) i = 0;
    showPage();
}

void ViewTexture::collectPages() {
    pages_.clear();
    const auto assets = ZAssetManager::getInstance();
    const auto& entries = assets->loadv();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        guardQuietly([&] {
            if ((*entry)->obj.isAbsent()) return;
            const Value images = (*entry)->obj.opt("imgArr");
            for (int p = images.size() - 1; p >= 0; --p) {
                const Value image = images[p];
                pages_.push_back(
                    {image.opt("t").as<Texture>(), *entry, image.opt("gpuMemory").numberOr(kNaN)});
            }
        });
    }
    // Unmeasured pages bring NaN, on which the standard sorts are undefined.
    stableSort(pages_, [](const Page& a, const Page& b) { return a.gpuMemory > b.gpuMemory; });
}

std::string ViewTexture::formatMemory(double bytes) {
    std::string_view unit = "B";
    if (bytes > kUnit) {
        bytes /= kUnit;
        unit = "KB";
        if (bytes > kUnit) {
            bytes /= kUnit;
            unit = "MB";
        }
    }
    return fmt::format("{:.2f}{}", bytes, unit);
}

std::string ViewTexture::captionText(const Page& page) const {
    const std::string total =
        " 总共显存占用:" + formatMemory(static_cast<double>(RootTexture::totalMemory()));
    const std::string head = fmt::format("{}/{} {}", i + 1, pages_.size(), page.o ? page.o->fileName : "");
    if (!page.t) return head + " " + total;

    std::string text =
        fmt::format("{} 宽:{} 高:{} ", head, page.t->root().pixelWidth(), page.t->root().pixelHeight());
    if (!isNaN(page.gpuMemory)) text += "显存占用:" + formatMemory(page.gpuMemory);
    return text + total;
}

void ViewTexture::showPage() {
    if (const auto old = std::exchange(picture_, nullptr)) old->removeFromParent(true);
    if (pages_.empty()) return;

    const Page& page = pages_[i];
    caption_->setText(captionText(page));
    caption_->setPosition(0, Util::stageH - caption_->height());
    if (page.t) {
        picture_ = make<Image>(page.t);
        picture_->setTouchable(false);
        addChild(picture_);
        placePicture();
    }
    addChild(caption_);
}

// A wide page is fitted by the screen's height, as the viewer has always done.
void ViewTexture::placePicture() {
    const double width = picture_->width();
    const double height = picture_->height();
    double scale = 1;
    if (width > Util::stageW) scale = Util::stageH / width;
    if (height * scale > Util::stageH) scale = Util::stageH / height;
    picture_->setScale(scale);
    picture_->setPosition(std::floor((Util::stageW - width * scale) / 2),
                          std::floor((Util::stageH - height * scale) / 2));
}

void ViewTexture::touchHandle(const Event& event) {
    const auto& touchEvent = static_cast<const TouchEvent&>(event);
    if (const auto touch = touchEvent.getTouch(backdrop_, TouchPhase::began)) {
        touchStart_ = touch->global;
        if (pages_.empty()) return;
        i = (i + 1) % static_cast<int>(pages_.size());
        return showPage();
    }
    const auto touch = touchEvent.getTouch(backdrop_, TouchPhase::moved);
    if (!touch) return;
    const double distance = std::hypot(touch->global.x - touchStart_.x, touch->global.y - touchStart_.y);
    if (distance > kCloseDrag * Util::powerScale) dispose();
}

void ViewTexture::dispose() {
    if (isDisposed()) return;
    pages_.clear();
    if (caption_) caption_->removeFromParent(true);
    if (picture_) picture_->removeFromParent(true);
    if (backdrop_) backdrop_->removeFromParent(true);
    caption_ = nullptr;
    picture_ = nullptr;
    backdrop_ = nullptr;
    removeFromParent();
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

}  // namespace quorin
