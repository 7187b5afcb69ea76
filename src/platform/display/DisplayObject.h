#pragma once

#include "platform/geometry/Matrix.h"
#include "platform/gpu/BlendMode.h"
#include "runtime/Event.h"

namespace quorin {

class Filter;
class Painter;
class Sprite;
class Stage;
struct Matrix3D;

/// What decides where a mask lets a display through.
enum class MaskKind : uint8_t {
    /// The triangles of the mask, whatever their colour.
    shape,
    /// How opaque the mask is drawn, pixel by pixel.
    alpha,
};

/// Anything that has a place in a display tree.
///
/// A point of its own space reaches its parent's by losing the pivot and being scaled, skewed, rotated
/// and moved, in that order. Angles are radians, clockwise. A subclass may give the virtual properties
/// a meaning of its own; drawing and the conversions follow only what reaches the setters of this class.
class DisplayObject : public EventDispatcher {
public:
    /// These two come in turns, to a display and to all inside it. `stage()` answers during both.
    static constexpr Key EVENT_ADDED_TO_STAGE = "addedToStage";
    static constexpr Key EVENT_REMOVED_FROM_STAGE = "removedFromStage";
    /// Once a frame while it is on a running stage; the data is the seconds since the last frame.
    static constexpr Key EVENT_STAGE_FRAME = "enterFrame";
    /// It got or lost the keyboard; see `NativeStage::setFocus`.
    static constexpr Key EVENT_FOCUS_IN = "focusIn";
    static constexpr Key EVENT_FOCUS_OUT = "focusOut";
    /// An on-screen keyboard came up for it.
    static constexpr Key EVENT_SOFT_KEYBOARD = "softKeyboard";

    ~DisplayObject() override;
    /// Lets go of listeners, mask and filter. It stays in its parent: see `removeFromParent`.
    void dispose() override;

    /// The instance name, by which its parent finds it; empty when it has none.
    std::string name;

    // Placement.

    virtual double x() const { return x_; }
    virtual void setX(double x);
    virtual double y() const { return y_; }
    virtual void setY(double y);
    Point position() const { return {x(), y()}; }
    void setPosition(Point position) { setPosition(position.x, position.y); }
    void setPosition(double x, double y);

    /// A negative scale mirrors.
    virtual double scaleX() const { return parts().scaleX; }
    virtual void setScaleX(double scale);
    virtual double scaleY() const { return parts().scaleY; }
    virtual void setScaleY(double scale);
    /// Reads `scaleX`, sets both.
    virtual double scale() const { return scaleX(); }
    virtual void setScale(double scale);

    /// Angles read back between -π and π.
    virtual double rotation() const { return parts().rotation; }
    virtual void setRotation(double angle);
    double skewX() const { return parts().skewX; }
    void setSkewX(double angle);
    double skewY() const { return parts().skewY; }
    void setSkewY(double angle);

    /// The point of its own space that stands at (x, y), and about which it is scaled and turned.
    double pivotX() const { return pivot_.x; }
    void setPivotX(double x) { setPivot(x, pivot_.y); }
    double pivotY() const { return pivot_.y; }
    void setPivotY(double y) { setPivot(pivot_.x, y); }
    void setPivot(double x, double y);
    /// Puts the pivot at these shares of its own bounds: (0.5, 1) is the middle of the bottom edge.
    void alignPivot(double shareX = 0.5, double shareY = 0.5);

    /// All of the above in one: from its own space to its parent's.
    const Matrix& transformationMatrix() const { return matrix_; }
    /// Replaces all of the above, without calling their setters; the pivot becomes 0. Mirroring reads
    /// back as a negative scale, never as a half turn, and unequal turns of the axes as skews.
    virtual void setTransformationMatrix(const Matrix& matrix);

    // Size and spaces.

    /// The size of `bounds()`. Setting it sets the scale, and thereby undoes any mirroring.
    virtual double width() const { return bounds().width; }
    virtual void setWidth(double width);
    virtual double height() const { return bounds().height; }
    virtual void setHeight(double height);

    /// The upright rectangle around it in its parent's space. Hidden and masked parts count too.
    Rect bounds() const;
    /// The same in its own space.
    Rect localBounds() const { return boundsUnder({}); }
    /// The same in the space of any display; null stands for the space in which the top of its tree lies.
    Rect getBounds(const Ref<DisplayObject>& space) const;
    /// The upright rectangle around its own space's content as `matrix` shows it. Whatever draws
    /// overrides this; by default it is the origin alone.
    virtual Rect boundsUnder(const Matrix& matrix) const { return matrix.transformRect({}); }

    /// Global is the space of the stage or, off the stage, that of the top of its tree.
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    /// A point of its own space in the space of `other`.
    Point localTo(const Ref<DisplayObject>& other, Point local) const;
    /// From its own space to that of any display, null as in `getBounds`. Depth plays no part.
    Matrix getTransformationMatrix(const Ref<DisplayObject>& space) const;

