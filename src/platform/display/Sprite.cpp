#include "platform/display/Sprite.h"

#include <algorithm>

#include "platform/gpu/Painter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Sprite, DisplayObject>("display.Sprite")
                        .constructor<>()
                        .property("numChildren", &Sprite::numChildren)
                        .method("addChild", &Sprite::addChild)
                        .method("addChildAt", &Sprite::addChildAt)
                        .method("removeChild", &Sprite::removeChild)
                        .method("removeChildAt", &Sprite::removeChildAt)
                        .method("removeChildren", &Sprite::removeChildren)
                        .method("getChildAt", &Sprite::getChildAt)
                        .method("getChildByName", &Sprite::getChildByName)
                        .method("getChildIndex", &Sprite::getChildIndex)
                        .method("setChildIndex", &Sprite::setChildIndex)
                        .method("swapChildren", &Sprite::swapChildren)
                        .method("swapChildrenAt", &Sprite::swapChildrenAt)
                        .method("contains", &Sprite::contains);

Key stageEvent(bool onStage) {
    return onStage ? DisplayObject::EVENT_ADDED_TO_STAGE : DisplayObject::EVENT_REMOVED_FROM_STAGE;
}

}  // namespace

Sprite::~Sprite() {
    for (const auto& child : children_) {
        child->parent_ = nullptr;
        // When a stage itself goes, nobody is told.
        std::vector<Ref<DisplayObject>> untold;
        markStage(*child, false, untold);
    }
}

void Sprite::dispose() {
    for (const auto& child : childrenFromTop()) guard("disposeChildErr:", [&] { child->dispose(); });
    DisplayObject::dispose();
}

Ref<DisplayObject> Sprite::addChild(const Ref<DisplayObject>& child) {
    return addChildAt(child, static_cast<int>(children_.size()));
}

Ref<DisplayObject> Sprite::addChildAt(const Ref<DisplayObject>& child, int index) {
    // A listener may overwrite the variable that the caller passed.
    const Ref<DisplayObject> added = &*child;
    if (index < 0 || index > std::ssize(children_))
        fail("Cannot add a child at {} to {} children", index, children_.size());
    if (added->parent_ == this) {
        setChildIndex(added, index);
        return added;
    }

    if (added->onStage_ && !added->parent_) fail("A stage cannot be a child");
    const auto refuseLoop = [&] {
        for (const DisplayObject* above = this; above; above = above->parent_)
            if (added == above) fail("A display cannot be put inside itself");
    };
    refuseLoop();
    if (added->parent_) {
        added->parent_->removeChild(added);
        // The listeners of that removal may have done anything to the tree.
        refuseLoop();
        if (added->parent_) added->parent_->detach(*added);
    }

    children_.insert(children_.begin() + std::min<ptrdiff_t>(index, std::ssize(children_)), added);
    added->parent_ = this;
    if (added->onStage_ != onStage_) announceStage(*added, onStage_);
    return added;
}

Ref<DisplayObject> Sprite::removeChild(const Ref<DisplayObject>& child, bool dispose) {
    const int index = Sprite::getChildIndex(child);
    return index < 0 ? nullptr : removeChildAt(index, dispose);
}

Ref<DisplayObject> Sprite::removeChildAt(int index, bool dispose) {
    Ref<DisplayObject> child = children_[checkedIndex(index)];
    if (child->onStage_) announceStage(*child, false);
    // Unless a listener has moved it, or has put it back on the stage.
    if (child->parent_ == this && !child->onStage_) detach(*child);
    if (dispose) child->dispose();
    return child;
}

void Sprite::removeChildren(bool dispose) {
    for (const auto& child : childrenFromTop()) removeChild(child, dispose);
}

void Sprite::detach(DisplayObject& child) {
    const int index = Sprite::getChildIndex(&child);
    child.parent_ = nullptr;
    children_.erase(children_.begin() + index);
}

// The whole branch is marked before anyone is told, so that whatever a listener then moves finds the
// tree in order, and nobody hears the same event twice running.
void Sprite::announceStage(DisplayObject& branch, bool onStage) {
    std::vector<Ref<DisplayObject>> listening;
    markStage(branch, onStage, listening);
    for (const auto& display : listening) {
        if (display->onStage_ != onStage) continue;
        // Handed over directly: a subclass that filters what it dispatches must not lose these.
        const auto event = make<Event>(stageEvent(onStage));
        event->target = display;
        guard("stageEventErr:", [&] { display->invokeEvent(*event); });
    }
}

