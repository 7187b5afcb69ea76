/*
 * Brings a player from the server choice to a loaded game: raw tables left for the current folder
 * are processed first, then the server is asked about the version, then plugins are started, and
 * at last the caller's `checkFinRet` runs with its `argas`. Those two travel in one record, `cs`,
 * through the send, the update and the plugin start. A missing reply, a local server or an update
 * that fails to begin does not end the chain, because they all join it again at `versionNext`.
 * `tid_` serves both the table delay and the reply timeout, so it is cleared before it is used
 * anew.
 */
#include "logic/boot/PluginLogic.h"
#include "logic/rules/GameUtil.h"
#include "logic/session/GameConnect.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/update/UpdateVersionLogic.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

/// Table folder to the tables that were downloaded while another folder was in use, and are still raw.
constexpr Key kPendingTables = "jobjCatch";
/// Lets the label be drawn before the work holds up the frames.
constexpr double kPendingTablesDelayMs = 100;
constexpr double kVersionTimeoutMs = 5000;

/// The server compares only the last position of a version.
std::string buildOf(const MaybeText& version) {
    const std::string whole = version.value_or("0");
    // "1.0.25" gives "25", while "7" has no dot and stays whole. A missing version has become "0"
    // by now.
    return text::lastIndexOf(whole, ".") > 0 ? text::afterLast(whole, ".") : whole;
}

}  // namespace

Value GameConnect::versionRequest(const MaybeText& version) {
    const Value request = Value::record({{"type", "version"}, {"version", version}});
    // `vtype` is left out of the request altogether when it is unset, rather than sent empty.
    if (Util::vtype) request.set("vtype", Util::vtype);
    return request;
}

void GameConnect::checkVersion(const MaybeText& version, const Function& checkFinRet, const Value& argas) {
    ZLoading::getInstance()->show();
    Timer::clear(tid_);
    // Only an entry for the folder in use counts. The check ends here in that case, and
    // `processPendingTables` calls this method again once the entry is gone.
    if (SaveLogicToTmp::getInstance()->getObject(kPendingTables).opt(Util::vmDir).isList()) {
        showLabel("正在更新配置文件...");
        tid_ = Timer::setTimeout(bind(&GameConnect::processPendingTables), kPendingTablesDelayMs, version,
                                 checkFinRet, argas);
        return;
    }

    showLabel("正在验证版本信息...");
    const Value cs = Value::record({{"checkFinRet", checkFinRet}, {"argas", argas}});
    const bool isLocalMode = hc->currURL == kLoopback;
    Util::isConnServerSuccess = isLocalMode;
    // A local server is not asked at all: the timeout path is taken at once, with
    // `isConnServerSuccess` already true.
    if (isLocalMode) return versionTimeout(cs);

    // `versionRet` drops replies while this flag is set, so it has to be lowered before the new
    // request goes out.
    versonTimeout_ = false;
    send(versionRequest(buildOf(version)), bind(&GameConnect::versionRet), cs);
    // With another `connType` no time limit is set here, and the chain waits for the reply.
    if (Util::connType == 1)
        tid_ = Timer::setTimeout(bind(&GameConnect::versionTimeout), kVersionTimeoutMs, cs);
}

void GameConnect::processPendingTables(const MaybeText& version, const Function& checkFinRet,
                                       const Value& argas) {
    const auto bookkeeping = SaveLogicToTmp::getInstance();
    const Value pending = bookkeeping->getObject(kPendingTables);
    for (const Value& name : lastFirst(pending[Util::vmDir])) {
        const auto bytes = ZAssetManager::getInstance()->readByteArray(Util::vmDir + "/" + name.str());
        if (bytes) UpdateVersionLogic::getInstance()->updateJobj(bytes, name.str());
    }
    // The entry must be gone and saved before the check restarts, or `checkVersion` would find the
    // list and come back here without end. A table whose bytes can't be read is skipped and leaves
    // the list too.
    pending.remove(Util::vmDir);
    bookkeeping->save(kPendingTables, pending);
    checkVersion(version, checkFinRet, argas);
}

void GameConnect::versionTimeout(const Value& cs) {
    Timer::clear(tid_);
    // Raised before moving on, so that a reply arriving late can't run the rest of the chain a
    // second time.
    versonTimeout_ = true;
    hc->clearAllSend();
    versionNext(cs);
}

void GameConnect::versionRet(const Value& reply, const Value& cs) {
    Timer::clear(tid_);
    if (versonTimeout_) return;

    Util::isConnServerSuccess = true;
    Util::setTimestamp(reply["serverDate"].numberOr(kNaN));
    const bool hasBegun = guard("updateVersionErr:", [&] {
        UpdateVersionLogic::getInstance()->show(reply["fileData"], reply["version"].maybeText(), reply,
                                                bind(&GameConnect::versionNext), cs);
    });
    // `show` normally calls `versionNext` itself when it is done. If it threw, nobody would, so
    // the chain goes on from here without the update.
    if (!hasBegun) versionNext(cs);
}

void GameConnect::versionNext(const Value& cs) {
    if (isDisposed()) return;

    // Nothing may be thrown back through the update, which would pass for its own failure and start this
    // again.
    guard("versionNextErr:", [&] {
        const Value installed = SaveLogicToTmp::getInstance()->getObject("version");
        Util::saveSDK("热更版本号", Value::record({{"ver", installed}}));
        showLabel("正在加载插件...");
        PluginLogic::getInstance()->start(bind(&GameConnect::pluginFin), cs);
    });
}

void GameConnect::pluginFin(const Value& cs) {
    if (isDisposed()) return;

    // Guarded on its own, so that a broken model table can't keep the caller from its callback.
    guard("holdResidentModelsErr:", [&] { holdResidentModels(); });
    if (const Value checkFinRet = cs.opt("checkFinRet")) {
        // `argas` is a list, whose elements become the separate arguments of the callback.
        checkFinRet.apply(fromValue<std::vector<Value>>(cs["argas"]));
    }
}

void GameConnect::holdResidentModels() {
    const std::string path = Util::tablePath(PinYinUtil::toPinyin("常驻内存模型") + ".jobj");
    for (const Value& row : lastFirst(ZAssetManager::getInstance()->readJson(path).opt("Sheet1"))) {
        const Value modeName = row["modeName"];
        if (modeName.isAbsent()) continue;

        // A row with a `uiType` is queued as an initial load of that type, and a row without one
        // is held by its library name alone. Rows without a `modeName` were skipped above.
        if (const Value uiType = row["uiType"]; uiType.isPresent()) {
            GameUtil::addInitLoad(uiType.str(), modeName.str(), row["dir"].maybeText(), /*autoRemove=*/true);
        } else {
            addHoldLibArr(modeName.str());
        }
    }
}

}  // namespace quorin
