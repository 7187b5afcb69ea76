#pragma once

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class Event;
class Tween;
class ZClip;
class ZUI;

/// The settlement screen of a won fight: the time it took, the money and experience (or, in the arena,
/// honour coins and points) gained, the items gained and up to three stars. Meanwhile the hero cannot die,
/// takes no input and taunts with the camera close on him. "继续" closes it and calls the finish function;
/// "撤退", where the fight allows it, leaves the stage backwards.
class UIFightFin : public Object {
public:
    static inline Ref<UIFightFin> instance;
    static Ref<UIFightFin> getInstance();

    void construct();
    /// Without a record, the fight's own settlement; without any, `finFun` runs at once.
    void show(const Function& finFun = nullptr, const Value& jsObj = nullptr);
    /// The continue button's action.
    void continueClick(const Value& e = nullptr);
    /// Whether the stage allows leaving backwards.
    bool isChetui() const;
    void dispose() override;

    bool isShowing() const { return isShowing_; }
    const Ref<ZUI>& screen() const { return ui_; }

private:
    void loadRet(const Value& libObj, const Value& jsObj);
    void build(const Value& libObj, const Value& jsObj);
    void fillTexts(const Value& jsObj);
    void buildItemPanel(const Value& jsObj);
    void lightStars(const Value& jsObj);
    void lightStar(int i);
    void labelHandle(const Event& event);
    void cameraStep();
    void retreatClick();
    void releaseHero(const Ref<BasicPerson>& hero);
    void callFinish();

    bool isDisposed_ = false;
    bool isShowing_ = false;
    bool isBuilt_ = false;
    Function finFun_;
    Ref<ZUI> ui_;
    Ref<ZClip> panel_;
    Ref<ZClip> itemPanel_;
    double panelY_ = 0;
    double itemPanelY_ = 0;
    Ref<Tween> panelTween_;
    Ref<Tween> itemTween_;
    Ref<BasicPerson> hero_;
};

}  // namespace quorin
