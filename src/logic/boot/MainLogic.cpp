/*
 * Starts the application from a launcher's arguments and owns the screen the game runs on.
 * `construct` fills the shared settings, hooks and folders, loads the global table and calls
 * `restart`, which can run again later to replace the screen and its `Game`. The launcher's
 * options stay in `other` and are read through the static `option`, so `instance` and `other` have
 * to be set before any step that asks for one.
 */
#include "logic/boot/MainLogic.h"

#include "game/debug/DebugUDP.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/arena/PartnerArenaLogic.h"
#include "logic/boot/Game.h"
#include "logic/boot/PluginLogic.h"
#include "logic/boot/StorePurchases.h"
#include "logic/debug/UDPConn.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/Preload.h"
#include "logic/storage/AirLoadFile.h"
#include "parser/Script.h"
#include "platform/display/Screen.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "plugins/CoreGameLib.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/ZUDPConnect.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

/// A screen that is taller than this share of its width is letterboxed.
constexpr double kTallestView = 0.6;
constexpr double kStatsRefreshMs = 1000;
constexpr double kStatsScaleOnPhones = 3;

// `CorePlugin` creates the class by this text, so the two must stay equal. The seventh default
// makes `isUseCatchDir` true for a launcher that leaves it out.
const auto kClass = defineClass<MainLogic>("com.velkor.quorin.logic.MainLogic")
                        .constructor<Ref<Stage>, double, double, Function, Value, Function, bool, Value>(
                            {{}, {}, {}, {}, {}, {}, true})
                        .method("filterPlugin", &MainLogic::filterPlugin)
                        .method("logout", &MainLogic::logout)
                        .method("sendEvent", &MainLogic::sendEvent)
                        .method("addSendEvent", &MainLogic::addSendEvent)
                        .method("removeSendEvent", &MainLogic::removeSendEvent);

// An option that was not given leaves the target as it is, so defaults and values set by a host
// survive.
template <class T>
void takeOption(Key key, T& target) {
    if (const Value given = MainLogic::option(key); given.isPresent()) target = fromValue<T>(given);
}

void describeApplication() {
    const AppDescriptor& app = Settings::current().app;
    ZUDPConnect::allowArr = {"app#com.velkor.quorin.vandrelkit"};
    ZUDPConnect::appId = app.id;

    Util::aspectRatio = app.aspectRatio;
    Util::appVer = app.versionLabel;
    Util::appBuildNum = app.versionNumber;
    Util::separator = Folders::kSeparator;
    Util::applicationDirectoryPath = Folders::application();
    // Version 1.0.17 itself still reads from the plain application folder; later ones read from
    // its subfolder.
    if (Util::checkVersion(Util::appVer, ">", "1.0.17"))
        Util::applicationDirectoryPath += Util::separator + "gameres";
    if (Util::getCurrOS() == "iphone") Util::isLoadModule = false;
}

void askToLogOut() {
    ZAlert::show("是否要注销当前账号重新开始？", ZAlert::OK | ZAlert::CLOSE, [](int answer) {
        if (answer == ZAlert::OK) Util::logout();
    });
}

void installHooks(const Function& exit, const Value& rootSp) {
    Util::logoutTip = askToLogOut;
    Util::getFileByteArray = AirLoadFile::getFileByteArray;
    Util::getFileByteArraySync = AirLoadFile::getFileByteArraySync;
    Util::cancelSyncLoad = AirLoadFile::cancelSyncLoad;
    Util::talkStart = rootSp.opt("talkStart").asFunction();
    Util::talkStop = rootSp.opt("talkStop").asFunction();
    Util::rootObject = rootSp;
    // Must be in place before `listenToApplication`, which wraps it so that everything is saved
    // first, and listens for the back key only if there is an exit.
    Util::exit = exit;
}

}  // namespace

Ref<MainLogic> MainLogic::instance;

// Before `construct` has run this gives an empty value, the same as for an option that was not
// given.
Value MainLogic::option(Key key) {
    return instance ? instance->other.opt(key) : Value();
}

void MainLogic::construct(const Ref<Stage>& stage, double width, double height, const Function& exit,
                          const Value& rootSp, const Function&, bool isUseCatchDir, const Value& options) {
    Log::debug("主程序版本号:0.0.2");
    describeApplication();
    // `applyOptions` and `chooseWritableFolder` read the options through `instance`, so this and
    // `other` come first.
    instance = this;
    other = options;
    purchases_ = make<StorePurchases>(other);
    Preload::enable = false;
    addDebugCommands();
    ColosseumHall::getInstance();
    PartnerArenaLogic::getInstance();

    applyOptions();
    chooseWritableFolder(isUseCatchDir);
    installHooks(exit, rootSp);
    Script::init(rootSp);
    UDPConn::getInstance();

    s = stage;
    w = width;
    h = height;
    listenToApplication();
    // A host may have set up the library already through `CorePlugin::initPlugin`; its table is
    // then kept.
    if (!CoreGameLib::instance) CoreGameLib::getInstance()->init("", Util::pluginObj);
    if (!Util::restartFun) Util::restartFun = bind(&MainLogic::restart);
    // Fills `Util::staticObj` before `restart` builds the first `Game`, so code running under it
    // finds the values.
    updateGlobalJson();
    restart();
    if (!Util::isDispatcherRestartListener) Util::dispatcherRestartListener();
}

