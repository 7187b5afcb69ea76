#pragma once

#include "platform/time/Timer.h"
#include "runtime/Event.h"

namespace quorin {

class HttpCall;

/// The gate between the start of the game and its first login: the maintenance notice, the server's time, the
/// version check and the word list, and then the channel's SDK, the stored account or the login screen.
class GameLogic : public Object {
public:
    static Ref<GameLogic> instance;
    static Ref<GameLogic> getInstance();

    /// Quits; the answer to an alert after which the game cannot go on.
    static void stopExit();

    void start();
    void dispose() override;

    /// Acts on a status {code, level} of the channel's SDK (ChannelEvents.cpp).
    void onStatus(const Event& event);

    /// The user name of the stored account that is logging in.
    std::string loginUN;

private:
    /// What is done with a fetched text, which is missing when the fetch failed.
    using Step = void (GameLogic::*)(const MaybeText& text);

    // The gate (GameLogic.cpp).
    void readFromURL(Key setting, Step next);
    void closeLoader();
    void stopservercheck(const MaybeText& notice);
    void getservertime(const MaybeText& answer);
    void start3();
    void checkVersionRet();
    void loadConfigRet(const Value& bytes);
    void startSDK();
    void listenToSDK();
    void showBgFin();
    void initSDKFin();
    void checkSDKLogin();
    void getUserInfoRet(const Value& userInfo);
    void listenToLogin();
    void loginRet(const Event& event);

    // The channel's login (ChannelEvents.cpp).
    void enterGame(const std::string& level);

    Ref<HttpCall> loader_;
    /// The word list has been asked for.
    bool isInit_ = false;
    bool isInitSDK_ = false;
    Timer::Id checkLoginId_ = 0;
};

}  // namespace quorin
