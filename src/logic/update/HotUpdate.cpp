/*
 * Carries an update from the server's answer to the next step of the start-up. It first offers a
 * newer application, then compares the file list with the records of what is installed, and
 * downloads what differs one file at a time. The player's answers and the retry timer both arrive
 * in clickFun, which picks the next step from `mode_` and `current_`. Each successful download
 * leads back to startDownload until the queue is empty; a main program update ends in a request to
 * restart instead. The queue is worked from its back.
 */
#include "logic/update/HotUpdate.h"

#include "logic/boot/MainLogic.h"
#include "logic/boot/PluginLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/update/Download.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/module/Module.h"
#include "runtime/Lists.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

/// From this many bytes on, the player is asked first.
constexpr double kLargeUpdate = 512000;
constexpr double kStartDelayMs = 100;
constexpr int kFailuresBeforeAlert = 3;
constexpr double kQuietRetryMs = 3000;
constexpr double kAlertRetryMs = 30000;

/// The order of downloading. Plugins start after `Module`, so that their install hooks see the rest.
enum class Turn { GlobalValues, LoadingClip, Module, Other, StoryTable };

// The first match decides, and the values are compared with < and >, so their order in the enum is
// the download order.
Turn turnOf(const Value& entry) {
    const std::string path = entry["fileName"].str();
    if (text::contains(path, "quanjujingtaibianliang.jobj")) return Turn::GlobalValues;
    if (text::contains(text::toLower(path), "loading.zmc")) return Turn::LoadingClip;
    if (text::indexOf(path, Module::kExtension) > 0) return Turn::Module;
    return text::contains(path, "juqingbiao.jobj") ? Turn::StoryTable : Turn::Other;
}

double totalSizeOf(const std::vector<Value>& entries) {
    double total = 0;
    for (const Value& entry : entries) total += givenOr(entry["fileSize"].toNumber(), 0);
    return total;
}

/// Only the first two numbers of a version label count.
bool isOlder(std::string_view installed, std::string_view offered) {
    const auto ours = text::split(installed, ".");
    const auto theirs = text::split(offered, ".");
    for (size_t i = 0; i < std::min({ours.size(), theirs.size(), size_t{2}}); ++i) {
        // Compared as numbers, not as text: 1.9 is older than 1.10. For "1.10.3" and "1.10.9" the
        // first two parts are equal, so no update is offered.
        if (toNumber(ours[i]) != toNumber(theirs[i])) return toNumber(ours[i]) < toNumber(theirs[i]);
    }
    return false;
}

void forgetSuspicion(Key path) {
    const auto bookkeeping = SaveLogicToTmp::getInstance();
    const Value suspects = bookkeeping->getObject("downloadErrFile");
    // Saved only if the path was really listed, which spares a write after ordinary downloads.
    if (suspects && suspects.remove(path)) bookkeeping->save("downloadErrFile", suspects);
}

void showProgress(double done, double total) {
    if (ZLoading::instance) ZLoading::instance->progressUI(done, total);
}

}  // namespace

void HotUpdate::answer(const Value& fileData, const MaybeText& serverVer, const Value& rece) {
    serverVer_ = serverVer;
    if (!serverVer) return continueFun();
    // The application comes before the files: once it has been offered, the file list of this
    // answer is not looked at.
    if (!MainLogic::option("noCheckLocalVersion") && offerApplication(rece.opt("versionInfo"))) return;
    if (!fileData.isList()) return continueFun();
    // False from plan means that it has already put a question or a restart request to the player,
    // so nothing more may be asked here.
    if (plan(fileData)) offerFiles();
}

bool HotUpdate::offerApplication(const Value& versionInfo) {
    std::string offered;
    // Version information that cannot be parsed must not stop the file update that follows.
    guardQuietly([&] {
        offered =
            json::parse(versionInfo.view())[Util::isOnPC() ? Key("desktopUpdate") : Key("apkUpdate")].str();
    });
    if (!isOlder(Util::appVer, offered)) return false;

    mode_ = Mode::Application;
    ask(fmt::format("客户端已经升级到了'{}'版本，是否现在下载更新？", offered));
    return true;
}