void MainLogic::applyOptions() const {
    // The option's mere presence turns the update log on, even when its value is false.
    if (const Value isDemo = option("isDemo"); isDemo.isPresent()) {
        Util::isDemo = GameConnect::isDemo = isDemo.truthy();
        GameConnect::isShowUpdateLog = true;
    }
    takeOption("skewtype", Util::skewtype);
    takeOption("isAutoHiddenContral", Util::isAutoHiddenContral);
    takeOption("qrSearch", Util::QRSearch);
    takeOption("localWorkerType", Util::localWorkerType);
    takeOption("vibrate", Util::_vibrate);
    takeOption("vmDir", Util::vmDir);
    takeOption("connType", Util::connType);
    takeOption("vtype", Util::vtype);
    // Asks for the option, not for `Util::vtype`: when it is present the line above has just
    // filled the text that is dereferenced here, and when it is absent the log's name stays.
    if (option("vtype").isPresent())
        GameConnect::updateLogName = PinYinUtil::toPinyin("更新日志_" + *Util::vtype);
    takeOption("CHANNEL", Util::CHANNEL);
}

void MainLogic::chooseWritableFolder(bool isUseCatchDir) const {
    // A folder that a host has set stays, unless the launcher names one.
    if (option("tmpDirectoryPath").isAbsent() && !Util::tmpDirectoryPath.empty()) return;
    takeOption("tmpDirectoryPath", Util::tmpDirectoryPath);
    if (Util::tmpDirectoryPath.empty()) {
        Util::tmpDirectoryPath =
            isUseCatchDir || Util::getCurrOS() == "iphone" ? Folders::cache() : Folders::storage();
    }
    // Follows the writable folder only while it is empty; a source folder set earlier stays.
    if (Util::srcTmpDirectoryPath.empty()) Util::srcTmpDirectoryPath = Util::tmpDirectoryPath;
}

// Serves the first start too, when there is no old screen to dispose of.
void MainLogic::restart() {
    if (screen_) guard("restartErr:", [&] { screen_->dispose(); });

    int top = 0;
    // A stage of 1000 by 800 has a ratio of 0.8, so the height becomes 600 and `top` 100, leaving
    // equal bands above and below. `h` is shortened in place; `Game` writes the stage's full
    // height back once it is shown, so a later restart measures afresh.
    if (h / w > kTallestView) {
        top = toInt(h - kTallestView * w) / 2;
        h = kTallestView * w;
        Util::isPad = true;
    }
    screen_ = make<Screen>(Rect{0, static_cast<double>(top), w, h}, [] { return make<Game>(); });

    // Without the option the statistics are shown. A launcher that passes false is still overruled
    // by a stored `showStatus`, which the debug command `showstatus` writes.
    Util::isShowStats = option("showStats").boolOr(true) ||
                        SaveGlobalLogic::getInstance()->getObject("showStatus").isPresent();
    if (Util::isShowStats) {
        showStats();
        DebugUDP::getInstance()->start();
        refreshStats(true);
    }
    screen_->start();
}

void MainLogic::showStats() const {
    screen_->showStats(Screen::Corner::topLeft, Util::isOnPC() ? 1 : kStatsScaleOnPhones);
}

void MainLogic::refreshStats(bool isOn) {
    // The old timer goes first, so switching on twice leaves one running. Switching off ends the
    // refreshing only; nothing here removes what is already displayed.
    Timer::clear(statsTimer_);
    if (isOn) statsTimer_ = Timer::setInterval(bind(&MainLogic::showStats), kStatsRefreshMs);
}

void MainLogic::dispose() {
    // The timer's tick draws on `screen_`, so it is stopped before the screen is taken apart.
    refreshStats(false);
    guardQuietly([&] { screen_->stage()->removeChildren(true); });
    ZAssetManager::getInstance()->disposeAll();
    screen_->dispose();
    Object::dispose();
}

void MainLogic::filterPlugin(Key name, const Value& plugin) {
    PluginLogic::getInstance()->fileObject.set(name, plugin);
}

void MainLogic::logout() {
    Util::logout();
}

void MainLogic::checkPurchaseTransaction(const Value& transactions) {
    purchases_->checkPurchaseTransaction(transactions);
}

}  // namespace quorin
