/*
 * Carries the game from its start to its first login as a chain of callbacks. `readFromURL`
 * fetches a text and passes it to the next step, first for the notice and then for the server's
 * time; `start3` then lets the session driver check the version. `checkVersionRet` is where the
 * roads part: the channel's SDK on one side, the stored account or the login screen on the other.
 * `loader_` holds the one fetch under way, while `isInit_` and `isInitSDK_` keep the word list and
 * the SDK from being set up twice.
 */
#include "logic/session/GameLogic.h"

#include <cmath>

#include "game/debug/DebugUDP.h"
#include "logic/boot/MainLogic.h"
#include "logic/rules/GameUtil.h"
#include "logic/session/GameConnect.h"
#include "logic/update/UpdateVersionLogic.h"
#include "movie/debug/DrawLogic.h"
#include "platform/net/Http.h"
#include "platform/storage/SecretStore.h"
#include "platform/storage/Settings.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/BanWord.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Cipher.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"
#include "ui/account/Login.h"

namespace quorin {
namespace {

constexpr Key kSDKStatus = "StatusEvent";
constexpr double kSDKActivePollMs = 500;
/// The login screen stays this long behind what follows it.
constexpr double kLoginScreenLingerMs = 1000;

/// The channel's SDK; null on a build that has none.
Ref<EventDispatcher> channelSDK() {
    Ref<EventDispatcher> sdk;
    // A failure while the SDK is looked up or converted leaves `sdk` null, which callers read as a
    // build without one.
    guardQuietly([&] { sdk = Util::getSDK().as<EventDispatcher>(); });
    return sdk;
}

void loginThroughSDK() {
    Util::getSDK()["login"]();
}

/// The time service answers with the scrambled digits of its seconds, as numbers between commas.
double readServerTime(std::string_view answer) {
    std::u16string units;
    // Each number is one UTF-16 code unit. The zeros are appended to the decoded text, not added
    // to a number, and turn seconds into milliseconds: "12" becomes "12000". Text that is no
    // number ends as NaN, which `getservertime` filters out.
    for (const std::string& unit : text::split(answer, ","))
        units += static_cast<char16_t>(Value(unit).toUint());
    return Value(Util::decodeContent(text::fromUtf16(units), Settings::current().timeShift) + "000")
        .toNumber();
}

void disposeLoginScreen() {
    // Reads `instance` directly because this runs from a timer, and the screen may be gone by
    // then.
    if (const auto screen = Login::instance) screen->dispose();
}

const auto kClass = defineClass<GameLogic>("logic.GameLogic")
                        .staticFunction("getInstance", GameLogic::getInstance)
                        .staticProperty("instance", [] { return GameLogic::instance; })
                        .property("loginUN", [](GameLogic& self) { return self.loginUN; });

}  // namespace

Ref<GameLogic> GameLogic::instance;

Ref<GameLogic> GameLogic::getInstance() {
    return Util::managedInstance(instance);
}

void GameLogic::stopExit() {
    if (const Function exit = Util::exit) exit();
}

void GameLogic::dispose() {
    closeLoader();
    Timer::clear(checkLoginId_);
    if (const auto sdk = channelSDK()) sdk->removeEventListener(kSDKStatus, bind(&GameLogic::onStatus));
    // `instance` is read directly here, so a driver that is already gone is left alone.
    if (const auto driver = GameConnect::instance) {
        driver->removeEventListener(GameConnect::EVENT_LOGIN, bind(&GameLogic::loginRet));
    }
    Util::releaseInstance(instance, this);
    Object::dispose();
}

// The notice, the time, the version and the word list.

void GameLogic::start() {
    // A restart without a logout leaves the last role's store open.
    const auto store = SaveLogic::getInstance();
    if (!store->getKey().empty()) store->updateKey("");

    // A stored class name takes over the whole start: the class is run and the method returns, so
    // the notice, the time, the version check and the login are all passed over.
    if (const Value testClass = store->getObject("autoStartClass"); testClass.isText()) {
        Util::test(testClass.view());
        DrawLogic::getInstance()->serverdebug();
        return;
    }
    readFromURL("stopservercheck", &GameLogic::stopservercheck);
}

// Fetches the text whose address config.txt gives under `setting`. Without one, `next` follows at once.
void GameLogic::readFromURL(Key setting, Step next) {
    // A fetch that is still under way is cancelled first, so two steps are never waiting at once.
    closeLoader();
    const std::string address = Util::appConfig[setting].str();
    if (address.empty()) return (this->*next)(std::nullopt);

    // `self` keeps this object alive until the reply has been handled. A reply with a failing
    // status reaches `next` as a missing text, just like an address that is not configured.
    const auto dataOnLoad = [this, self = Ref(this), next](HttpResponse& response) {
        Log::debug(fmt::format("httpStatus:{}", response.status));
        // This must come before `next`, which may put a new fetch into `loader_`; closing
        // afterwards would cancel that one instead.
        closeLoader();
        (this->*next)(response.ok() ? MaybeText(std::move(response.body)) : std::nullopt);
    };
    loader_ =
        HttpCall::start({.url = address.starts_with("http") ? address : "http://" + address}, dataOnLoad);
}

void GameLogic::closeLoader() {
    // The member is emptied before the cancel, so a callback that runs during it finds nothing
    // left to cancel.
    if (const auto call = std::exchange(loader_, nullptr)) call->cancel();
}

void GameLogic::stopservercheck(const MaybeText& notice) {
    // A notice of nothing but white space counts as none, and so does a failed fetch. With a real
    // notice the chain ends here, since the alert's only answer quits the game.
    if (notice && !text::trimmedView(*notice).empty()) {
        ZAlert::show(*notice, ZAlert::OK, stopExit);
    } else {
        readFromURL("getservertime", &GameLogic::getservertime);
    }
}

void GameLogic::getservertime(const MaybeText& answer) {
    // A missing, empty or unreadable answer becomes NaN. The clock is then left as it was and the
    // start goes on without the server's time.
    const double time = answer && !answer->empty() ? readServerTime(*answer) : kNaN;
    if (std::isfinite(time)) Util::setTimestamp(time);
    start3();
}

void GameLogic::start3() {
    const auto driver = GameConnect::getInstance();
    const Function done = bind(&GameLogic::checkVersionRet);
    if (Util::appConfig["noUpdate"] == "true") {
        // The version check is skipped but the plugins are still loaded, and `done` is called on
        // this road too.
        driver->versionNext(Value::record({{"checkFinRet", done}}));
    } else {
        driver->checkVersion(UpdateVersionLogic::getVersion(MainLogic::option("lver").maybeText()), done);
    }
}

void GameLogic::checkVersionRet() {
    if (isDisposed()) return;
    // The method is passed twice on a first start. The first pass sets the flag and asks for the
    // word list, whose callback comes back here; the second finds the flag set and goes on. Later
    // passes do not load the list again.
    if (!std::exchange(isInit_, true))
        return ZAssetManager::load("mgcgl.txt", "other", bind(&GameLogic::loadConfigRet));

    ZLoading::disposeInstance();
    // The SDK's road needs both the host's `SDKInitFinRet` and an SDK object, and is taken only
    // until the SDK has been initialised. After that the stored account is used.
    if (!isInitSDK_ && Util::rootObject.has("SDKInitFinRet") && channelSDK()) {
        startSDK();
    } else {
        getUserInfoRet(SaveLogic::getInstance()->getObject(SaveLogic::kAccountKey));
    }
}

void GameLogic::loadConfigRet(const Value& bytes) {
    // If the list could not be loaded, `BanWord::strv` keeps its earlier content and the start
    // goes on.
    if (const auto words = bytes.as<Bytes>()) {
        BanWord::strv = text::split(words->view(), "\r\n");
        ZAssetManager::getInstance()->disposeLib(bytes);
    }
    checkVersionRet();
}

// The road through the channel's SDK, which goes on in `onStatus`.

void GameLogic::startSDK() {
    Util::isSDKStart = true;
    ZLoading::getInstance()->showLabel("正在初始化SDK……");
    SaveLogic::getInstance()->updateKey("");
    // After a restart the SDK is running already, and may speak before it is asked to.
    if (Util::isRestart) listenToSDK();
    Login::getInstance()->show(/*isOnlyShowBg=*/true, bind(&GameLogic::showBgFin));
}

void GameLogic::listenToSDK() {
    channelSDK()->addEventListener(kSDKStatus, bind(&GameLogic::onStatus));
}

void GameLogic::showBgFin() {
    Util::rootObject["SDKInitFinRet"](bind(&GameLogic::initSDKFin));
}

void GameLogic::initSDKFin() {
    // The host may report more than once. Only the first report gets past the exchange, so the
    // login is not opened again.
    if (isDisposed() || std::exchange(isInitSDK_, true)) return;

    listenToSDK();
    // This channel's SDK cannot open its login while it is paused.
    if (Util::CHANNEL == "corvel" && !Util::rootObject["sdkActive"]) {
        checkLoginId_ = Timer::setInterval(bind(&GameLogic::checkSDKLogin), kSDKActivePollMs);
    } else {
        loginThroughSDK();
    }
}

void GameLogic::checkSDKLogin() {
    if (!Util::rootObject["sdkActive"]) return;
    // Stopped before the login opens; otherwise the next tick, half a second later, would open it
    // a second time.
    Timer::clear(checkLoginId_);
    loginThroughSDK();
}

// The road of the stored account.

void GameLogic::getUserInfoRet(const Value& userInfo) {
    bool isHeldByMail = false;
    // A plugin that answers true ends this road here. One that throws leaves the flag false, so
    // the login goes ahead.
    guard("checkMailErr:", [&] { isHeldByMail = Util::callPlugin("checkMail").truthy(); });
    if (isHeldByMail) return;

    MaybeText username = userInfo.opt("un").maybeText();
    MaybeText password = SecretStore::get(SaveLogic::kAccountKey.view());
    if (!password) password = userInfo.opt("pw").maybeText();
    if (!username && Util::isDebugConfig()) {
        Util::isSDKStart = true;
        username = GameUtil::getLocalIMEI();
        password = "";
    }

    loginUN = username.value_or("");
    // Listening starts before either road below, so the reply is heard whether the stored account
    // or the login screen sends the request.
    listenToLogin();
    if (username && password) {
        GameConnect::getInstance()->login(*username, password);
    } else {
        Login::getInstance()->show();
    }
}

void GameLogic::listenToLogin() {
    GameConnect::getInstance()->addEventListener(GameConnect::EVENT_LOGIN, bind(&GameLogic::loginRet));
}

void GameLogic::loginRet(const Event& event) {
    // Every type other than "result" is treated as a failure and brings the login screen up again.
    if (event.data["type"] != "result") return Login::getInstance()->showAfterFailure();

    if (Login::instance) ZSetTimeout::setTimeout(disposeLoginScreen, kLoginScreenLingerMs);
    DebugUDP::getInstance()->setDriveName(loginUN);
}

}  // namespace quorin
