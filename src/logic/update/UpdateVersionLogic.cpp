/*
 * Reports the resource version, starts download runs and shows the dialogs for clearing data and
 * restarting. `show` and `errorCatchClear` share `run_`: each disposes the previous run before it
 * starts its own, so two runs never work side by side here.
 */
#include "logic/update/UpdateVersionLogic.h"

#include "game/debug/DebugUDP.h"
#include "logic/boot/MainLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/ZSql.h"
#include "logic/update/HotUpdate.h"
#include "platform/storage/Settings.h"
#include "runtime/Strings.h"
#include "tooles/util/Hooks.h"
#include "ui/ZAlert.h"

namespace quorin {

Ref<UpdateVersionLogic> UpdateVersionLogic::instance;

Ref<UpdateVersionLogic> UpdateVersionLogic::getInstance() {
    if (!instance) instance = make<UpdateVersionLogic>();
    return instance;
}

void UpdateVersionLogic::construct() {
    updatePath = Settings::current().packageFolder;
    // Pushed files come without a key, so `saveFileFun` records them as `kPushed`.
    DebugUDP::saveFileFun = [](const Ref<Bytes>& bytes, const std::string& path) {
        getInstance()->saveFileFun(bytes, path);
    };
}

// With "1.0.57" stored and a package "1.2.3", the second part is newer, so the answer is "1.2.57":
// the leading parts of the package and the last part of the stored version.
MaybeText UpdateVersionLogic::getVersion(const MaybeText& localVer) {
    const MaybeText stored = SaveLogicToTmp::getInstance()->getObject("version").maybeText();
    // Nothing has been recorded yet: the package's version counts, unless the option asks for
    // "0.0.0".
    if (!stored) return MainLogic::option("noCheckLocalVersion") ? "0.0.0" : localVer;
    if (!localVer) return stored;

    // Only the last part travels, so a newer package lends no more than its leading parts.
    auto parts = text::split(*localVer, ".");
    const auto storedParts = text::split(*stored, ".");
    for (size_t i = 0; i < std::min(parts.size(), storedParts.size()); ++i) {
        if (parts[i] <= storedParts[i]) continue;
        parts.pop_back();
        return text::join(parts, ".") + "." + storedParts.back();
    }
    return stored;
}

void UpdateVersionLogic::show(const Value& fileData, const MaybeText& serverVer, const Value& rece,
                              const Function& nextFun, const Value& cs) {
    if (run_) run_->dispose();
    run_ = make<HotUpdate>(nextFun, cs);
    run_->answer(fileData, serverVer, rece);
}

void UpdateVersionLogic::errorCatchClear() {
    std::vector<Value> files;
    for (const auto& [path, record] : SaveLogicToTmp::getInstance()->getObject("downloadErrFile").entries()) {
        // Copied so that adding `fileName` does not alter the stored record, which has the path
        // only as its key.
        files.push_back(record.shallowCopy());
        files.back().set("fileName", path);
    }
    if (files.empty()) {
        ZAlert::show("未找到有异常的下载文件，如果感觉游戏仍有异常，请尝试缓存清除重新下载缓存文件",
                     ZAlert::OK);
        return;
    }
    if (run_) run_->dispose();
    // No start-up waits for a repair, hence no function to call afterwards.
    run_ = make<HotUpdate>(nullptr, Value());
    run_->repair(std::move(files));
}

void UpdateVersionLogic::catchClear() {
    ZAlert::show(
        "本操作会清空本地存储的当前账号数据重新从服务器下载，<font "
        "color='#ff0000'>有可能会丢失还未同步到服务器的数据记录</font>，是否确认清空？",
        ZAlert::OK | ZAlert::CLOSE, [](int answer) {
            // Closing the dialog changes nothing. The restart is offered after the deletion, and
            // also when no database was open.
            if (answer != ZAlert::OK) return;
            if (ZSql::instance) ZSql::instance->removeDB();
            askForRestart("本地数据已经清除完成，点击确定重启游戏，重新从服务器下载当前游戏记录");
        });
}

void UpdateVersionLogic::askForRestart(std::string_view text) {
    ZAlert::show(text, ZAlert::OK, [] { Util::exit(true); });
}

}  // namespace quorin
