#pragma once

#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class BasicPerson;
class HpLayers;
class Tween;
class TouchEvent;
class UISoulInfo;
class ZTextField;
class ZUI;

/// The hero panel: the hero's head with a layered health bar, the super-armour and power bars, a row of
/// panels for the partners who fight on the hero's side, and on fight stages a coin counter. It opens with
/// the map HUD in towns and on the world map, and with the fight HUD in fights, and lives for one scene.
class UIRoleInfo : public Sprite {
public:
    static Ref<UIRoleInfo> instance;
    static Ref<UIRoleInfo> getInstance();
    void construct();
    void dispose() override;

    void show();
    void toTop();
    /// The colour of a health layer: red for the first, then the quality colours.
    static uint32_t getHPColor(int num);
    /// Takes the panel of that fighter out of the row; the panel fades out by itself.
    void removeSoulUI(const Ref<BasicPerson>& bp);
    /// Hides the partner row while the map HUD stands over screens that opened over the town, and shows it
    /// again once they have gone: to the right of the hero panel it would lie on their titles.
    void followScreens();
    /// The stage is a fight, where health is not kept for the next scene and the coins count.
    static bool isFightStage();
    /// Never goes with a UI type: it lives for the whole scene.
    bool disposeUiType(const Value& uiType);
    /// While a fight runs, counts coins that reached the fight HUD.
    void addMoneyTip(double num);

    /// The hero's fighter at the build, or null.
    Ref<BasicPerson> user;

private:
    void loadRet(const Value& libObj);
    void build(const Value& libObj);
    /// The coins of the fight that have reached the money figure: those counted, less those still on their
    /// way.
    static double coinsLanded();
    void bindFighter(const Ref<BasicPerson>& hero);
    void hpHandle(const Event& event);
    void fallHandle(const Event& event);
    void batiHandle(const Event& event);
    void powerHandle(const Event& event);
    void dataChangeHandle(const Event& event);
    void fightTypeHandle(const Value& fightType);
    void headTouchHandle(const TouchEvent& event);
    void addPersonHandle(const Event& event);
    void drawHealth();
    void drawPower();
    void drawBati();
    void scanPartners();
    void layoutPartners();
    void listenToWorld(bool on);

    bool isBuilt_ = false;
    Ref<Sprite> rootSP_;
    Ref<ZUI> ui_;
    Ref<Sprite> group_;
    double headW_ = 0;
    Ref<ZTextField> coin_;
    /// The newest first.
    std::vector<Ref<UISoulInfo>> souls_;
    Ref<HpLayers> hpBar_;
    double batiW_ = kNaN;
    double powerW_ = kNaN;
    Ref<Tween> t_;
    bool isListeningToWorld_ = false;
    /// A pit took the hero: he is gone with the health he had, and the bar shows none left.
    bool isUserFallen_ = false;
};

}  // namespace quorin
