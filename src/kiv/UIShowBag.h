#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class Tween;
class UIBag;
class ZClip;

/// The older layout of the hero's bag: equipment and fight-bag slots around the hero's portrait with an
/// attributes panel, beside a grid of the bag. No key of the function table opens it; the old recharge
/// screen closes it when that opens.
class UIShowBag : public kit::Screen {
public:
    static Ref<UIShowBag> instance;
    static Ref<UIShowBag> getInstance();

    /// Opens the screen; `showFin()` runs each time the layout is ready, its errors ignored.
    Value show(const Function& showFin = nullptr);
    void closeFun();
    void close() override;

    const Ref<UIBag>& bag() const { return uibg_; }

protected:
    void build() override;
    void refresh() override;
    void forget() override;
    void enter() override;
    void leave() override;

private:
    void eachSlot(std::string_view prefix, const std::function<void(const Ref<ZClip>&)>& work) const;
    void initIco(const Ref<ZClip>& slot, bool isDelayed);
    void showIco(const Ref<ZClip>& slot, const Value& record);
    void initItemIco(const Ref<ZClip>& slot, bool isDelayed);
    void showItemIco(const Ref<ZClip>& slot, const Value& entry);
    void later(const Function& work);
    void touchHandle(const Event& event);
    void unEquipItemRet();
    void flushProperty();
    void showBagItems();
    void showPortrait();
    void giveControl(bool isOn);
    void ready();

    /// The portrait clip "立绘" and its attributes panel "属性".
    Ref<ZClip> lh_;
    Ref<ZClip> propertyZM_;
    Ref<UIBag> uibg_;
    Ref<ZClip> currShowItem_;
    double maxExpW_ = -1;
    Function showFin_;
    std::vector<Value> timers_;
    /// The portrait's and the dimmer's tweens; the layout's own is the kit's.
    Ref<Tween> portraitTween_;
    Ref<Tween> maskTween_;
    double portraitX_ = 0;
    bool mapHeld_ = false;
    bool isListening_ = false;
};

}  // namespace quorin
