/*
 * Adds up play time frame by frame and writes the total to the local store, using the same rhythm
 * to look for new mail. Each frame feeds advanceTime(), which calls save() once enough has
 * gathered; save() then polls the server while connected, and a suitable file in the reply is
 * downloaded, installed and announced to plugins. A failed download is repeated through a timer
 * until a whole file arrives or the player logs out. Logout saves a last time, detaches the object
 * and makes late replies ineffective.
 */
#include "logic/session/SaveTimeLogic.h"

#include <algorithm>
#include <cmath>

#include "logic/rules/GameUtil.h"
#include "logic/session/GameConnect.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/update/Download.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/net/Http.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kAllTime = "allTime";
constexpr std::string_view kMailTable = "youjian.jobj";
/// A longer gap between two frames was a stall or time in the background, not play.
constexpr double kLongestFrameMs = 30;
constexpr double kSaveEveryMs = 60'000;
constexpr double kFirstRetryMs = 3000;
constexpr double kRetryStepMs = 1000;
constexpr double kLongestRetryMs = 30'000;

double storedTime() {
    // A stored value that is no number counts as 0; NaN would otherwise spread through the sums
    // and be saved.
    const double stored = SaveLogic::getInstance()->readFromSql(kAllTime).toNumber();
    return std::isnan(stored) ? 0 : stored;
}

const auto kClass = defineClass<SaveTimeLogic>("logic.SaveTimeLogic")
                        .staticFunction("getInstance", SaveTimeLogic::getInstance)
                        .staticProperty("instance", [] { return SaveTimeLogic::instance; })
                        .method("start", &SaveTimeLogic::start)
                        .method("save", &SaveTimeLogic::save)
                        .method("getAllTime", &SaveTimeLogic::getAllTime);

}  // namespace

Ref<SaveTimeLogic> SaveTimeLogic::instance;

Ref<SaveTimeLogic> SaveTimeLogic::getInstance() {
    if (!instance) instance = make<SaveTimeLogic>();
    return instance;
}

void SaveTimeLogic::construct() {
    startTime_ = Clock::now();
    Util::addNoPause(this);
    GameUtil::addInitFun(bind(&SaveTimeLogic::start));
    SaveLogic::getInstance()->addEventListener(Util::EVENT_LOGOUT, bind(&SaveTimeLogic::logout));
}

void SaveTimeLogic::start() {
    if (!isLogout_) AnimationClock::add(this);
}

void SaveTimeLogic::logout() {
    Timer::clear(delayId_);
    // Set before the last save, so that save() writes the time but sends no poll.
    isLogout_ = true;
    // A download still on its way then finds no entry in downloadRet() and is dropped.
    currDownloadObj_ = nullptr;
    guard("saveTimeErr:", [&] { save(); });

    GameUtil::removeInitFun(bind(&SaveTimeLogic::start));
    Util::removeNoPause(this);
    AnimationClock::remove(this);
    if (const auto store = SaveLogic::instance) {
        store->removeEventListener(Util::EVENT_LOGOUT, bind(&SaveTimeLogic::logout));
    }
    if (instance == this) instance = nullptr;
}

// Play time.

void SaveTimeLogic::advanceTime(double) {
    const double now = Clock::now();
    // The gap is capped: a frame 16 ms after the last adds 16, one after 5000 ms adds 30.
    // startTime_ moves to now in either case, so the rest of a stall is not counted later.
    passTime_ += std::min(now - std::exchange(startTime_, now), kLongestFrameMs);
    if (passTime_ > kSaveEveryMs) save();
}

double SaveTimeLogic::getAllTime() const {
    return storedTime() + passTime_;
}

void SaveTimeLogic::save() {
    if (passTime_ <= 0) return;

    // The pending time is emptied as it is added, so none is counted twice: with 100000 stored and
    // 60010 pending, 160010 is written and counting restarts at 0.
    SaveLogic::getInstance()->saveToSql(kAllTime, storedTime() + std::exchange(passTime_, 0));
    if (!isLogout_ && GameConnect::instance && GameConnect::instance->hc) pollVersion();
}

// New mail.

void SaveTimeLogic::pollVersion() {
    if (!syncVerson_) syncVerson_ = SaveLogicToTmp::getInstance()->getObject("version").maybeText();
    const Value request = GameConnect::versionRequest(syncVerson_);
    request.set("forceSendToServer", true);
    GameConnect::instance->send(request, bind(&SaveTimeLogic::versionRet));
}

void SaveTimeLogic::versionRet(const Value& reply) {
    if (isLogout_ || reply["fileData"].isAbsent()) return;

    for (const Value& entry : lastFirst(reply["fileData"])) {
        const std::string fileName = entry.opt("fileName").str();
        // The table's name has to stand after some other text; a match at position 0 is passed
        // over like a missing one.
        if (text::indexOf(fileName, kMailTable) <= 0 || !UpdateVersionLogic::isInstallable(fileName))
            continue;
        download(entry);
        break;
    }
    syncVerson_ = reply["version"].maybeText();
}

void SaveTimeLogic::download(const Value& entry) {
    if (isLogout_ || currDownloadObj_) return;

    // A fresh entry takes the place of a retry that is still waiting.
    Timer::clear(delayId_);
    currDownloadObj_ = entry;
    const std::string address = Download::uncachedAddressOf(entry["fileName"].str());
    Log::debug("正在下载文件:" + address);
    HttpCall::start({.url = address},
                    [self = Ref(this)](HttpResponse& response) { self->downloadRet(response); });
}

void SaveTimeLogic::downloadRet(HttpResponse& response) {
    // Emptied first, because download() refuses to start while an entry is set, and the retry has
    // to pass that check.
    const Value entry = std::exchange(currDownloadObj_, nullptr);
    if (entry.isAbsent()) return;
    if (!Download::isWhole(response, entry)) return retryLater(entry);

    delayTime_ = kNaN;
    guardQuietly([&] {
        UpdateVersionLogic::getInstance()->saveFileFun(
            make<Bytes>(std::move(response.body)), entry["fileName"].str(), Download::installRecordOf(entry));
    });
    guardQuietly([] { Util::callPlugin("mailUpdate"); });
}

// Waits 3000 ms after the first failure, 4000 after the second, and so on, up to 30000 from the
// 28th in a row.
void SaveTimeLogic::retryLater(const Value& entry) {
    delayTime_ =
        std::isnan(delayTime_) ? kFirstRetryMs : std::min(delayTime_ + kRetryStepMs, kLongestRetryMs);
    delayId_ = Timer::setTimeout(bind(&SaveTimeLogic::download), delayTime_, entry);
}

}  // namespace quorin