    // Looks.

    /// From 0 to 1; other values are brought into that range.
    virtual double alpha() const { return alpha_; }
    virtual void setAlpha(double alpha);
    virtual bool visible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// The tint, as 0xRRGGBB. A display that has none reads white and ignores what is set.
    virtual uint32_t color() const { return 0xFFFFFF; }
    virtual void setColor(uint32_t /*color*/) {}
    virtual BlendMode blendMode() const { return blendMode_; }
    virtual void setBlendMode(BlendMode mode) { blendMode_ = mode; }

    /// Several displays may share a filter.
    const Ref<Filter>& filter() const { return filter_; }
    virtual void setFilter(const Ref<Filter>& filter);

    /// It is drawn, and touched, only where the mask is. A mask in the same tree lies where that tree
    /// puts it, any other in this display's own space. Several displays may share a mask.
    const Ref<DisplayObject>& mask() const { return mask_; }
    void setMask(const Ref<DisplayObject>& mask);
    /// Whether it serves as a mask just now, and so is itself neither drawn nor touched.
    bool isMask() const { return maskedCount_ > 0; }
    /// From the space of `mask()` to this display's own.
    Matrix maskMatrix() const;
    MaskKind maskKind = MaskKind::shape;
    /// Shows it only where the mask is not.
    bool maskInverted = false;

    /// Draws it in its own space. The painter has seen to placement, alpha, blend mode, mask and filter.
    virtual void render(Painter& /*painter*/) {}

    // Touches and keys.

    /// When false, touches pass through it and all inside it. Alpha plays no part in that.
    virtual bool touchable() const { return touchable_; }
    virtual void setTouchable(bool touchable) { touchable_ = touchable; }
    /// The topmost visible, touchable display at a point of its own space: itself, one inside it, or null.
    virtual Ref<DisplayObject> hitTest(Point local);
    /// Whether its figure lies at that point, be it hidden or untouchable. By default that is its bounds.
    virtual bool covers(Point local) const { return localBounds().contains(local); }
    /// Whether its mask, if it has one, lets that point through.
    bool hitTestMask(Point local) const;
    /// True for a text control: on the native stage, a touch then gives it the keyboard and typed text.
    virtual bool takesText() const { return false; }
    /// On the native stage, the mouse pointer turns into a hand over it.
    bool useHandCursor = false;

    // The tree.

    Ref<Sprite> parent() const;
    bool isChildOf(const Sprite& container) const { return parent_ == &container; }
    /// The stage that it is on, or null.
    Ref<Stage> stage() const;
    /// Disposes it, when asked to, even if it has no parent.
    virtual void removeFromParent(bool dispose = false);

    void addEventListener(Key type, const Function& listener) override;

protected:
    EventDispatcher* bubbleParent() const override;
    /// Whether `hitTest` can find anything at that point: visible, touchable and not masked away.
    bool acceptsHitAt(Point local) const { return visible_ && touchable_ && hitTestMask(local); }

private:
    friend class Painter;
    friend class Sprite;
    friend class Sprite3D;
    friend class Stage;

    /// What the matrix does besides moving.
    struct Parts {
        double scaleX = 1;
        double scaleY = 1;
        double rotation = 0;
        double skewX = 0;
        double skewY = 0;
    };

    const Parts& parts() const {
        if (partsStale_) decompose();
        return parts_;
    }
    void decompose() const;
    void setPart(double Parts::*part, double value);
    void updateTranslation();

    /// From its own space to its parent's, depth included.
    virtual Matrix3D transformationMatrix3D() const;
    const DisplayObject& top() const;
    bool liesIn3D() const;
    Matrix3D projectionToGlobal() const;
    Matrix matrixUpTo(const DisplayObject* ancestor) const;
    Matrix matrixTo(const DisplayObject* space) const;
    Rect boundsIn(const DisplayObject* space) const;

    /// Sends `EVENT_STAGE_FRAME` to those on `stage` that listen for it.
    static void announceFrame(const Stage& stage, double seconds);

    /// Always up to date. The parts are worked out of a matrix that was set only when one is needed.
    Matrix matrix_;
    double alpha_ = 1;
    BlendMode blendMode_;
    bool visible_ = true;
    bool touchable_ = true;
    mutable bool partsStale_ = false;
    bool is3D_ = false;
    /// Which of the two stage events it was sent last.
    bool onStage_ = false;
    bool awaitsFrames_ = false;
    int maskedCount_ = 0;
    Ref<DisplayObject> mask_;
    Ref<Filter> filter_;
    Sprite* parent_ = nullptr;
    double x_ = 0;
    double y_ = 0;
    Point pivot_;
    mutable Parts parts_;
};

}  // namespace quorin
