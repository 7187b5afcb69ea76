#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Image;
class RenderTexture;
class Tween;
class ZFlipBook;

/// Turns the whole screen over like the right-hand page of a book, revealing the live screen or a given next
/// display, and then fades the book away.
class ZBookEffect : public Object {
public:
    static Ref<ZBookEffect> getInstance();

    /// Turns to `next` in `speed` seconds, after `delay` ms, and calls `finRet` once the book has faded.
    /// False, and no call, when it cannot: another page is still turning.
    bool start(const Function& finRet = nullptr, const Ref<DisplayObject>& next = nullptr, double delay = 0,
               double speed = 0.5);

    /// How long the book takes to fade once the page has turned, in seconds.
    static constexpr double kFadeSeconds = 0.5;

private:
    void turnPage();
    void turnEnd();
    void finish();
    void release();
    Ref<RenderTexture> snapshot(const Ref<DisplayObject>& display, double shiftX) const;

    static Ref<ZBookEffect> instance;

    /// The old screen's halves, and the next display's.
    Ref<RenderTexture> rt1_;
    Ref<RenderTexture> rt2_;
    Ref<RenderTexture> rt3_;
    Ref<RenderTexture> rt4_;
    Ref<ZFlipBook> zfb_;
    Ref<DisplayObject> next_;
    Ref<Tween> t_;
    Ref<Tween> nextFade_;
    Function finRet_;
};

}  // namespace quorin
