#pragma once

#include <string>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class Event;
class HeadItem;
class HeadSelect;
class IcoItem;
class JinjieLogic;
class UIRoleInfo3;
class ZClip;

/// The casting screen, where the equipment of the hero and of recruited partners is raised: the enhance
/// tab raises a piece's level for gold, slot by slot; the advance tab raises its quality.
class CastLogic2 : public kit::Screen {
public:
    static constexpr double kFlushMs = 10;
    static constexpr int kSlots = 6;

    static Ref<CastLogic2> instance;
    static Ref<CastLogic2> getInstance();

    /// A null tab means "强化". Opens the screen, or on an open one selects owner and tab again.
    Value start(const Value& currSelect = nullptr, const Function& showFinRet = nullptr,
                const Value& soulId = nullptr);
    void close() override;
    void dispose() override;

    /// The picker's selected head, or null.
    Ref<HeadItem> currSelectHead() const;
    const std::string& currName() const { return currName_; }
    const Ref<HeadSelect>& heads() const { return hs_; }
    const std::vector<Ref<IcoItem>>& rows() const { return rows_; }
    const Ref<JinjieLogic>& jinjie() const { return jinjie_; }

protected:
    void build() override;
    void enter() override;
    void refresh() override;
    void forget() override;

private:
    void afterOpen();
    /// Raises the map HUD over the screen, making it first when there is none.
    void takeHud();
    void hudReady();
    void raiseHud(const Ref<UIRoleInfo3>& hud);
    void stopWaitingForHud();
    void leaveHud();
    void tabHandle(const Event& event, const Value& option);
    void showTab(const std::string& name);
    void showEnhance(const Rect& area);
    void showBadge();
    std::string weaponModel() const;

    std::string currSelect_ = "强化";
    Function showFinRet_;
    Value soulId_;
    std::string equipModel_;
    bool isNoted_ = false;
    std::string currName_;
    Ref<ZClip> advancement_;
    Ref<Sprite> cont_;
    Ref<Sprite> qhCont_;
    std::vector<Ref<IcoItem>> rows_;
    Ref<HeadSelect> hs_;
    /// The advance tab, made on its first visit.
    Ref<JinjieLogic> jinjie_;
    bool asksHud_ = false;
    bool waitsForHud_ = false;
};

}  // namespace quorin
