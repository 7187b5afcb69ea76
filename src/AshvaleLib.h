#pragma once

#include <string>

#include "platform/geometry/Point.h"
#include "platform/time/Timer.h"
#include "runtime/Event.h"

namespace quorin::launcher {

/// The launcher. It starts the device's SDKs, plays the splash, runs the boot update and starts the main
/// program. From then on it is the root object through which the game reaches those SDKs, by name.
class AshvaleLib : public Object {
public:
    static constexpr Point kDesktopWindow{1091.2, 639};

    static Ref<AshvaleLib> instance;

    /// The last segment of an application id, leaving a final "debug" aside.
    static std::string channelOf(std::string_view applicationId);

    /// `pluginArr` lists the plugins that are linked into the launcher, as {name, c (class)}.
    void construct(bool isMobile = true, const Value& pluginArr = {}, const MaybeText& CHANNEL = {},
                   std::string_view vType = "ashvale");

    const std::string& channel() const { return channel_; }
    /// The bridge to the store SDK; null on the desktop.
    Value getSDK() const { return sdk_; }
    /// Calls `retFun` once the store SDK is ready. Only the last one that waits is called.
    void SDKInitFinRet(const Function& retFun);
    /// Texts go as they are, null as the empty text and numbers whole; anything else is left out.
    void setAnalyticsCustomEvent(std::string_view eventId, const Value& value) const;

    /// False while the store SDK says that it is paused.
    bool sdkActive = true;
    /// The analytics SDK and its trackers, each null where there is none.
    struct {
        Value sdk = nullptr;
        Value account = nullptr;
        Value mission = nullptr;
        Value item = nullptr;
        Value virtualCurrency = nullptr;
    } analytics;

private:
    void startOnDesktop();
    void startOnPhone();
    void resizeHandle();
    void onStatus(const Event& event);
    void initFinRet();
    void startUpdateWhenReady();

    void updateFin();
    bool startLinkedMain();
    void loadMainRet(const Ref<Object>& entry, int loadId);
    void loadMainTimeout();
    void downloadMainRet();
    /// What the main program is started with.
    std::vector<Value> mainArguments(int loginType);

    std::string channel_;
    Value pluginArr_;
    Value sdk_ = nullptr;
    bool isSdkReady_ = false;
    Function sdkReadyRet_;

    bool hasScreenSize_ = false;
    bool hasSplashEnded_ = false;
    bool hasUpdateStarted_ = false;
    bool isDownloading_ = false;
    /// The main program, once it has been started.
    Value main_;
    /// Downloads of the main program so far, and the number of the present load.
    int downNum_ = 0;
    int clID_ = 0;
    Timer::Id timeout_ = 0;
};

}  // namespace quorin::launcher
