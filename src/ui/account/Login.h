#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// The login screen.
class Login : public Sprite {
public:
    static Ref<Login> instance;
    static Ref<Login> getInstance();
    void dispose() override;

    /// `showFinRet` is called once it has faded in.
    void show(bool isOnlyShowBg = false, const Function& showFinRet = {});
    /// Builds the screen and waits for the player, even where `show` would log in by itself.
    void showAfterFailure();
};

}  // namespace quorin
