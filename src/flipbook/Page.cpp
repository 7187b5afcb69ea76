#include "flipbook/Page.h"

#include <cmath>

namespace quorin {

namespace {

/// Where the faces and holders go for each grabbed corner; sizes count in page widths and heights.
struct CornerLayout {
    std::string_view cor;
    bool frontMoves;
    Point rest;
    Point frontAt;
    Point backAt;
};

constexpr CornerLayout kCorners[] = {
    {"TL", true, {-1, 0}, {-1, 0}, {-1, 0}},
    {"TR", false, {1, 0}, {0, 0}, {0, 0}},
    {"BL", true, {-1, 1}, {-1, -1}, {-1, 0}},
    {"BR", false, {1, 1}, {0, 0}, {0, -1}},
};

const CornerLayout& layoutOf(std::string_view cor) {
    for (const auto& layout : kCorners) {
        if (layout.cor == cor) return layout;
    }
    return kCorners[3];
}

}  // namespace

void Page::construct(const Ref<DisplayObject>& pa, const Ref<DisplayObject>& pb, double w, double h) {
    wid_ = w;
    hei_ = h;
    c_mc1_ = addNew<Sprite>();
    c_mc2_ = addNew<Sprite>();
    pa_ = pa;
    pb_ = pb;
    if (pa_) c_mc1_->addChild(pa_);
    if (pb_) c_mc2_->addChild(pb_);
    target_ = c_mc2_;
}

void Page::setCor(std::string_view cor) {
    const CornerLayout& layout = layoutOf(cor);
    targetPoint_ = {layout.rest.x * wid_, layout.rest.y * hei_};
    if (pa_) pa_->setPosition(layout.frontAt.x * wid_, layout.frontAt.y * hei_);
    if (pb_) pb_->setPosition(layout.backAt.x * wid_, layout.backAt.y * hei_);

    target_ = layout.frontMoves ? c_mc1_ : c_mc2_;
    const Ref<Sprite>& still = layout.frontMoves ? c_mc2_ : c_mc1_;
    still->setPosition(0, 0);
    still->setRotation(0);
    still->setVisible(true);
    // At rest the mask hides the moving face, all but the sliver by which a face is wider than the book's
    // page; so it is hidden too, until the curl moves it.
    target_->setVisible(false);
    addChild(target_);
}

void Page::updateRotation(double x, double y) {
    angle = std::atan2(targetPoint_.y - y, targetPoint_.x - x);
    _rotation = 2 * angle;
    target_->setRotation(_rotation);
}

void Page::setPageA(const Ref<DisplayObject>& pa) {
    if (pa_ && pa_->isChildOf(*c_mc1_)) c_mc1_->removeChild(pa_);
    pa_ = pa;
    if (pa_) c_mc1_->addChild(pa_);
}

void Page::setPageB(const Ref<DisplayObject>& pb) {
    if (pb_ && pb_->isChildOf(*c_mc2_)) c_mc2_->removeChild(pb_);
    pb_ = pb;
    if (pb_) c_mc2_->addChild(pb_);
}

void Page::flush_pa() {
    if (pa_) c_mc1_->addChild(pa_);
}

void Page::flush_pb() {
    if (pb_) c_mc2_->addChild(pb_);
}

}  // namespace quorin
