/*
 * Keeps a display's placement as a matrix and as separate parts, and answers questions about
 * spaces, bounds, masks and hits from them. Setters of scale, rotation and skew rebuild the
 * matrix; setting a matrix only marks the parts as stale, and the next reader works them out.
 * Position and pivot are stored apart, and `updateTranslation` folds them into the matrix.
 * Conversions multiply matrices along the chain of parents, or go through a projection where an
 * ancestor or the display itself is 3D. Displays that listen for frames are kept in one list
 * shared by all trees.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "platform/gpu/filters/Filter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// Axes whose turns differ by less than this are rotated, not skewed; clip data is rounded.
constexpr double kSameAngle = 0.0001;

using D = DisplayObject;
const auto kClass =
    defineClass<DisplayObject, EventDispatcher>("display.DisplayObject")
        .field("name", &D::name)
        .property("x", &D::x, &D::setX)
        .property("y", &D::y, &D::setY)
        .property("scale", &D::scale, &D::setScale)
        .property("scaleX", &D::scaleX, &D::setScaleX)
        .property("scaleY", &D::scaleY, &D::setScaleY)
        .property("rotation", &D::rotation, &D::setRotation)
        .property("skewX", &D::skewX, &D::setSkewX)
        .property("skewY", &D::skewY, &D::setSkewY)
        .property("pivotX", &D::pivotX, &D::setPivotX)
        .property("pivotY", &D::pivotY, &D::setPivotY)
        .property("transformationMatrix", &D::transformationMatrix, &D::setTransformationMatrix)
        .property("width", &D::width, &D::setWidth)
        .property("height", &D::height, &D::setHeight)
        .property("bounds", &D::bounds)
        .property("alpha", &D::alpha, &D::setAlpha)
        .property("visible", &D::visible, &D::setVisible)
        .property("color", &D::color, &D::setColor)
        .property(
            "blendMode", [](D& self) { return self.blendMode().name(); },
            [](D& self, std::string_view mode) { self.setBlendMode(BlendMode::named(mode)); })
        .property("filter", &D::filter, &D::setFilter)
        .property("mask", &D::mask, &D::setMask)
        .field("maskInverted", &D::maskInverted)
        .property("touchable", &D::touchable, &D::setTouchable)
        .property("parent", &D::parent)
        .property("stage", &D::stage)
        .method("getBounds", &D::getBounds)
        .method("localToGlobal", &D::localToGlobal)
        .method("globalToLocal", &D::globalToLocal)
        .method("hitTest", &D::hitTest)
        .method("removeFromParent", &D::removeFromParent)
        .method("dispose", &D::dispose);

/// Where one axis of a display points: a turn of at most a quarter, and a length whose sign does the rest.
struct Axis {
    double angle;
    double scale;
};

// Flipping a vector that points backwards keeps the angle within a quarter turn and moves the flip
// into the scale. (-1, 1) gives an angle of -π/4 and a scale of -√2; (-1, 0) gives exactly 0 and
// -1.
Axis axisOf(double along, double across) {
    if (across == 0) return {0, along};

    const double sign = along < 0 ? -1 : 1;
    return {std::atan2(across * sign, along * sign), sign * std::sqrt(along * along + across * across)};
}

double normalAngle(double angle) {
    // Angles already in range come back untouched, without rounding; 3π/2 becomes -π/2.
    return std::abs(angle) <= kPi ? angle : std::remainder(angle, 2 * kPi);
}

/// The displays that have listened for frames, so that a frame need not walk the whole tree.
std::vector<Weak<DisplayObject>>& frameListeners() {
    // Never freed, so it stays usable while other statics are being destroyed. The entries are
    // weak and keep no display alive.
    static auto& listeners = *new std::vector<Weak<DisplayObject>>;
    return listeners;
}

}  // namespace

DisplayObject::~DisplayObject() {
    // Otherwise a mask that outlives this display would still count as a mask, and stay undrawn
    // and untouchable.
    if (mask_) --mask_->maskedCount_;
}

void DisplayObject::dispose() {
    removeAllEventListeners();
    setMask(nullptr);
    filter_ = nullptr;
    EventDispatcher::dispose();
}

// Placement.

void DisplayObject::setX(double x) {
    // Kept apart from `matrix_.tx`, which also holds the shift that the pivot causes.
    x_ = x;
    updateTranslation();
}

void DisplayObject::setY(double y) {
    y_ = y;
    updateTranslation();
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setScaleX(double scale) {
    setPart(&Parts::scaleX, scale);
}

void DisplayObject::setScaleY(double scale) {
    setPart(&Parts::scaleY, scale);
}

void DisplayObject::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void DisplayObject::setRotation(double angle) {
    setPart(&Parts::rotation, normalAngle(angle));
}

void DisplayObject::setSkewX(double angle) {
    setPart(&Parts::skewX, normalAngle(angle));
}

void DisplayObject::setSkewY(double angle) {
    setPart(&Parts::skewY, normalAngle(angle));
}

void DisplayObject::setPivot(double x, double y) {
    pivot_ = {x, y};
    updateTranslation();
}

void DisplayObject::alignPivot(double shareX, double shareY) {
    // With bounds of 100 by 50 at (-10, 0), shares of (0.5, 1) give the pivot (40, 50). `x` and
    // `y` stay, so the content moves.
    const Rect own = localBounds();
    setPivot(own.x + own.width * shareX, own.y + own.height * shareY);
}

void DisplayObject::setTransformationMatrix(const Matrix& matrix) {
    matrix_ = matrix;
    x_ = matrix.tx;
    y_ = matrix.ty;
    // With no pivot there is no shift, so `x_` and `y_` agree with the translation just taken
    // over.
    pivot_ = {};
    partsStale_ = true;
}

void DisplayObject::decompose() const {
    const Axis xAxis = axisOf(matrix_.a, matrix_.b);
    // The y axis is turned back by a quarter, so that under a plain rotation both axes give the
    // same angle. A quarter turn (a 0, b 1, c -1, d 0) gives π/2 and a scale of 1 for both.
    const Axis yAxis = axisOf(matrix_.d, -matrix_.c);
    parts_ = {.scaleX = xAxis.scale, .scaleY = yAxis.scale};
    if (std::abs(xAxis.angle - yAxis.angle) < kSameAngle) {
        parts_.rotation = xAxis.angle;
    } else {
        parts_.skewX = yAxis.angle;
        parts_.skewY = xAxis.angle;
    }
    partsStale_ = false;
}

void DisplayObject::setPart(double Parts::*part, double value) {
    // Reading through `parts()` brings stale parts up to date before one of them is overwritten.
    // An unchanged value leaves the matrix exactly as it was set, without a rebuild that could
    // round it.
    if (parts().*part == value) return;

    parts_.*part = value;
    // These names bind by position, so they must follow the order of the fields in `Parts`.
    const auto& [scaleX, scaleY, rotation, skewX, skewY] = parts_;
    matrix_ = Matrix::scaling(scaleX, scaleY);
    if (rotation != 0 || skewX != 0 || skewY != 0)
        matrix_ = matrix_.then(Matrix::skewing(skewX + rotation, skewY + rotation));
    // The rebuilt matrix has lost its translation; this puts it back for the new scale and angles.
    updateTranslation();
}

void DisplayObject::updateTranslation() {
    // At scale 2, with the pivot at (10, 0) and `x_` 100, the offset is 20 and `tx` 80, so the
    // pivot lands on 100 as it should.
    const Point offset = matrix_.transformVector(pivot_);
    matrix_.tx = x_ - offset.x;
    matrix_.ty = y_ - offset.y;
}

// Size and spaces.

void DisplayObject::setWidth(double width) {
    // At scale 0 there is no size to measure, so it is measured at 1. A width of 200 at scale -2
    // is 100 unscaled; asking for 50 then sets 0.5.
    if (!truthy(parts().scaleX)) setScaleX(1);
    const double unscaled = std::abs(this->width() / parts().scaleX);
    if (truthy(unscaled)) setScaleX(width / unscaled);
}

void DisplayObject::setHeight(double height) {
    if (!truthy(parts().scaleY)) setScaleY(1);
    const double unscaled = std::abs(this->height() / parts().scaleY);
    if (truthy(unscaled)) setScaleY(height / unscaled);
}

Rect DisplayObject::bounds() const {
    return is3D_ ? boundsIn(parent_) : boundsUnder(matrix_);
}

Rect DisplayObject::getBounds(const Ref<DisplayObject>& space) const {
    return space == this ? localBounds() : boundsIn(space.get());
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
    // Without depth, `boundsUnder` gets the whole matrix and can fit the content itself. With
    // depth, only the corners of the local bounds are projected, which may give a looser
    // rectangle.
    if (!liesIn3D() && !(space && space->liesIn3D())) return boundsUnder(matrixTo(space));

    auto corners = localBounds().corners();
    for (Point& corner : corners) {
        corner = localToGlobal(corner);
        // Global is the space inside the top display, so a null `space` needs the top's own matrix
        // on top of that.
        corner = space ? space->globalToLocal(corner) : top().matrix_.transformPoint(corner);
    }
    return Rect::around(corners);
}

Point DisplayObject::localToGlobal(Point local) const {
    return liesIn3D() ? projectionToGlobal().project(local) : matrixUpTo(&top()).transformPoint(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    // NaN marks a point that the projection cannot take back to this display's plane.
    if (liesIn3D()) return projectionToGlobal().unproject(global).value_or(Point{kNaN, kNaN});
    return matrixUpTo(&top()).inverted().transformPoint(global);
}

Point DisplayObject::localTo(const Ref<DisplayObject>& other, Point local) const {
    return other->globalToLocal(localToGlobal(local));
}

Matrix DisplayObject::getTransformationMatrix(const Ref<DisplayObject>& space) const {
    return matrixTo(space.get());
}

const DisplayObject& DisplayObject::top() const {
    const DisplayObject* display = this;
    while (display->parent_) display = display->parent_;
    return *display;
}

bool DisplayObject::liesIn3D() const {
    // The top's own flag is not looked at, since global space lies inside the top.
    for (const DisplayObject* display = this; display->parent_; display = display->parent_)
        if (display->is3D_) return true;
    return false;
}

Matrix3D DisplayObject::transformationMatrix3D() const {
    return Matrix3D::from(matrix_);
}

Matrix3D DisplayObject::projectionToGlobal() const {
    Matrix3D result;
    for (const DisplayObject* display = this; display->parent_; display = display->parent_)
        result = result.then(display->transformationMatrix3D());
    return result.then(Matrix3D::perspective(Stage::cameraFor(*this)));
}

// Leaves out the matrix of `ancestor` itself; null takes in the top's own as well. Anything else
// must really be above this display, as the walk ends only there.
Matrix DisplayObject::matrixUpTo(const DisplayObject* ancestor) const {
    if (this == ancestor) return {};

    Matrix result = matrix_;
    for (const DisplayObject* above = parent_; above != ancestor; above = above->parent_)
        result = result.then(above->matrix_);
    return result;
}

Matrix DisplayObject::matrixTo(const DisplayObject* space) const {
    if (!space) return matrixUpTo(nullptr);

    // No higher than the nearest shared ancestor: a scale of 0 further up would leave no way back.
    for (const DisplayObject* shared = space; shared; shared = shared->parent_)
        for (const DisplayObject* above = this; above; above = above->parent_)
            if (above == shared) return matrixUpTo(shared).then(space->matrixUpTo(shared).inverted());
    // With no shared ancestor, the spaces of both tops are taken to be the same one.
    return matrixUpTo(&top()).then(space->matrixUpTo(&space->top()).inverted());
}

// Looks.

void DisplayObject::setAlpha(double alpha) {
    // NaN fails the comparison and so becomes 0.
    alpha_ = alpha > 0 ? std::min(alpha, 1.0) : 0;
}

void DisplayObject::setFilter(const Ref<Filter>& filter) {
    filter_ = filter;
}

void DisplayObject::setMask(const Ref<DisplayObject>& mask) {
    // Follows the masks of the mask, so that longer rings are refused too: if B is masked by A, A
    // cannot be masked by B. Since every change is checked here, the chain always ends.
    for (const DisplayObject* link = mask.get(); link; link = link->mask_.get())
        if (link == this) fail("A display cannot be its own mask");

    // Both counts change before the assignment, which may let go of the last reference to the old
    // mask. Setting the same mask again leaves its count as it was.
    if (mask) ++mask->maskedCount_;
    if (mask_) --mask_->maskedCount_;
    mask_ = mask;
}

Matrix DisplayObject::maskMatrix() const {
    // Requires a mask. One from another tree brings its own placement and that of everything above
    // it into this display's space.
    return &mask_->top() == &top() ? mask_->matrixTo(this) : mask_->matrixUpTo(nullptr);
}

// Touches.

Ref<DisplayObject> DisplayObject::hitTest(Point local) {
    return acceptsHitAt(local) && covers(local) ? this : nullptr;
}

bool DisplayObject::hitTestMask(Point local) const {
    if (!mask_) return true;

    const Matrix fromMask = maskMatrix();
    // A mask squashed to nothing, say by a scale of 0, covers no point; inverted, it therefore
    // lets every point through.
    const bool inside = fromMask.isInvertible() && mask_->covers(fromMask.inverted().transformPoint(local));
    return inside != maskInverted;
}

// The tree.

Ref<Sprite> DisplayObject::parent() const {
    return parent_;
}

Ref<Stage> DisplayObject::stage() const {
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(&top()));
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

void DisplayObject::addEventListener(Key type, const Function& listener) {
    EventDispatcher::addEventListener(type, listener);
    // The flag keeps a display from being listed twice, however many listeners it gets.
    if (type == EVENT_STAGE_FRAME && !std::exchange(awaitsFrames_, true)) frameListeners().emplace_back(this);
}

void DisplayObject::announceFrame(const Stage& stage, double seconds) {
    // Listeners run only after the list has been swept, since they may add to it. The strong
    // references keep the displays alive until their turn.
    std::vector<Ref<DisplayObject>> listening;
    std::erase_if(frameListeners(), [&](const Weak<DisplayObject>& entry) {
        const auto display = entry.lock();
        if (!display) return true;

        // Clearing the flag along with the entry lets a later `addEventListener` list the display
        // again.
        display->awaitsFrames_ = display->hasEventListener(EVENT_STAGE_FRAME);
        if (display->awaitsFrames_) listening.push_back(display);
        return !display->awaitsFrames_;
    });
    for (const auto& display : listening) {
        // Checked just before sending, so a display that an earlier listener took off the stage
        // gets no event.
        if (&display->top() != &stage) continue;
        guard("enterFrameErr:", [&] { display->dispatchEventWith(EVENT_STAGE_FRAME, false, seconds); });
    }
}

}  // namespace quorin