bool HotUpdate::plan(const Value& fileData) {
    const Value installed = SaveLogicToTmp::getInstance()->getObject("downloadConfig");
    auto entries = lastFirst(fileData);
    std::erase_if(entries, [](const Value& entry) {
        return entry.opt("fileName").view().empty() || (!Util::isLoadModule && turnOf(entry) == Turn::Module);
    });
    stableSort(entries, [](const Value& a, const Value& b) { return turnOf(a) < turnOf(b); });

    for (const Value& entry : entries) {
        std::string path = entry["fileName"].str();
        // One leading slash is dropped from both the entry and `path`, since erase changes `path`
        // in place. The comparisons below and the install records therefore use the same spelling.
        if (path.starts_with('/') || path.starts_with('\\')) entry.set("fileName", path.erase(0, 1));
        const bool isMainProgram = path == fmt::format("res/CorePlugin{}", Module::kExtension);

        // A size of 0 orders a deletion. Such an entry never enters the queue, and only the
        // removal of the main program ends the planning.
        if (entry["fileSize"] == 0) {
            if (!UpdateVersionLogic::getInstance()->removeFile(entry) || !isMainProgram) continue;
            UpdateVersionLogic::askForRestart("主程序已更新，请重启游戏");
            return false;
        }
        // Such a file could never be installed, and would hold up all the others.
        if (installed.opt(path) == Download::installRecordOf(entry) ||
            !UpdateVersionLogic::isInstallable(path))
            continue;
        // The main program is fetched alone and the queue is dropped. The dropped files get no
        // install record, so they still count as outdated at the next check.
        if (isMainProgram) {
            mode_ = Mode::MainProgram;
            queue_.clear();
            current_ = entry;
            ask(fmt::format("主程序更新，总共大小:{}，是否现在下载？",
                            Util::formatByteArraySize(totalSizeOf({entry}))));
            return false;
        }
        // Put in front, while startDownload takes from the back, so the sorted order is kept: A,
        // B, C is stored as C, B, A and A is fetched first.
        queue_.insert(queue_.begin(), entry);
    }
    return true;
}

void HotUpdate::offerFiles() {
    const double total = totalSizeOf(queue_);
    // With nothing to fetch, startDownload still has to save the new version and go on.
    if (queue_.empty()) return startDownload();
    if (total >= kLargeUpdate) {
        return ask(
            fmt::format("总共更新需要下载大小{}的文件，是否现在下载？", Util::formatByteArraySize(total)));
    }
    // Below the limit of 512000 bytes nobody is asked; the timer stands in for the answer.
    retry_ = Timer::setTimeout(bind(&HotUpdate::startQueue), kStartDelayMs);
}

void HotUpdate::repair(std::vector<Value> files) {
    mode_ = Mode::Repair;
    queue_ = std::move(files);
    ask(fmt::format("总共有{}个异常文件，总下载大小{}，是否现在下载？", queue_.size(),
                    Util::formatByteArraySize(totalSizeOf(queue_))));
}

void HotUpdate::ask(const std::string& question) {
    // The callback holds a reference, so this object lives at least as long as its open question.
    alert_ = ZAlert::show(question, ZAlert::OK | ZAlert::CLOSE, [self = Ref(this)](int answer) {
        // A question that was pushed aside can come back after the retry timer has answered it.
        if (self->alert_) self->clickFun(answer);
    });
}

void HotUpdate::clickFun(int answer) {
    // `alert_` is emptied before the alert is closed, so an answer set off by the closing finds
    // none and is ignored by the check in ask.
    if (alert_) ZAlert::close(std::exchange(alert_, {}));
    Timer::clear(retry_);

    if (answer != ZAlert::OK) {
        decline();
    } else if (mode_ == Mode::Application) {
        // `current_` plays no part for the application, so a retry after a failure comes here
        // again as well.
        downloadApplication();
    } else if (current_) {
        // A file is already chosen: either the main program was just agreed to, or the last
        // download failed and is repeated.
        downloadObj();
    } else {
        startQueue();
    }
}

void HotUpdate::decline() {
    if (mode_ == Mode::Repair) {
        // The overlay is this run's only once a download has begun.
        if (current_) ZLoading::hiddenDispose();
    } else if (Util::connType == 0) {
        Util::exit();
    } else {
        // Goes on without the update. The version is not saved on this path.
        continueFun();
    }
}

void HotUpdate::startQueue() {
    if (mode_ == Mode::Repair) {
        ZLoading::getInstance()->show();
        ZLoading::getInstance()->showLabel("正在连接服务器...");
    }
    // Fixed before the first file is taken, as the progress is worked out from this count and the
    // shrinking queue.
    fileCount_ = queue_.size();
    startDownload();
}

