#pragma once

#include <string>

#include "runtime/Object.h"

namespace quorin {

class BlurFilter;
class Image;
class Quad;
class Sprite;
class Tween;
class ZUI;

/// The base of a plain modal panel: it loads the library `uizmcName` from the folder "ui", slides its root
/// clip in over a dimmed or blurred screen, and out again when its "close_btn_弹动" is clicked. A scene
/// change disposes it; after any disposal it can be shown again.
class BasicUI : public Object {
public:
    /// The `bgAlpha` that blurs the screen in place of dimming it.
    static constexpr double kBlur = -1;

    void construct(std::string_view uizmcName);
    void dispose() override;

    /// Does nothing while it is showing. Any other negative `bgAlpha` keeps the last kind of background.
    virtual void show(const Value& obj = nullptr, bool hasAnimation = true, double bgAlpha = 0.8);
    /// Before the panel has arrived this disposes at once.
    virtual void close();

    /// For subclasses and their callers.
    Function actionFun;

protected:
    /// Builds `ui` and slides it in, unless the panel was closed meanwhile or its library is missing.
    virtual void loadRet(const Value& libObj, const Value& cs);
    /// Puts a snapshot in the place of all that is on the root, and blurs it.
    void blurBg();
    void reShowStage();

    std::string uizmcName;
    /// The container that receives the panel.
    Ref<Sprite> s;
    Ref<ZUI> ui;
    Ref<Quad> bgMask;
    Value showObj;

private:
    void showRootChildren();
    void stopBackground();

    bool isShowing_ = false;
    bool isBlurType_ = false;
    bool hidesRoot_ = false;
    Ref<Image> snapshot_;
    Ref<BlurFilter> blur_;
    Ref<Tween> panelTween_;
    Ref<Tween> bgTween_;
    Ref<Tween> snapshotTween_;
};

}  // namespace quorin
