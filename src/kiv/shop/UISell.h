#pragma once

#include "kiv/kit/Screen.h"

namespace quorin {

class UIBag;

/// The sell screen: the bag panel of what the player could sell, while the item information popup is in
/// its sell mode.
class UISell : public kit::Screen {
public:
    static constexpr double kRefreshDelayMs = 100;

    static Ref<UISell> instance;
    static Ref<UISell> getInstance();

    /// Opens the screen; a second call while it shows refreshes the panel.
    Value show();
    void close() override;
    void dispose() override;

    const Ref<UIBag>& bag() const { return bag_; }

protected:
    void build() override;
    void enter() override;
    void leave() override;
    void forget() override;

private:
    void requestRefresh();
    void refreshBag();

    Ref<UIBag> bag_;
};

}  // namespace quorin
