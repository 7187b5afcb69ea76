/*
 * Lays out one sheet's curl from a single dragged point: LimitPoint constrains it, Page turns the
 * moving holder, and the mask is set along the fold that results. construct builds the mask,
 * limits and faces before it calls setCor, which needs all three. setCor must precede Update
 * whenever the corner changes, as it picks the moving holder, the held edge and the formula for
 * the fold.
 */
#include "flipbook/Paper.h"

#include <cmath>
#include <numbers>

#include "flipbook/BookTextures.h"
#include "flipbook/Page.h"
#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"

namespace quorin {

namespace {

constexpr double kHalfTurn = std::numbers::pi;
/// How near a corner must come to an outer edge to count as having reached that page.
constexpr double kEdgeReach = 3;

/// Where the mask and the moving holder rest for each corner, so that nothing of the moving face shows.
struct RestPlacement {
    std::string_view cor;
    /// In page widths.
    double maskX;
    double maskRotation;
    double holderX;
    double holderRotation;
};

// "TL" rests at one radian on purpose: the mask hides that face at rest.
constexpr RestPlacement kRest[] = {
    {"TL", -1, kHalfTurn, -1, 1},
    {"TR", 0, kHalfTurn, -1, 0},
    {"BL", 0, 0, 1, 0},
    {"BR", 0, kHalfTurn, -1, 0},
};

const RestPlacement& restOf(std::string_view cor) {
    for (const auto& rest : kRest) {
        if (rest.cor == cor) return rest;
    }
    return kRest[3];
}

bool isTopCorner(std::string_view cor) {
    return cor == "TL" || cor == "TR";
}

}  // namespace

void Paper::construct(const Ref<DisplayObject>& pa, const Ref<DisplayObject>& pb, double w, double h) {
    w_ = w;
    h_ = h;
    const auto texture = BookTextures::alignT();
    img_ = addNew<Image>(texture);
    const double diagonal = std::hypot(w, h);
    // The pivot is the middle of the mask's straight edge. One diagonal to the side and one each
    // way along the edge let it reach across a page at any fold angle.
    img_->setPivot(texture->width(), texture->height() / 2);
    img_->setScaleX(diagonal / texture->width());
    img_->setScaleY(2 * diagonal / texture->height());
    img_->setTouchable(false);

    lp.setO({0, h / 2});
    lp.setSize(w, h, {0, 0});
    pageMC_ = addNew<Page>(pa, pb, w, h);
    pageMC_->maskKind = MaskKind::alpha;
    pageMC_->setMask(img_);
    setCor("BR");
}

void Paper::dispose() {
    if (isDisposed()) return;
    if (pageMC_) pageMC_->setMask(nullptr);
    Sprite::dispose();
}

void Paper::setCor(std::string_view cor) {
    currentCor = cor;
    pageMC_->setCor(cor);
    // Page chooses the moving holder anew for each corner, so it is fetched after that choice and
    // before the rest placement below.
    targetPage = pageMC_->target();
    currentDir = cor == "TR" || cor == "BR" ? "right" : "left";
    if (isTopCorner(cor)) {
        img_->setY(0);
        lp.changeTo("top");
    } else {
        lp.changeTo("bottom");
        img_->setY(h_);
    }

    const RestPlacement& rest = restOf(cor);
    img_->setX(rest.maskX * w_);
    img_->setRotation(rest.maskRotation);
    targetPage->setX(rest.holderX * w_);
    targetPage->setRotation(rest.holderRotation);
}

void Paper::Update(Point point) {
    lp.update(point.x, point.y);
    const Point p = lp.point();
    targetPage->setVisible(true);
    targetPage->setPosition(p);
    // placeMask reads the angle that updateRotation stores, so this call has to come first.
    pageMC_->updateRotation(p.x, p.y);
    placeMask(p);
}

// The fold is the perpendicular bisector between the dragged corner and its rest corner, and x is
// where it crosses the held edge. For BR with w = 300, h = 400 and p = (100, 300), s is 0.8 and x
// = 300 - 100 / 0.8 = 175. When s is 0 there is nothing to divide by, and a right-hand corner
// takes the midpoint instead.
void Paper::placeMask(Point p) {
    const double a = pageMC_->angle;
    const double s = std::sin(2 * a);
    double x = 0;
    double rotation = a;
    if (currentCor == "BR" || currentCor == "TR") {
        const double fromEdge = currentCor == "BR" ? -(h_ - p.y) : p.y;
        x = s != 0 ? w_ + fromEdge / s : w_ - (w_ - p.x) / 2;
    } else if (a == kHalfTurn) {
        // Tested before s, because the sine of twice the floating-point half turn is tiny but not
        // 0.
        x = (p.x - w_) / 2;
    } else if (s != 0) {
        x = currentCor == "TL" ? p.y / s - w_ : -w_ - (h_ - p.y) / s;
    } else {
        x = -w_;
        rotation = kHalfTurn;
    }
    img_->setX(x);
    img_->setRotation(rotation);
}

void Paper::close() {
    lp.close();
    Update(lp.point());
}

void Paper::start() {
    close();
    show();
}

void Paper::show() {
    setVisible(true);
    img_->setVisible(true);
}

void Paper::hide() {
    setVisible(false);
    img_->setVisible(false);
}

double Paper::mask_rotation() const {
    return img_->rotation();
}

double Paper::mask_x() const {
    return img_->x();
}

double Paper::mask_y() const {
    return img_->y();
}

Ref<DisplayObject> Paper::page() const {
    return targetPage && targetPage->numChildren() > 0 ? targetPage->getChildAt(0) : nullptr;
}

int Paper::changedPageNum() {
    const double x = lp.point().x;
    // MemoryDir makes each arrival count once: with w = 300, x = -298 gives 1 the first time and
    // then 0 for as long as the corner stays there.
    if (std::abs(x + w_) <= kEdgeReach) {
        if (MemoryDir != "right") return 0;
        MemoryDir = "left";
        return 1;
    }
    if (std::abs(x - w_) <= kEdgeReach) {
        if (MemoryDir != "left") return 0;
        MemoryDir = "right";
        return -1;
    }
    return 0;
}

Ref<DisplayObject> Paper::getPageA() const {
    return pageMC_->pageA();
}

Ref<DisplayObject> Paper::getPageB() const {
    return pageMC_->pageB();
}

void Paper::setPageA(const Ref<DisplayObject>& a) {
    pageMC_->setPageA(a);
}

void Paper::setPageB(const Ref<DisplayObject>& b) {
    pageMC_->setPageB(b);
}

void Paper::flushPageA() {
    pageMC_->flush_pa();
}

void Paper::flushPageB() {
    pageMC_->flush_pb();
}

}  // namespace quorin
