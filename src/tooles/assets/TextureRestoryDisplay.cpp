/*
 * Covers the native stage with a picture and a status label. The label appears at once, and the
 * picture follows when its file has been read, from the cache folder or, failing that, from the
 * application folder. isShowing_ holds off late answers and label changes, and close gives up both
 * display objects, so the next show builds them anew.
 */
#include "tooles/assets/TextureRestoryDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/font/TextField.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/Picture.h"
#include "tooles/assets/DisplayLoader.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kPicturePath = "/res/other/TextureRestoryDisplay.jpg";
constexpr double kLabelSize = 50;
constexpr double kLabelMargin = 50;

}  // namespace

Ref<TextureRestoryDisplay> TextureRestoryDisplay::instance;

Ref<TextureRestoryDisplay> TextureRestoryDisplay::getInstance() {
    if (!instance) instance = make<TextureRestoryDisplay>();
    return instance;
}

void TextureRestoryDisplay::show() {
    isShowing_ = true;
    showLabel("正在恢复纹理，请稍后...");
    if (picture_) return showPicture();

    // A new reader, since stopping the asset queue drops a read that the last one would wait for for ever.
    lf_ = make<LoadFile>();
    // The bound true comes back as isLoadTmp, and the last false asks for a decoded picture
    // instead of bytes.
    lf_->loadTmpApplicationPath(kPicturePath, bind(&TextureRestoryDisplay::loadRet), true, false);
}

void TextureRestoryDisplay::loadRet(int result, const Ref<DisplayLoader>& loader, bool isLoadTmp) {
    // Drops an answer that comes after close, or after another read has already brought the
    // picture.
    if (!isShowing_ || picture_) return;

    if (result == LoadFile::READ_SUCCESS) {
        picture_ = make<Image>(Texture::fromPicture(*loader->picture()));
        showPicture();
    } else if (isLoadTmp) {
        // This attempt comes back with isLoadTmp false, so a second failure ends the search and
        // leaves the label alone on the stage.
        lf_->loadApplicationPath(kPicturePath, bind(&TextureRestoryDisplay::loadRet), false, false);
    }
}

void TextureRestoryDisplay::showPicture() {
    const auto& stage = NativeStage::instance();
    const Texture& texture = *picture_->texture();
    // The larger ratio makes the picture cover the stage: for a stage of 1000 by 600 and a texture
    // of 500 by 400, max(2, 1.5) = 2 gives 1000 by 800.
    picture_->setScale(
        std::max(stage->stageWidth() / texture.width(), stage->stageHeight() / texture.height()));
    stage->addChild(picture_);
    // Added again after the picture, so that the label lies on top of it.
    stage->addChild(label_);
}

void TextureRestoryDisplay::showLabel(std::string_view str) {
    if (!isShowing_) return;

    if (!label_) {
        TextFormat format;
        format.size = kLabelSize * Util::powerScale;
        format.color = 0xFFFFFF;
        format.bold = true;
        label_ = make<TextField>(str, format);
    }
    const auto& stage = NativeStage::instance();
    // The text is set first because the position depends on the label's resulting size.
    label_->setText(str);
    label_->setPosition(std::floor((stage->stageWidth() - label_->width()) / 2),
                        stage->stageHeight() - label_->height() - kLabelMargin * Util::powerScale);
    stage->addChild(label_);
}

void TextureRestoryDisplay::close() {
    isShowing_ = false;
    if (const auto label = std::exchange(label_, nullptr)) label->removeFromParent(true);
    if (const auto picture = std::exchange(picture_, nullptr)) {
        // The texture was made for this picture in loadRet, so it is disposed along with it.
        picture->texture()->dispose();
        picture->removeFromParent(true);
    }
}

}  // namespace quorin