void Sprite::markStage(DisplayObject& branch, bool onStage, std::vector<Ref<DisplayObject>>& listening) {
    if (branch.onStage_ == onStage) return;

    branch.onStage_ = onStage;
    if (branch.hasEventListener(stageEvent(onStage))) listening.emplace_back(&branch);
    if (const auto* container = dynamic_cast<Sprite*>(&branch))
        for (const auto& child : container->children_) markStage(*child, onStage, listening);
}

Ref<DisplayObject> Sprite::getChildAt(int index) const {
    return children_[checkedIndex(index)];
}

Ref<DisplayObject> Sprite::getChildByName(std::string_view childName) const {
    if (childName.empty()) return nullptr;

    for (const auto& child : children_)
        if (child->name == childName) return child;
    return nullptr;
}

int Sprite::getChildIndex(const Ref<DisplayObject>& child) const {
    if (!child || child->parent_ != this) return -1;

    // From the top, where most come and go.
    return static_cast<int>(children_.rend() - std::find(children_.rbegin(), children_.rend(), child)) - 1;
}

bool Sprite::contains(const Ref<DisplayObject>& display) const {
    const DisplayObject* above = display.get();
    while (above && above != this) above = above->parent_;
    return above != nullptr;
}

size_t Sprite::checkedIndex(int index) const {
    if (index < 0 || index >= std::ssize(children_)) fail("No child {} among {}", index, children_.size());
    return static_cast<size_t>(index);
}

size_t Sprite::checkedIndexOf(const Ref<DisplayObject>& child) const {
    const int index = Sprite::getChildIndex(child);
    if (index < 0) fail("Not a child of this container");
    return static_cast<size_t>(index);
}

void Sprite::setChildIndex(const Ref<DisplayObject>& child, int index) {
    const auto from = children_.begin() + static_cast<ptrdiff_t>(checkedIndexOf(child));
    const auto to = children_.begin() + std::clamp<ptrdiff_t>(index, 0, std::ssize(children_) - 1);
    if (from < to) std::rotate(from, from + 1, to + 1);
    if (to < from) std::rotate(to, from, from + 1);
}

void Sprite::swapChildren(const Ref<DisplayObject>& one, const Ref<DisplayObject>& other) {
    swapChildrenAt(static_cast<int>(checkedIndexOf(one)), static_cast<int>(checkedIndexOf(other)));
}

void Sprite::swapChildrenAt(int one, int other) {
    std::swap(children_[checkedIndex(one)], children_[checkedIndex(other)]);
}

void Sprite::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& below) {
    auto sorted = children_;
    stableSort(sorted, [&](const auto& one, const auto& other) { return below(*one, *other); });
    const auto isOurs = [&](const auto& child) { return child->parent_ == this; };
    if (sorted.size() != children_.size() || !std::ranges::all_of(sorted, isOurs))
        fail("The children changed while they were being sorted");
    children_.swap(sorted);
}

Rect Sprite::boundsUnder(const Matrix& matrix) const {
    std::optional<Rect> all;
    for (const auto& child : children_) {
        const Rect one = child->is3D_ ? matrix.transformRect(child->bounds())
                                      : child->boundsUnder(child->matrix_.then(matrix));
        // A child that has no place yet must not take away the size of the others.
        if (!isNaN(one.right() + one.bottom())) all = all ? all->united(one) : one;
    }
    return all ? *all : DisplayObject::boundsUnder(matrix);
}

Ref<DisplayObject> Sprite::hitTest(Point local) {
    if (!acceptsHitAt(local)) return nullptr;

    for (size_t i = children_.size(); i-- > 0;) {
        if (i >= children_.size()) continue;
        DisplayObject& child = *children_[i];
        if (const auto point = pointInChild(child, local))
            if (auto hit = child.hitTest(*point)) return hit;
    }
    return nullptr;
}

bool Sprite::covers(Point local) const {
    return std::ranges::any_of(children_, [&](const auto& child) {
        const auto point = pointInChild(*child, local);
        return point && child->covers(*point);
    });
}

/// None for a child that is not there to be hit: a mask, or one scaled to nothing.
std::optional<Point> Sprite::pointInChild(const DisplayObject& child, Point local) const {
    if (child.isMask() || !child.matrix_.isInvertible()) return std::nullopt;
    return child.is3D_ ? child.globalToLocal(localToGlobal(local))
                       : child.matrix_.inverted().transformPoint(local);
}

void Sprite::render(Painter& painter) {
    // By index: a child that brings itself up to date as it is drawn may change this list.
    for (size_t i = 0; i < children_.size(); ++i) painter.draw(*children_[i]);
}

}  // namespace quorin
