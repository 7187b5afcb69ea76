#pragma once

#include <string>

#include "kiv/kit/Screen.h"

namespace quorin {

class BeibaoLogic;
class Event;
class Sprite;
class ShowDetaileText;
class ZClip;

/// The full-screen role info window over a blurred picture of the game, with its pages "英雄" (the hero's
/// record figures) and "背包" (the bag under four tabs), the middle panel with the hero's name, level,
/// experience and worn equipment, the left panel of details, and the money bar.
class UIRoleInfoContent : public kit::Screen {
public:
    static constexpr double kMoneyBarWaitMs = 50;

    static Ref<UIRoleInfoContent> instance;
    static Ref<UIRoleInfoContent> getInstance();

    /// Opens on `page`, and the bag page on `tab`; nothing while the window shows.
    void show(const MaybeText& page, const MaybeText& tab = {});
    void close() override;
    void dispose() override;

    /// The visible page's name; empty before one is shown.
    const std::string& currSelectD() const { return currSelectD_; }
    const Ref<BeibaoLogic>& bbl() const { return bbl_; }

protected:
    void build() override;
    void enter() override;
    void refresh() override;
    void forget() override;

private:
    void pageHandle(const Event& event, const Value& option);
    void openPage(const std::string& name);
    void changeHandle(const Event& event);
    void askMoneyBar();
    void takeMoneyBar(const Value& bar);
    void giveBackMoneyBar();
    void showHeroPage(const Ref<ZClip>& page) const;
    void showMiddle();
    void showWorn(const Ref<ZClip>& middle);

    std::string showType_ = "英雄";
    MaybeText type2_;
    std::string currSelectD_;
    Ref<ZClip> currPage_;
    Ref<BeibaoLogic> bbl_;
    Ref<ShowDetaileText> sdt_;
    Ref<DisplayObject> mui_;
    Ref<Sprite> muiParent_;
    double expSrcW_ = -1;
};

}  // namespace quorin
