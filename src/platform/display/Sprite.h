#pragma once

#include <functional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace quorin {

/// The container of the display tree. Its children are drawn in order, so the last one is on top.
///
/// Every child joins through `addChildAt` and leaves through `removeChildAt`, whichever call asked for it.
/// An index that does not exist throws.
class Sprite : public DisplayObject {
public:
    ~Sprite() override;
    /// Disposes the children too, the topmost first. They can still be looked up afterwards.
    void dispose() override;

    /// Takes `child` from its parent and puts it on top. Gives it back.
    virtual Ref<DisplayObject> addChild(const Ref<DisplayObject>& child);
    /// A child that is here already only changes its place, with no events.
    virtual Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index);
    /// Makes a display and puts it on top: `auto shade = addNew<Quad>(800, 600, 0x000000);`
    template <class T, class... Arguments>
    Ref<T> addNew(Arguments&&... arguments) {
        auto child = make<T>(std::forward<Arguments>(arguments)...);
        addChild(child);
        return child;
    }

    /// Gives the child back, or does nothing and gives null when it is not one.
    virtual Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child, bool dispose = false);
    virtual Ref<DisplayObject> removeChildAt(int index, bool dispose = false);
    /// Removes all the present children, the topmost first.
    virtual void removeChildren(bool dispose = false);

    virtual int numChildren() const { return static_cast<int>(children_.size()); }
    virtual Ref<DisplayObject> getChildAt(int index) const;
    /// The lowest direct child of that name, or null.
    virtual Ref<DisplayObject> getChildByName(std::string_view childName) const;
    /// The same as a `T`; null also when it is none.
    template <class T>
    Ref<T> childAs(std::string_view childName) const {
        return getChildByName(childName).template as<T>();
    }
    /// -1 for what is not a child.
    virtual int getChildIndex(const Ref<DisplayObject>& child) const;
    /// A copy, from the bottom up, which can be walked whatever happens to the tree meanwhile.
    std::vector<Ref<DisplayObject>> children() const { return children_; }
    /// The same from the top down.
    std::vector<Ref<DisplayObject>> childrenFromTop() const { return {children_.rbegin(), children_.rend()}; }
    /// True for itself and for a display at any depth inside it.
    bool contains(const Ref<DisplayObject>& display) const;

    /// An index beyond either end means that end. Throws for what is not a child, as does swapping.
    virtual void setChildIndex(const Ref<DisplayObject>& child, int index);
    void swapChildren(const Ref<DisplayObject>& one, const Ref<DisplayObject>& other);
    virtual void swapChildrenAt(int one, int other);
    /// Children of which neither is `below` the other keep their order.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& below);

    Rect boundsUnder(const Matrix& matrix) const override;
    Ref<DisplayObject> hitTest(Point local) override;
    bool covers(Point local) const override;
    void render(Painter& painter) override;

private:
    size_t checkedIndex(int index) const;
    size_t checkedIndexOf(const Ref<DisplayObject>& child) const;
    std::optional<Point> pointInChild(const DisplayObject& child, Point local) const;
    void detach(DisplayObject& child);

    static void announceStage(DisplayObject& branch, bool onStage);
    static void markStage(DisplayObject& branch, bool onStage, std::vector<Ref<DisplayObject>>& listening);

    std::vector<Ref<DisplayObject>> children_;
};

}  // namespace quorin
