#pragma once

#include <vector>

#include "platform/display/Sprite.h"
#include "runtime/Number.h"

namespace quorin {

class Tween;
class ZClip;
class ZTextField;

/// The column of option buttons of an option list, with its question above them. It calls its result
/// handler once, when it is disposed, with the chosen row or null.
class TalkSelectUI : public Sprite {
public:
    void show(const Value& arr, const MaybeText& content, const Function& selectRet, const Value& argas = {},
              int showPositionType = 0);
    /// Animates the rows out, then disposes; with `isCancelRet` the handler is not called.
    void close(bool isCancelRet = false);
    void dispose() override;

    /// From `show` until disposal.
    bool isShow = false;

private:
    void loadRet(const Value& libObj);
    void layOut();
    /// `rest` is the column's own extent once its rows stand in their places.
    void place(const Rect& rest);
    /// Over the portrait dialogue: its speech boxes move up out of the column's way.
    void liftSpeechBoxes();
    void clickHandle(const Event& event);
    void touchHandle(const Event& event);
    void choose(const Ref<ZClip>& holder);
    void closeFin();

    Value arr_;
    MaybeText content_;
    Function selectRet_;
    Value argas_;
    int showPositionType_ = 0;
    Value libObj_;
    Ref<ZTextField> contTf_;
    std::vector<Ref<Tween>> tweens_;
    /// On `Clock`, which a pause of the game does not hold: before then a tap chooses nothing.
    double readyAt_ = 0;
    bool isClosing_ = false;
    bool isDisposing_ = false;
    Value selectObj_;
    /// Where the portrait dialogue's speech boxes stood before the first lift.
    double srcTalkLY_ = kNaN;
    double srcTalkRY_ = kNaN;
    Ref<Tween> lt_;
    Ref<Tween> rt_;
};

}  // namespace quorin
