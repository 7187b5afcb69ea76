#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"

namespace quorin {

class Quad;
class Xml;
class ZClip;

/// A picture box: it shows a spinner while a library or image loads, and then that clip or texture, fitted
/// into the box. It starts untouchable and 100 by 100, and the next scene change disposes it.
///
///     const auto icon = addNew<DisplayLoading>();
///     icon->setSize(96, 96);
///     icon->showLib("道具图标", "res/prop", "红药");
class DisplayLoading : public Sprite {
public:
    /// The requested display is shown.
    static constexpr Key EVENT_LOADING_FIN = "EVENT_LOADING_FIN";
    /// The library of the spinner, in the folder "ui".
    static constexpr std::string_view kSpinnerLibrary = "maskloading.zmc";

    // The values of `autoScaleType`.
    static constexpr int kStretch = 0;
    static constexpr int kFitShorterSide = 1;
    static constexpr int kFillLongerSide = 2;

    /// How many boxes have asked for the automatic release of each file.
    static inline std::map<std::string, int, std::less<>> libObjCatch;
    /// Whether any box is drawing from the spinner's library.
    static bool isSpinnerInUse() { return spinnerCount_ > 0; }

    void construct();
    void dispose() override;

    /// Shows the texture or clip `mcName` of a library, by default its root, or an image file. `fileDir` lies
    /// below the resource root, as "res/prop" does. What is shown stays until the new display is there.
    /// With `isAutoDisposeLib` the file is released a second after the last such box has gone.
    /// `showErrRet(showErrArgas...)` is called when there is nothing to show.
    void showLib(std::string_view fileName, std::string_view fileDir, std::string_view mcName = {},
                 const MaybeText& res_path = {}, bool isAutoDisposeLib = false,
                 const Function& showErrRet = nullptr, const std::vector<Value>& showErrArgas = {});
    /// Shows a picture element of rich text. A relative `src` lies below "res/" + `res_path`.
    void showXML(const Ref<Xml>& xml, const MaybeText& res_path = {});
    /// Shows a clip of a library that is loaded already, a moment later.
    void showLibDisplay(const Value& libObj, std::string_view mcName);

    /// The box. A size that is not above 0 is ignored.
    double width() const override { return box_.x; }
    double height() const override { return box_.y; }
    void setWidth(double width) override { setSize(width, box_.y); }
    void setHeight(double height) override { setSize(box_.x, height); }
    void setSize(double width, double height);
    /// Also for whatever is shown later.
    uint32_t color() const override { return color_.value_or(0xFFFFFF); }
    void setColor(uint32_t color) override;
    void setTouchable(bool touchable) override;

    /// The display that is shown, or null.
    Ref<DisplayObject> sd;
    int autoScaleType = kStretch;
    /// A further scale, for all but a stretched display.
    double icoS = 1;
    /// Cuts a clip off at the box.
    bool isSetMask = false;
    /// The label that an animated clip plays.
    std::string playLabel;
    /// Free for the owner.
    Value obj;

private:
    static void releaseIfUnused(const std::string& fileName);

    void spinnerRet(const Value& libObj);
    void dropSpinner();
    void request();
    void answerRet(const Value& libObj, const std::string& fileName);
    void loadImgRet(const Value& libObj, double delay);
    void delayShow(const Value& libObj);
    void showDisplay(const Ref<DisplayObject>& display);
    void reportError();
    void cancelTimers();
    void fit();

    static inline int spinnerCount_ = 0;

    Point box_{100, 100};
    /// The natural size of the spinner, or of the shown display.
    Point srcSize_;
    Ref<ZClip> spinner_;
    Ref<Quad> maskQuad_;
    std::optional<uint32_t> color_;
    std::optional<BlendMode> shownBlendMode_;

    std::string fileName_;
    std::string fileDir_;
    std::string mcName_;
    /// The file that it is counted for in `libObjCatch`.
    std::string loadFileName_;
    bool isAutoDisposeLib_ = false;
    Function showErrRet_;
    std::vector<Value> showErrArgas_;
    /// The pending show, and the pending reload.
    Timer::Id delayID_ = 0;
    Timer::Id delayNext_ = 0;
};

}  // namespace quorin
