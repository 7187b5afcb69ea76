/*
 * Draws the two shadows of a curling sheet, one on either side of the fold, and fades them once
 * the turn ends. makeShadows builds the images and their masks, which fadeInShadow puts on
 * display; placeShadows then copies the fold from currentPaper's mask, so the sheet must be laid
 * out first. The two tween members let a new turn stop a fade that is still running.
 */
#include <cmath>

#include "flipbook/BookTextures.h"
#include "flipbook/Paper.h"
#include "flipbook/ZFlipBook.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/gpu/Texture.h"
#include "platform/tween/Tween.h"

namespace quorin {

namespace {

/// The shadow on the page beneath is never lighter than this.
constexpr double kLeastShadow = 0.3;

// The pivot lies on the fold: before rotation, a share of 1 puts the image to its left and 0 to
// its right.
Ref<Image> shadowImage(const Ref<Texture>& texture, double pivotShareX, double height) {
    const auto image = make<Image>(texture);
    image->setPivot(texture->width() * pivotShareX, texture->height() / 2);
    image->setScaleY(height / texture->height());
    image->setTouchable(false);
    return image;
}

}  // namespace

void ZFlipBook::makeShadows() {
    shadowfm_img_ = make<Sprite>();
    shadowfm_rect_ = shadowfm_img_->addNew<Quad>(w, h, 0x000000);
    shadowfm_img_->setTouchable(false);
    shadowfrm_img_ = make<Quad>(2 * w, h, 0x000000);
    // The quad runs from -w to w about the binding, so this shadow ends at the book's outer edges.
    shadowfrm_img_->setPivot(w, 0);
    shadowfrm_img_->setTouchable(false);

    const double height = 2 * std::hypot(w, h);
    shadowf_img_ = shadowImage(BookTextures::shadowF(), 1, height);
    shadowfr_img_ = shadowImage(BookTextures::shadowFR(), 0, height);
    shadowfr_img_->setAlpha(0);
    shadowf_img_->setMask(shadowfm_img_);
    shadowfr_img_->setMask(shadowfrm_img_);
}

void ZFlipBook::fadeInShadow() {
    addChild(shadowfm_img_);
    addChild(shadowfrm_img_);
    addChild(shadowf_img_);
    addChild(shadowfr_img_);
    // A running fade would go on lowering the alpha and then hide the image that is shown again
    // here.
    Tween::cancel(shadowfTween_);
    Tween::cancel(shadowfrTween_);
    for (const auto& image : {shadowf_img_, shadowfr_img_}) {
        image->setVisible(true);
        image->setAlpha(1);
    }
}

void ZFlipBook::placeShadows() {
    const Ref<Paper>& paper = currentPaper;
    const double rotation = paper->mask_rotation();
    const Point maskPoint{paper->mask_x(), paper->mask_y()};
    shadowf_img_->setRotation(rotation);
    shadowf_img_->setPosition(maskPoint);
    shadowfr_img_->setPosition(maskPoint);

    // The highlight shows only where the moving face is: on the flap that has been turned over.
    shadowfm_img_->setPosition(paper->lp.point());
    // A face turns by twice the fold's angle, as in Page::updateRotation.
    shadowfm_img_->setRotation(2 * rotation);
    if (const auto face = paper->page()) shadowfm_rect_->setPosition(face->position());

    shadowfr_img_->setRotation(rotation);
    shadowfr_img_->setScaleX(paper->currentDir == "right" ? 1 : -1);
    // With the fold at w / 2 the alpha is 0.5 + 0.3 = 0.8; at the binding it is 0.3.
    shadowfr_img_->setAlpha(std::abs(maskPoint.x) / w + kLeastShadow);
}

void ZFlipBook::fadeOutShadow() {
    Tween::cancel(shadowfTween_);
    Tween::cancel(shadowfrTween_);
    const auto fadeOut = [this](const Ref<Image>& image) {
        const Ref<Image> faded = image;
        const auto tween = make<Tween>(Value(), speed,
                                       TweenOptions{.transition = "easeOutSine",
                                                    .onComplete = [faded] { faded->setVisible(false); },
                                                    .instantIfZero = true});
        tween->animate([faded] { return faded->alpha(); }, [faded](double alpha) { faded->setAlpha(alpha); },
                       0);
        tween->start();
        return tween;
    };
    shadowfTween_ = fadeOut(shadowf_img_);
    shadowfrTween_ = fadeOut(shadowfr_img_);
}

}  // namespace quorin
