/*
 * Brings the launcher from construction to a running main program. The desktop and phone paths
 * each open two gates, a known screen size and a finished splash, and `startUpdateWhenReady`
 * starts the update once both are open. `updateFin` then prefers a main program that is linked in
 * and otherwise loads a module against a timeout. A failed or late load leads to a download and
 * back to `updateFin`, until `main_` is set or the downloads run out.
 */
#include "AshvaleLib.h"

#include "init/Init.h"
#include "platform/display/NativeStage.h"
#include "platform/input/System.h"
#include "platform/storage/Settings.h"
#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "sdk/EntryPoint.h"
#include "sdk/NativeKey.h"
#include "sdk/standin/ProductStoreStandIn.h"
#include "sdk/standin/Recorder.h"
#include "update/LoadFile.h"
#include "update/Update.h"

namespace quorin::launcher {
namespace {

constexpr double kLoadTimeoutMs = 3000;
constexpr int kMostDownloads = 4;
constexpr std::string_view kLinkedMain = "com.velkor.quorin.logic.MainLogic";
/// How the main program came to run.
constexpr int kFromModule = 0;
constexpr int kLinkedIn = 1;

// The names by which scripts and the main program reach the launcher. The trackers lie in a nested
// struct, to which no member pointer of `AshvaleLib` leads, hence the lambdas.
const auto kClass =
    defineClass<AshvaleLib>("AshvaleLib")
        .field("sdkActive", &AshvaleLib::sdkActive)
        .method("getSDK", &AshvaleLib::getSDK)
        .method("SDKInitFinRet", &AshvaleLib::SDKInitFinRet)
        .method("setAnalyticsCustomEvent", &AshvaleLib::setAnalyticsCustomEvent)
        .method("getAnalyticsSdk", [](AshvaleLib& self) { return self.analytics.sdk; })
        .method("getAnalyticsAccount", [](AshvaleLib& self) { return self.analytics.account; })
        .method("getAnalyticsMission", [](AshvaleLib& self) { return self.analytics.mission; })
        .method("getAnalyticsItem", [](AshvaleLib& self) { return self.analytics.item; })
        .method("getAnalyticsVirtualCurrency",
                [](AshvaleLib& self) { return self.analytics.virtualCurrency; });

/// A component of the device by its class name; null when this build has none.
Value component(std::string_view className) {
    const auto found = ClassInfo::find(className);
    return found ? found->create() : nullptr;
}

void exitApplication(bool isRestart) {
    if (isRestart) System::relaunchOnExit();
    EventLoop::quit();
}

void reloadMain() {}

// Looks the component up anew at each call, and does nothing where it is absent or reports no
// support.
void vibrate(double milliseconds) {
    guard("vibrateErr:", [&] {
        const Value vibration = component(Recorder::kVibration);
        if (vibration && vibration["isSupported"]) vibration["vibrate"](milliseconds);
    });
}

}  // namespace

Ref<AshvaleLib> AshvaleLib::instance;

std::string AshvaleLib::channelOf(std::string_view applicationId) {
    // The search starts at 1, so a leading dot does not count. An id without a further dot is
    // returned whole. "com.example.blue.debug" loses its ending below and gives "blue".
    if (applicationId.find('.', 1) == std::string_view::npos) return std::string(applicationId);
    constexpr std::string_view kDebug = ".debug";
    if (applicationId.ends_with(kDebug)) applicationId.remove_suffix(kDebug.size());
    return text::afterLast(applicationId, ".");
}

void AshvaleLib::construct(bool isMobile, const Value& pluginArr, const MaybeText& CHANNEL,
                           std::string_view vType) {
    instance = this;
    pluginArr_ = pluginArr;
    channel_ = CHANNEL.value_or(channelOf(Settings::current().app.id));
    Update::vtype = vType;

    const std::string_view os = System::currentOS();
    // Both conditions must hold: a system other than these two takes the phone's path even when
    // `isMobile` is false.
    if (!isMobile && (os == "windows" || os == "mac os")) {
        startOnDesktop();
    } else {
        startOnPhone();
    }
    // Needed for gates that were opened without a call of their own, such as a full-screen
    // desktop. If the update has already started, this does nothing.
    startUpdateWhenReady();
}

void AshvaleLib::startOnDesktop() {
    // The desktop has no splash, so its gate opens at once. The update still waits for the screen
    // size.
    initFinRet();
    const auto& stage = NativeStage::instance();
    hasScreenSize_ = stage->isFullScreen();
    if (hasScreenSize_) return;

    // Listens before asking for the size, so that a resize sent during the call is not missed.
    stage->addEventListener(Stage::EVENT_RESIZE, bind(&AshvaleLib::resizeHandle));
    stage->setWindowSize(kDesktopWindow.x, kDesktopWindow.y);
}

void AshvaleLib::resizeHandle() {
    const auto& stage = NativeStage::instance();
    // Waits for a stage that is wider than it is high; square or upright sizes on the way are
    // passed over.
    if (stage->stageWidth() <= stage->stageHeight()) return;

    stage->removeEventListener(Stage::EVENT_RESIZE, bind(&AshvaleLib::resizeHandle));
    hasScreenSize_ = true;
    startUpdateWhenReady();
}

void AshvaleLib::startOnPhone() {
    if (const Value bridge = ClassInfo::find(EntryPoint::kClassName)) {
        sdk_ = bridge["Instance"]();
        // Listens before `initSDK`, which may report its end at once.
        sdk_["addEventListener"](KeyValueEvent::StatusEvent, bind(&AshvaleLib::onStatus));
        sdk_["initSDK"](false);
    }

    // The order must follow the fields of the struct: sdk, account, mission, item,
    // virtualCurrency.
    analytics = {component(Recorder::kAnalytics), component(Recorder::kAccount),
                 component(Recorder::kMission), component(Recorder::kItem),
                 component(Recorder::kVirtualCurrency)};
    if (analytics.sdk) analytics.sdk["onStart"](Settings::current().analyticsKey, channel_);

    make<Init>(bind(&AshvaleLib::initFinRet));
    // A phone has no resize to wait for, so only the splash holds the update back.
    hasScreenSize_ = true;
}

void AshvaleLib::onStatus(const Event& event) {
    if (event.data["code"] == NativeKey::INIT_END) {
        // Set before the call below, which would otherwise store the function again instead of
        // calling it.
        isSdkReady_ = true;
        // The exchange empties the slot, so a second INIT_END does not call the same function
        // twice.
        SDKInitFinRet(std::exchange(sdkReadyRet_, nullptr));
    } else if (event.data["level"] == "onPause") {
        sdkActive = false;
    } else if (event.data["level"] == "onResume") {
        sdkActive = true;
    }
}

void AshvaleLib::SDKInitFinRet(const Function& retFun) {
    if (!isSdkReady_) {
        sdkReadyRet_ = retFun;
    } else if (retFun) {
        guard("SDKInitFinRetErr:", retFun);
    }
}

void AshvaleLib::setAnalyticsCustomEvent(std::string_view eventId, const Value& value) const {
    if (!analytics.sdk) return;

    const Value event = Value::record();
    for (const auto& [key, entry] : value.entries()) {
        if (entry.isText() || entry.isAbsent()) {
            event.set(key, entry.str());
        } else if (!isNaN(entry.toNumber())) {
            // Reached by entries that are neither text nor absent; those that give no number are
            // dropped.
            event.set(key, entry.toInt());
        }
    }
    guard("setAnalyticsCustomEventErr:", [&] { analytics.sdk["onEvent"](eventId, event); });
}

void AshvaleLib::initFinRet() {
    hasSplashEnded_ = true;
    startUpdateWhenReady();
}

void AshvaleLib::startUpdateWhenReady() {
    // The exchange comes last on purpose: the flag is set only when both gates are open, so an
    // early call does not use up the single start.
    if (!hasScreenSize_ || !hasSplashEnded_ || std::exchange(hasUpdateStarted_, true)) return;
    Update::getInstance()->start(bind(&AshvaleLib::updateFin));
}

// Runs after the update and again after each download, so it must bear being called when the main
// program already runs.
void AshvaleLib::updateFin() {
    if (main_) return;
    Update::getInstance()->showLabel("正在加载主程序");
    if (startLinkedMain()) return;

    Timer::clear(timeout_);
    timeout_ = Timer::setTimeout(bind(&AshvaleLib::loadMainTimeout), kLoadTimeoutMs);
    // The callback holds a reference to keep the launcher alive, and the number of its load. If
    // load 1 answers after load 2 has begun, 1 no longer equals `clID_` and the answer is dropped.
    LoadFile::loadModule(
        Update::mainModulePath(),
        [self = Ref(this), loadId = ++clID_](const Ref<Object>& entry) { self->loadMainRet(entry, loadId); });
}

bool AshvaleLib::startLinkedMain() {
    const auto linked = ClassInfo::find(kLinkedMain);
    // A failure while creating it also returns false, and `updateFin` goes on to load the module.
    if (!linked || !guard("MainLogicErr:", [&] { main_ = linked->create(mainArguments(kLinkedIn)); }))
        return false;

    // Goes from last to first. Each plugin has its own guard, so one that fails does not keep the
    // others out, and entries without a class are skipped.
    for (int i = pluginArr_.size() - 1; i >= 0; --i) {
        guard("filterPluginErr:", [&] {
            if (const auto c = pluginArr_[i]["c"].as<ClassInfo>())
                main_["filterPlugin"](pluginArr_[i]["name"], c->create());
        });
    }
    Update::getInstance()->hiddenLabel();
    return true;
}

void AshvaleLib::loadMainRet(const Ref<Object>& entry, int loadId) {
    // An answer that comes after the timeout but before the next load still has the present number
    // and is accepted.
    if (loadId != clID_ || main_) return trace("超时后的回调，无视");
    Timer::clear(timeout_);
    // A load that brings nothing is treated like one that ran out of time.
    if (!entry) return loadMainTimeout();

    main_ = entry;
    Update::getInstance()->hiddenLabel();
    // A module gets its arguments through its `main`, where the linked program gets them on
    // creation.
    main_["main"].apply(mainArguments(kFromModule));
}

void AshvaleLib::loadMainTimeout() {
    Timer::clear(timeout_);
    const auto update = Update::getInstance();
    // Four downloads allow five loads: the first and one after each download.
    if (downNum_ >= kMostDownloads) return update->showLabel("多次加载主程序失败，请尝试重启游戏");
    // The timeout and a late empty answer can both arrive for one load; the second finds the flag
    // set and starts no further download.
    if (std::exchange(isDownloading_, true)) return;

    ++downNum_;
    update->showLabel("加载主程序错误，尝试重新下载主程序...");
    update->downloadMain(bind(&AshvaleLib::downloadMainRet));
}

void AshvaleLib::downloadMainRet() {
    // Cleared before the next load, whose failure could not start another download otherwise.
    isDownloading_ = false;
    updateFin();
}

// The list is read by position, so its order is part of the contract with the main program; named
// extras belong in `other`.
std::vector<Value> AshvaleLib::mainArguments(int loginType) {
    const auto update = Update::getInstance();
    const Value other = Value::record({
        {"skewtype", "hexie"},
        {"localWorkerType", 0},
        {"vibrate", Function(vibrate)},
        {"updateData", update->rece},
        {"noCheckLocalVersion", true},
        {"tmpDirectoryPath", Update::tmpDirectoryPath()},
        {"vmDir", "demovmserver"},
        {"loginType", loginType},
        {"showStats", false},
        {"connType", 1},
        {"vtype", Update::vtype},
        {"isDemo", false},
        {"CHANNEL", channel_},
        {"lver", update->lver},
    });
    // Added after the record is made, because the store is itself given that record.
    if (System::currentOS() == "iphone") other.set("productStore", make<ProductStoreStandIn>(other));

    const auto& stage = NativeStage::instance();
    const bool isUseCatchDir = false;
    return {stage, stage->stageWidth(),  stage->stageHeight(), Function(exitApplication),
            this,  Function(reloadMain), isUseCatchDir,        other};
}

}  // namespace quorin::launcher
