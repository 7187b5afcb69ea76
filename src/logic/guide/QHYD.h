#pragma once

#include "logic/guide/GuideOverlay.h"

namespace quorin {

/// "Qianghua yindao": the guide to enhancement. It opens the casting screen, points at the upgrade button of
/// the first row and taps it for the player, then leaves the screen to the player; the screen's close ends
/// the guide.
class QHYD : public ScreenGuide {
public:
    static Ref<QHYD> instance;
    static Ref<QHYD> getInstance();

    void construct();
    void dispose() override;

private:
    Value openScreen(const Function& ready) override;
    std::string_view screenKey() const override;
    Ref<DisplayObject> findTarget(const Ref<Sprite>& layout) const override;
    std::string_view tipText() const override;
};

}  // namespace quorin
