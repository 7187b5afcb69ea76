#pragma once

#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class Tween;
class TouchEvent;
class ZClip;
class ZUI;

/// The map HUD of towns and the world map: the gold and diamond counters with their buy buttons, the
/// settings button, the strip of feature buttons with their "new" badges, the dispatch and mission buttons
/// with the current-mission tip, the stage's map icons, and on the world map the enter and back-to-town
/// buttons. Screens that open over it put it into bag mode or top mode, which hide all but the counters;
/// it comes back when the last of them has left. It lives for one scene.
class UIRoleInfo3 : public Sprite {
public:
    static Ref<UIRoleInfo3> instance;
    static Ref<UIRoleInfo3> getInstance();
    void construct();
    void dispose() override;

    // Opening and refreshing (UIRoleInfo3.cpp).

    void show();
    /// Redraws the counters and badges `delay` ms later on the game clock, or at once for 0.
    void flush(double delay = 100);

    // Modes (UIRoleInfo3Modes.cpp).

    /// `o` enters bag mode: all but the counters hide, and the counters slide left.
    void showBag(const Value& o);
    void hiddenBag(const Value& o);
    /// `o` enters or leaves top mode: all but the counters hide.
    void uiShowTop(bool b, const Value& o = nullptr);
    /// In bag or top mode, where the HUD is drawn above the screens that opened over it.
    bool isOverScreens() const {
        return !isDisposed() && (!showBagCatch_.empty() || !uiShowTopCatch_.empty());
    }
    /// In top mode alone, held by a screen that takes the whole display, as the summon handbook.
    bool isTopOnly() const { return !isDisposed() && showBagCatch_.empty() && !uiShowTopCatch_.empty(); }

    // Badges (UIRoleInfo3Modes.cpp).

    /// Shows the dispatch button, with its badge when something is new there.
    void flushPQNew();
    void checkMailNew();

    // What other screens read.

    Ref<DisplayObject> bag;
    Ref<DisplayObject> qiyueBook;
    Ref<DisplayObject> mail;
    Ref<Sprite> icos;
    Ref<DisplayObject> enter;
    Ref<DisplayObject> back;
    /// The counters' shift: 0, or -100 in bag mode.
    double tmpMoneyX = 0;

private:
    // UIRoleInfo3.cpp
    void loadRet(const Value& libObj);
    void build(const Value& libObj);
    void bindButtons();
    void bindStrip();
    void answerWaiting();
    void layoutCounters();
    void dataChangeHandle(const Event& event);
    void skillPointHandle(const Event& event);
    void soulHandle(const Event& event);
    void buyGoldHandle(const Event& event);
    void buyDiamondHandle(const Event& event);
    /// The shop on that page, or the toast that says why it is still shut.
    void openShop(std::string_view page);
    void listen(bool on);

    // UIRoleInfo3Modes.cpp
    void flushMission();
    void missionModifyHandle(const Event& event);
    void missionClickHandle(const Event& event);
    void missionTipTouchHandle(const TouchEvent& event);
    void setStripHidden(bool hidden);
    void shiftCounters(double to, double seconds);
    void checkBagNew();
    void checkQiyueNew();
    void checkPaiqian();
    void paiqianStarRet(const Value& stars);
    static void showBadge(const Ref<DisplayObject>& button, bool isNew, bool isStopWhenHidden);

    // UIRoleInfo3Map.cpp
    void flushIco();
    void icoProgress(double progress);
    void disposeIcos();
    void startHandle(const Event& event);
    void mapMoveHandle(const Event& event);
    void checkArea();
    void fillEnter(const Value& row, bool isEnable);
    void enterHandle(const Event& event);
    void backHandle(const Event& event);
    void backTouchHandle(const TouchEvent& event);
    /// The first row of a map icon; null when the table lacks it.
    static Value icoRow(const Value& key);

    bool isBuilt_ = false;
    Ref<Sprite> rootSP_;
    Ref<ZUI> ui_;
    std::vector<Value> showBagCatch_;
    std::vector<Value> uiShowTopCatch_;
    bool isCloseMission_ = false;
    Ref<ZClip> missionTip_;
    /// The scene area under the player on the world map, and whether it may be entered.
    Value currInObj_;
    bool isIn_ = false;
    bool isEnterEnable_ = false;
    bool isWaitingStart_ = false;
    Value showArr_;
    int flushTimer_ = 0;
    bool isFlushPending_ = false;
    Ref<Tween> t_;
    Ref<Tween> enterT_;
    Ref<Tween> moneyT_;
    Ref<DisplayObject> mapIcon_;
};

}  // namespace quorin
