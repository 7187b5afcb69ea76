#pragma once

#include <optional>
#include <string>

#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class Tween;
class ZUI;

/// The speech bubble of a house, beside the NPC who speaks. A second line closes the first at once and then
/// shows without the pop.
class ZHomeTalk : public EventDispatcher {
public:
    /// A bubble has been laid out; no data.
    static constexpr Key EVENT_INIT = "EVENT_INIT";

    static Ref<ZHomeTalk> instance;
    static Ref<ZHomeTalk> getInstance();

    /// `isShowMovie` pops the bubble up; `skewPoint` {x, y} shifts it, in screen pixels.
    void show(const Ref<DisplayObject>& d, const MaybeText& name, std::string_view text,
              bool isShowMovie = true, const Value& skewPoint = {});
    /// Shrinks and fades the bubble out, then disposes it or shows the next one; nothing when none shows.
    void close();
    void dispose() override;

    /// Where the bubble stands on screen, and its size, as laid out.
    double x() const { return x_; }
    double y() const { return y_; }
    double width() const { return width_; }
    double height() const { return height_; }
    bool isShowing = false;

private:
    struct Queued {
        Ref<DisplayObject> d;
        MaybeText name;
        std::string text;
    };

    void loadRet(const Value& libObj);
    void layOut();
    void closeFin();

    Ref<ZUI> clip_;
    Ref<Tween> tween_;
    Ref<DisplayObject> d_;
    MaybeText name_;
    std::string text_;
    Value skewPoint_;
    bool isShowMovie_ = true;
    bool isShown_ = false;
    bool isClosing_ = false;
    bool isDisposed_ = false;
    std::optional<Queued> queued_;
    Value libObj_;
    double x_ = 0;
    double y_ = 0;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace quorin
