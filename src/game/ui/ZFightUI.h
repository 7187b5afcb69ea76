#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/geometry/Point.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class BasicPerson;
class ColorMatrixFilter;
class DisplayLoading;
class Tween;
class ZClip;
class ZContral;
class ZGameSprite;
class ZImgTextField;
class ZQuadSection;
class ZTextField;
class ZUI;

/// The fight HUD: pause, jump, dodge and attack buttons, skill and item buttons, the combo counter and the
/// fight clock. It lies just under the touch layer of the hero's control and is never touched itself: it
/// tests its buttons against the points that the control reports, and claims a touch by setting the
/// control's `isTouchIco`.
///
/// The fight's clock, its best combo and the running item cool-downs are statics: they outlive the HUD and
/// carry one fight across stages.
class ZFightUI : public Sprite, public Animatable {
public:
    /// The qualified name of the HUD class that `getInstance` makes.
    static inline std::string ZFightUIClass;
    /// The HUD, or null.
    static inline Ref<ZFightUI> instance;
    /// Seconds; NaN until the first HUD of the program is built.
    static inline double fightTime = kNaN;
    /// The clock runs; the stage flow switches it.
    static inline bool isStartTime = false;
    /// Item id -> {cd: remaining ms, mcd: full ms}; null when none runs.
    static inline Value cdTimeObj;
    /// The longest combo of this fight.
    static inline int maxAttackNum = 0;

    /// Makes the HUD on first use, as the class `ZFightUIClass` names where that can be made.
    static Ref<ZFightUI> getInstance();

    void construct();
    void dispose() override;

    /// Binds the HUD to a fighter, when one is given, and shows it. `isForce` has no effect.
    void show(const Ref<ZGameSprite>& fighter = nullptr, bool isForce = false);
    void hidden();
    /// A sweep of screens by UI type never closes the HUD.
    bool disposeUiType(const Value& /*uiType*/) { return false; }

    /// Builds the item buttons anew, from the equipped items.
    void flushItems();
    /// The pause button's action.
    void zantingLogic();
    /// A coin was picked up.
    void addMoney(double num);
    /// Once a frame.
    void advanceTime(double time) override;

    // Filled by the HUD that the game makes.

    virtual void showDefaultSkillIco() {}
    virtual void hiddenDefaultSkillIco() {}
    /// Puts a skill record on its button.
    virtual void addSkillIco(const Value& /*record*/) {}
    /// Uses the item of an item slot record {itemId}.
    virtual void useItem(const Value& /*slot*/) {}
    /// The uses of an item in this fight, {num}, or null.
    virtual Value getUseItemObj(const Value& /*id*/) { return nullptr; }

    // For their callers; they do nothing.

    void daojuEnable(bool /*enabled*/) {}
    void setWarty(const Value& /*warty*/) {}
    void itemTouchDown() {}
    void itemTouchEnd(const Value& /*point*/) {}

    /// The fighter that the HUD shows.
    Ref<ZGameSprite> bp;

    const Ref<ZUI>& ui() const { return ui_; }
    const Ref<Sprite>& rootSP() const { return rootSP_; }
    /// The item buttons in use, in order.
    std::vector<Ref<ZClip>> itemButtons() const;
    /// The least stage x of the buttons on show in the right half that reach into the stage's band from
    /// `top` to `bottom`; the stage's width when the HUD is not on show or none does.
    double buttonsLeftAcross(double top, double bottom) const;

protected:
    virtual void loadRet(const Value& libObj, const Value& cs);
    /// A touch began (or ended) at a stage point.
    virtual void touchPointHandle(bool isBegin, Point p);
    /// The control of the bound fighter, or null.
    Ref<ZContral> control() const;
    Ref<BasicPerson> person() const;
    bool isRootGone() const { return !rootSP_; }

    Ref<ZUI> ui_;
    Ref<ZClip> tmpSkillBtn;
    std::vector<Ref<ZClip>> skillBtnV;
    Ref<DisplayObject> jumpBtn;
    Ref<ZClip> shanbi;
    Ref<DisplayObject> gongji;
    Ref<DisplayObject> zt;
    Ref<ZTextField> timeTf;

private:
    struct ItemButton {
        Ref<ZClip> button;
        Value slot;
        Ref<DisplayLoading> dl;
        Ref<ZQuadSection> qs;
    };

    void takeSavedFight();
    void buildClip(const Value& libObj);
    void attachUnderTouchLayer();
    void listenToFighter(bool on);
    void listenToControl(bool on);
    void touchBeginHandle(const Event& event);
    void touchEndHandle(const Event& event);
    void touchEnd();
    bool touchBegin(Point p);
    static bool hitsButton(const Ref<DisplayObject>& button, Point p, bool useHotArea);

    void attackHandle(const Event& event);
    void comboCancelHandle(const Event& event);
    void turnGameSpriteHandle(const Event& event);
    void fighterDisposeHandle(const Event& event);
    void shakeStep(int step);
    void attackRepeat();

    bool isUsableSlot(const Value& slot, int& count);
    void showItemButton(ItemButton& item, int count);
    void showItemCD(const Value& id);
    void showItemCooling(ItemButton& item, double left, double full);
    static void removeItemSweep(ItemButton& item);
    static void playItemIdle(const Ref<ZClip>& button);
    void updateClock(double time);

    Ref<Sprite> rootSP_;
    Ref<Tween> t_;
    Ref<Tween> hHitT_;
    Ref<ZClip> hits_;
    Point srcHits_;
    Ref<ZImgTextField> itf_;
    Ref<ColorMatrixFilter> hitsF_;
    std::string shownHits_;
    int delayAttackTimeout_ = 0;
    int attackInterval_ = 0;
    bool isKeyUP_ = false;
    bool isBuilt_ = false;
    Ref<ZContral> heardControl_;
    std::vector<ItemButton> showItemIco_;
    Value libObj_;
};

}  // namespace quorin
