#pragma once

#include "kiv/kit/Screen.h"

namespace quorin {

/// The settings screen: switches for sound, lights, particles, library holding and vibration, the pad and
/// what the stick's up does, the version and the user id, the play time, log-out, the cache repairs and the
/// update log. It holds the game paused while it is open.
class UISetup : public kit::Screen {
public:
    static Ref<UISetup> instance;
    static Ref<UISetup> getInstance();

    /// Does nothing more while it is showing.
    Value show();
    void close() override;

protected:
    void build() override;
    void forget() override;

private:
    void showPlayTime();
    void logoutClick();
    void logoutAnswer(int answer);
    void updateLogClick();
    void updateLogClosing();

    int playTimeTimer_ = 0;
};

}  // namespace quorin
