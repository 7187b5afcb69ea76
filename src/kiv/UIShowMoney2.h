#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class Tween;
class ZTextField;
class ZUI;

/// The money and stamina bar: stamina with the time to the next regained point, gold in three
/// denominations, and diamonds. Each figure grows to the left from a fixed right edge and pushes the groups
/// to its left along.
class UIShowMoney2 : public Object {
public:
    static Ref<UIShowMoney2> instance;
    static Ref<UIShowMoney2> getInstance();
    void construct();
    void dispose() override;

    /// Shows the bar shifted by `px`, or hands its layout to `loadFinRet`, which adds it where it wants.
    void show(double px = 0, const Function& loadFinRet = nullptr);
    /// Slides the bar group to its own x (type 1) or to the layout's area "坐标".
    void setPosition(int type, double time, std::string_view transition = "linear");
    void flush();

    /// The layout, once loaded.
    Ref<ZUI> ui() const { return ui_; }

private:
    /// How one figure grows: distances to its neighbours and its background, taken at first use.
    struct Growth {
        double ca = 0;
        double cb = 0;
        double minW = 0;
        double srcX = 0;
        double bgx = 0;
        double bgw = 0;
        Ref<DisplayObject> a;
        Ref<DisplayObject> bg;
        Ref<DisplayObject> group;
    };
    struct Call {
        double px;
        Function loadFinRet;
    };

    void loadRet(const Value& libObj);
    void dataChangeHandle(const Event& event);
    /// The stamina figure.
    void showPower();
    void setFigure(const Ref<ZTextField>& field, const Ref<DisplayObject>& left,
                   const Ref<DisplayObject>& right, const Ref<DisplayObject>& bg, const Value& text);
    void layoutFigure(const Ref<ZTextField>& field);
    void numHandle(const Event& event);
    void refreshCountdown(bool isTickNow);
    void tick();
    Ref<DisplayObject> groupPart(std::string_view path) const;

    Ref<ZUI> ui_;
    double px_ = 0;
    Function loadFinRet_;
    bool isLoading_ = false;
    std::vector<Call> queue_;
    Ref<DisplayObject> bar_;
    double barX_ = 0;
    double moneyW_ = 0;
    double powerW_ = 0;
    double diamondW_ = 0;
    Ref<Tween> t_;
    Ref<Tween> positionT_;
    int timer_ = 0;
    double lastRemaining_ = kNaN;
    std::map<const ZTextField*, Growth> growth_;
};

}  // namespace quorin
