#pragma once

#include "runtime/Object.h"

namespace quorin {

class KeyEvent;
class Sprite;
class TouchEvent;
class ZGameSprite;
class ZUI;

/// "Zhengtuo", breaking free: the prompt that asks a grabbed player to tap quickly. Each tap (a touch
/// anywhere, or the attack key) steps the fighter's struggle one frame, and the tap after `clickFinNum` frees
/// it with a counter effect, a recoil of the grabber and a break-free skill.
class ZhengTuo : public Object {
public:
    /// Null until made, and again after `dispose`.
    static inline Ref<ZhengTuo> instance;
    static Ref<ZhengTuo> getInstance();

    /// Opens the prompt for that fighter, or keeps it open with the first fighter and count.
    void show(const Ref<ZGameSprite>& fighter, int clickFinNum = 20);
    /// Takes no more taps, and closes 100 ms later unless shown again.
    void hidden();
    void dispose() override;

    int clickNum() const { return clickNum_; }
    int clickFinNum() const { return clickFinNum_; }
    bool isShowing() const { return isShowing_; }
    const Ref<ZUI>& prompt() const { return ui_; }

private:
    void listen(bool on);
    void loadRet(const Value& libObj);
    void touchHandle(const TouchEvent& event);
    void keyHandle(const KeyEvent& event);
    void tap();
    void struggle();
    void breakFree();

    bool isDisposed_ = false;
    bool isShowing_ = false;
    Ref<ZUI> ui_;
    Ref<Sprite> root_;
    Ref<ZGameSprite> fighter_;
    int disposeTimer_ = 0;
    int clickNum_ = 0;
    int clickFinNum_ = 20;
};

}  // namespace quorin
