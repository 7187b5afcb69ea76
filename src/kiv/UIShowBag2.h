#pragma once

#include <optional>
#include <string>

#include "kiv/kit/Screen.h"

namespace quorin {

class HeadSelect;
class UIBag;
class ZClip;

/// The hero screen: the hero or a partner picked from a roster of heads, with portrait, figures, the six
/// equipment slots, the stars and soul stones, and beside it the bag in three tabs. For the hero it shows
/// the fight bag; for a partner the button that sends it into fights beside the hero.
class UIShowBag2 : public kit::Screen {
public:
    static Ref<UIShowBag2> instance;
    static Ref<UIShowBag2> getInstance();

    /// Opens the screen, or shows another character on it while it is open. `showFin(layout)` is called
    /// once it is built, also when building failed. Null on a screen that has gone.
    Value show(const Function& showFin = nullptr, const Value& soulId = nullptr);
    void closeFun();
    void close() override;
    void selectGroupByName(std::string_view name = "装备");
    /// null: the hero.
    const Value& who() const { return who_; }
    const Ref<HeadSelect>& headSelect() const { return heads_; }
    const Ref<UIBag>& bag() const { return bag_; }
    /// The bag tab now shown.
    const std::string& tab() const { return tab_; }

protected:
    void build() override;
    void refresh() override;
    void forget() override;
    void gaveUp() override;
    void enter() override;
    void leave() override;

private:
    /// The first places of what the fight-bag strip pushes down.
    struct FirstLayout {
        double rightY = 0;
        double rightH = 0;
        double tabsY = 0;
        double soulBarW = 0;
        double expBarW = 0;
        Rect content;
    };
    /// What a refresh works out for the character shown.
    struct Shown {
        std::string job;
        std::string roleName;
        double lv = 0;
        double exp = 0;
        double curExp = 0;
        Value fightInfo;
        int star = 1;
    };

    void callShowFin();
    void headSelectHandle();
    void tabHandle(const Event& event);
    void showTab(const std::string& name);
    Value tabEntries() const;
    void refreshBag();
    void drawHero(Shown& shown);
    void drawPartner(Shown& shown);
    void placeForStrip(double stripH);
    void drawSlot(int slot, const Value& record, const std::string& job);
    void drawFightBag();
    void drawSoulPanel(const Shown& shown);
    void drawProperties(const Shown& shown);
    void drawPortrait(const Shown& shown);
    void portraitLoaded(const Value& libObj, const std::string& model);
    void figureLoaded(const Value& libObj, const std::string& model);
    void showPortrait(const Ref<DisplayObject>& head, double x, double y);
    void slotClick(const Event& event);
    void fightBagClick(const Event& event);
    void nameClick();
    void deployClick();
    void starClick();
    bool isDeployed() const;
    Ref<ZClip> cont() const;

    Function showFin_;
    Value soulId_;
    Value who_;
    Ref<HeadSelect> heads_;
    Ref<UIBag> bag_;
    std::string tab_;
    std::optional<FirstLayout> first_;
    std::string portraitModel_;
    Ref<DisplayObject> portrait_;
    bool hasRefreshed_ = false;
    bool hasCalledShowFin_ = false;
};

}  // namespace quorin
