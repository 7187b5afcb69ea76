#pragma once

#include <optional>

#include "logic/guide/GuideOverlay.h"

namespace quorin {

/// "Zhaohuan yindao": the guide to the fight's item wheel: press the item control, slide to an item and let
/// go on it. It holds the fight and stops every AI but the hero's while it runs. A HUD that never shows such
/// a control ends the guide after the overlay's patience, with everything given back.
class ZFightUI;

class ZHYD : public GuideOverlay {
public:
    /// The HUD control under which a press opens the item choice.
    static constexpr std::string_view kWheelControl = "道具选择_btn";

    void construct();
    void dispose() override;

private:
    void libraryArrived() override;
    void step();
    void awaitHud();
    void hudReady();
    void stopListening();
    void touchHandle(const TouchEvent& event) override;

    Ref<ZClip> textZM_;
    /// The HUD whose readiness the guide waits for.
    Ref<ZFightUI> hud_;
    /// The anchor of the first bubble, kept for every later round.
    std::optional<Point> pressPoint_;
};

}  // namespace quorin
