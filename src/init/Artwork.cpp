/*
 * Loads the launcher's pictures and turns them into display objects sized and placed by the native
 * stage. An image from `imageOf` has a texture of its own, which `discard` frees along with it.
 */
#include "init/Artwork.h"

#include <algorithm>
#include <cmath>

#include "platform/display/NativeStage.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "runtime/Guard.h"

namespace quorin::launcher {

Ref<Picture> launcherPicture(std::string_view name) {
    // This single pixel is what the caller gets when loading fails, so the result is not null.
    auto picture = make<Picture>(1, 1, 0u);
    guard("加载错误", [&] {
        picture = decodePicture(
            File(Folders::application()).child(fmt::format("zres/launcher/{}.png", name)).read());
    });
    return picture;
}

Ref<Image> imageOf(const Picture& picture) {
    return make<Image>(Texture::fromPicture(picture));
}

void discard(Ref<Image>& image) {
    if (!image) return;
    if (const auto texture = image->texture()) texture->dispose();
    // The caller's reference is emptied first, so a second call does nothing.
    std::exchange(image, nullptr)->removeFromParent(true);
}

void formatDisplay(DisplayObject& display, double share) {
    const Rect stage = NativeStage::instance()->area();
    const Rect own = display.localBounds();
    // The smaller ratio keeps the whole display in view: 400 by 200 on a stage of 800 by 600 gives
    // 2, and a share of 0.5 makes it 1. The display must already have a size.
    display.setScale(std::min(stage.width / own.width, stage.height / own.height) * share);
    // Comes after the scaling, because centring reads the scaled width and height.
    centreOnStage(display);
}

void centreOnStage(DisplayObject& display) {
    const Rect stage = NativeStage::instance()->area();
    display.setPosition(std::floor((stage.width - display.width()) / 2),
                        std::floor((stage.height - display.height()) / 2));
}

Ref<TextField> makeStatusLine(double heightShare) {
    const double size = NativeStage::instance()->stageHeight() * heightShare;
    auto line = make<TextField>("", TextFormat{.size = size, .color = 0xFFFFFF, .bold = true});
    line->setTouchable(false);
    return line;
}

}  // namespace quorin::launcher
