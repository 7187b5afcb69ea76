#pragma once

#include "logic/guide/GuideOverlay.h"

namespace quorin {

/// "Shiliancou yindao": the guide to the ten-draw. It opens the summon altar, points at the ten-draw button
/// and taps it for the player, then leaves the altar to the player; the altar's close ends the guide.
class SLCYD : public ScreenGuide {
public:
    static Ref<SLCYD> instance;
    static Ref<SLCYD> getInstance();

    void construct();
    void dispose() override;

private:
    Value openScreen(const Function& ready) override;
    std::string_view screenKey() const override;
    Ref<DisplayObject> findTarget(const Ref<Sprite>& layout) const override;
    std::string_view tipText() const override;
};

}  // namespace quorin
