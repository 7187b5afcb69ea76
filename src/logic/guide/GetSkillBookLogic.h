#pragma once

#include "platform/geometry/Matrix.h"
#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class Quad;
class SkillBookYD;
class Sprite;
class Tween;

/// Hands the player the skill book: the screen dims, the map HUD's skill-book button flies to the middle,
/// grows, shows the toast of the gift and flies back, and the book is in the bag. Its "close" comes when the
/// button is back; then the skill-book guide starts, and the grant lives on until that guide ends.
class GetSkillBookLogic : public EventDispatcher {
public:
    static constexpr std::string_view kItem = "技能之书";

    void construct();
    void dispose() override;

    /// The dimmer, which takes every touch; its tween and the button's.
    Ref<Quad> maskQ;
    Ref<Tween> t;
    Ref<Tween> t2;
    Ref<SkillBookYD> skb;
    /// The map HUD's skill-book button while the grant runs; the guide points at it.
    Ref<DisplayObject> ico;
    /// The button's own parent and transform, and its place and horizontal scale at stage level.
    Ref<Sprite> srcDc;
    Matrix srcM;
    double srcX = 0;
    double srcY = 0;
    double srcS = 1;
    bool isDispose = false;

private:
    void hudReady();
    void lift();
    void grantItem();
    void grown();
    void back();
    void undimmed();
    /// Puts the button back where it came from.
    void land();
    void sendClose();
    void giveUpSoon();
    void outOfPatience();

    int srcIndex_ = 0;
    bool isLifted_ = false;
    bool closeSent_ = false;
    int patienceTimer_ = 0;
    double waitedMs_ = 0;
};

}  // namespace quorin
