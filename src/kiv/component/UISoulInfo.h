#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

class BasicPerson;
class HpLayers;
class Tween;
class TouchEvent;
class UIRoleInfo;

/// The panel of one partner: head picture, layered health bar and super-armour bar. It stands in the hero
/// panel's row, or alone as a status bar. It fades out and goes when its fighter does.
class UISoulInfo : public ZClip {
public:
    /// `info` is the hero panel that holds it, or null for a bar of its own, scaled to the screen.
    void construct(const Ref<BasicPerson>& bp, const Ref<UIRoleInfo>& info);
    void dispose() override;

    /// Redraws the health bar from the fighter.
    void flush();
    void moveToX(double num);
    /// The width last set, else the natural one.
    double width() const override;
    /// Narrows or widens the bar group and moves the end piece and the counter with it.
    void setWidth(double width) override;

    Ref<BasicPerson> bp;
    Ref<UIRoleInfo> info;
    Ref<Tween> t;
    /// Fading out after its fighter was disposed.
    bool isHiddenDispose = false;
    /// The full width of the super-armour bar "def".
    double defW = 0;

private:
    struct Natural {
        double width = 0;
        double cont = 0;
        double contScaleX = 1;
        double bg = 0;
        double bgScaleX = 1;
        double lX = 0;
        double numX = 0;
    };

    void hpHandle(const Event& event);
    void batiHandle(const Event& event);
    void fighterDisposeHandle(const Event& event);
    void touchHandle(const TouchEvent& event);
    void listen(bool on);
    void showHead();
    /// Draws the fighter's health; outside fights its soul record keeps it too.
    void drawHealth();
    void drawBati();

    Ref<HpLayers> hpBar_;
    Natural natural_;
    double setW_ = kNaN;
};

}  // namespace quorin
