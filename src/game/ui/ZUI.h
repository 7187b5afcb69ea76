#pragma once

#include "game/ui/Children.h"
#include "movie/clip/ZClip.h"

namespace quorin {

class UILayout;
class UISlices;

/// The clip on which screens are built: it fits itself to the stage, or to a box that it is given, by the
/// layout that the designer stored with it. Like every clip it starts untouchable.
///
///     void Shop::loadRet(const Value& libObj) {
///         ui_ = Util::root()->addNew<ZUI>(libObj);
///         ui_->setTouchable(true);
///         ui_->onClick("close_btn_弹动", bind(&Shop::close));
///         ui_->setChildText("钱包/num_txt", gold);
///         tabs_ = ui_->child<ZClip>("left_btnGroup");
///     }
class ZUI : public ZClip {
public:
    ZUI();
    ~ZUI() override;
    /// A record with a design size (`screenW`) fills the stage, whatever `set_libScale` says.
    void construct(const Value& libObj, std::string_view mcName = {}, bool isInSkeleton = true,
                   double set_libScale = 1, bool set_blendMode = true, const Ref<ZClip>& parentZM = nullptr);
    void dispose() override;

    // Layout.

    /// The box that it is laid out in, in its parent's units; without any layout data, the drawn size.
    double width() const override;
    double height() const override;
    void setWidth(double width) override;
    void setHeight(double height) override;
    /// Both in one pass.
    void setSize(double width, double height);
    /// Takes the place and the box from the matrix, and is neither scaled nor turned by it.
    void setTransformationMatrix(const Matrix& matrix) override;
    /// Lays it out for the present box, and raises `EVENT_RESIZE`.
    virtual void resize();

    /// The drawn size.
    double contentW() const { return bounds().width; }
    double contentH() const { return bounds().height; }
    /// The design size at the base scale; NaN without one.
    double getScreenW() const { return screenW_; }
    double getScreenH() const { return screenH_; }
    bool hasDesignSize() const { return mcObj_.opt("screenW").isNumber(); }
    /// The scale that shows (`scaleX`) when its design fits its box, to which a screen that zoomed it
    /// returns; that of its library without a design size.
    double restScale() const { return restScale_; }

    /// Slides to (0, 0): type 0 from above, any other from where it is.
    void initAction(int actionType = 0, const Function& actionComplete = nullptr);

    // Children, by instance name or by a path of them; see Children.h.

    /// Throws for a missing one.
    template <class T = DisplayObject>
    Ref<T> child(std::string_view path) {
        return needChild<T>(this, path);
    }
    /// Null for a missing one.
    template <class T = DisplayObject>
    Ref<T> optionalChild(std::string_view path) {
        return findChild<T>(this, path);
    }
    void setChildText(std::string_view path, const Value& text) { quorin::setChildText(this, path, text); }
    void setChildVisible(std::string_view path, bool visible) {
        quorin::setChildVisible(this, path, visible);
    }
    /// The listener may take (event), whose `target` is the button.
    void onClick(std::string_view path, const Function& listener);
    /// For a radio group. The listener may take (event, the option).
    void onSelect(std::string_view path, const Function& listener);
    /// The laid-out box of an area of the shown frame. Throws for a missing one.
    Rect areaBox(std::string_view id);

private:
    bool hasLayoutData() const;

    /// The drawn size when it was built, and the box.
    Point srcSize_;
    Point box_;
    double screenW_ = kNaN;
    double screenH_ = kNaN;
    double restScale_ = 1;
    Ref<UISlices> slices_;
    Ref<UILayout> layout_;
};

}  // namespace quorin