void HotUpdate::startDownload() {
    current_ = {};
    if (queue_.empty()) {
        if (mode_ == Mode::Repair) return UpdateVersionLogic::askForRestart("下载完成，请重启游戏");
        // Saved only after the last file is installed, so a run that breaks off does not pass for
        // an updated one.
        SaveLogicToTmp::getInstance()->save("version", serverVer_);
        // The start-up goes on as updated from here, so the version is on the disk before it does.
        SaveLogicToTmp::getInstance()->flush();
        return continueFun();
    }
    // Checked before the entry is taken off the queue, because pluginsRet enters this method again
    // and must find the same file waiting.
    if (!hasStartedPlugins_ && turnOf(queue_.back()) > Turn::Module) {
        return PluginLogic::getInstance()->start(bind(&HotUpdate::pluginsRet));
    }

    current_ = queue_.back();
    queue_.pop_back();
    Log::debug(fmt::format("{}/{}", fileCount_ - queue_.size(), fileCount_));
    downloadObj();
}

void HotUpdate::pluginsRet() {
    // Set before going on, or startDownload would start the plugins again and never reach the
    // file.
    hasStartedPlugins_ = true;
    startDownload();
}

void HotUpdate::downloadObj() {
    const std::string path = current_["fileName"].str();
    call_ = Download::start(
        Download::uncachedAddressOf(path), path,
        [self = Ref(this)](HttpResponse& response) { self->downloadRet(response); },
        [total = fileCount_, done = fileCount_ - queue_.size() - 1](double share) {
            // With five files and the third half loaded, two are still queued: done is 5 - 2 - 1 =
            // 2, and the overlay shows 2.5 of 5.
            showProgress(done + share, total);
        });
}

void HotUpdate::downloadApplication() {
    const std::string package = Util::isOnPC() ? "ketheran.tar.gz" : "ketheran.apk";
    const auto done = [this, self = Ref(this)](HttpResponse& response) {
        if (!response.ok()) return downloadError();
        if (ZLoading::instance) ZLoading::instance->showLabel("正在安装更新，请稍后...");
        // No system that this runs on has an installer service to hand the package to.
        Log::debug("无法安装更新:没有应用安装服务", Log::ERROR);
        continueFun();
    };
    call_ = Download::start(UpdateVersionLogic::getInstance()->updatePath + package, package, done,
                            [](double share) { showProgress(share, 1); });
    // Set after the start, whose own label it replaces.
    if (ZLoading::instance) ZLoading::instance->showLabel("正在下载更新，请稍后...");
}

void HotUpdate::downloadRet(HttpResponse& response) {
    const std::string path = current_["fileName"].str();
    // Kept as a function so that it runs only after isWhole has measured the body; moving the body
    // out earlier would make its size wrong.
    const auto install = [&] {
        UpdateVersionLogic::getInstance()->saveFileFun(make<Bytes>(std::move(response.body)), path,
                                                       Download::installRecordOf(current_));
    };
    // The installer has logged what it throws.
    if (!Download::isWhole(response, current_) || !guardQuietly(install)) return downloadError();

    // Only failures in a row count towards the alert.
    failures_ = 0;
    forgetSuspicion(path);
    if (mode_ != Mode::MainProgram) return startDownload();
    // The install record must be on the disk before the restart, or the main program would be
    // downloaded again.
    SaveLogicToTmp::getInstance()->saveToFile();
    UpdateVersionLogic::askForRestart("主程序已更新，请重启游戏");
}

void HotUpdate::downloadError() {
    // The first two failures in a row are retried quietly after 3 seconds. From the third on the
    // player is asked, and the timer answers OK after 30 seconds if nobody does.
    const bool isPersistent = ++failures_ >= kFailuresBeforeAlert;
    Timer::clear(retry_);
    retry_ = Timer::setTimeout(bind(&HotUpdate::clickFun), isPersistent ? kAlertRetryMs : kQuietRetryMs,
                               ZAlert::OK);
    if (isPersistent) ask("下载异常，点击确定重新尝试下载");
}

void HotUpdate::continueFun() {
    Log::debug("下载完成");
    // The handler is taken out before it is called, so it runs at most once even if this method is
    // reached again.
    if (const Function nextFun = std::exchange(nextFun_, nullptr))
        guard("continueFunErr:", [&] { nextFun(cs_); });
}

void HotUpdate::dispose() {
    // The timer, the call and the question can each still lead back into this object, so all three
    // are ended and the handler is dropped without being called.
    Timer::clear(retry_);
    if (call_) call_->cancel();
    if (alert_) ZAlert::close(std::exchange(alert_, {}));
    nextFun_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
