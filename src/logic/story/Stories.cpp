#include <algorithm>

#include "game/role/RoleInfo.h"
#include "game/talk/LargeTalk.h"
#include "game/talk/Skip.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/TalkSelectLogic.h"
#include "platform/storage/File.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

// Stories by id and by array, through the story plugin's entries of the shared function table.

namespace quorin {
namespace {

/// A story started by id this soon after a skip that ended a story outright is a jump: it rebuilds the
/// stage first.
constexpr double kForcedStartMs = 100;

/// Whether a designer-table file is there, updated or as it came; a story without one does not exist, which
/// is no error.
bool isTableFileThere(std::string_view path) {
    return File(AssetNames::fullPath(path, false, true)).exists() ||
           File(AssetNames::fullPath(path, false, false)).exists();
}

/// The rows of a story file, from the content variant's folder when it has one, else from the job's.
Value readStoryFile(std::string_view id) {
    const std::string fileName = "jq_" + PinYinUtil::toPinyin(id) + ".jobj";
    const auto assets = ZAssetManager::getInstance();
    const auto read = [&](std::string_view folder) {
        const std::string path = fmt::format("/res/{}/juqing/{}/{}", Util::vmDir, folder, fileName);
        if (const Value cached = assets->readJsonCatch.opt(AssetNames::withoutLeadingSlash(path));
            cached.isPresent())
            return cached;
        return isTableFileThere(path) ? assets->readJson(path) : Value();
    };
    if (Util::skewtype) {
        if (Value variant = read(PinYinUtil::toPinyin(*Util::skewtype)); variant.isPresent()) return variant;
    }
    return read(std::to_string(RoleInfo::getInstance()->job()));
}

}  // namespace

void StoryLogic::getLoadArr(const Value& arr, const Function& retFun, const Value& argas) {
    if (const Function build = Util::plugin("getStoryLoadArr")) {
        guard("getLoadArrErr:", [&] { build(arr, retFun, argas); });
        return;
    }
    if (retFun) retFun.apply(fromValue<std::vector<Value>>(argas));
}

void StoryLogic::showStoryId(std::string_view id, const Function& finRet, const Value& argas,
                             bool isCheckCatch) {
    if (isCheckCatch) {
        if (isShowStoryIDCatch_.contains(std::string(id))) {
            Log::debug(fmt::format("剧情ID:{}已经运行过了，本次运行逻辑取消", id), Log::TIP);
            return;
        }
        // Counted before the file is looked for, so that an id without a file is played too.
        isShowStoryIDCatch_.emplace(id);
    }
    if (!isNaN(Skip::forceEndTime) && Clock::now() - Skip::forceEndTime < kForcedStartMs)
        Skip::forceStory = true;
    loadStoryIdRet(readStoryFile(id), finRet, argas);
}

bool StoryLogic::hasShownStoryID(std::string_view id) const {
    return isShowStoryIDCatch_.contains(std::string(id));
}

void StoryLogic::loadStoryIdRet(const Value& libObj, const Function& finRet, const Value& argas) {
    if (libObj.isAbsent()) {
        if (finRet) guardQuietly([&] { finRet.apply(fromValue<std::vector<Value>>(argas)); });
        return;
    }
    init(libObj);
    start(libObj, finRet, argas);
}

bool StoryLogic::storyIsPlaying(std::string_view id) const {
    return std::ranges::any_of(inicCatchD_, [&](const Registered& entry) {
        bool isPlaying = false;
        guardQuietly([&] { isPlaying = entry.manager["missionStoryID"] == id; });
        return isPlaying;
    });
}

Value StoryLogic::findManager(const Value& arr) const {
    const auto found =
        std::ranges::find_if(inicCatchD_, [&](const Registered& entry) { return entry.arr.same(arr); });
    return found != inicCatchD_.end() ? found->manager : Value();
}

Value StoryLogic::init(const Value& arr, const Value& mo) {
    const Function storyInit = Util::plugin("storyInit");
    if (!storyInit) return nullptr;

    Value manager = nullptr;
    guard("StoryLogicInitErr:", [&] {
        // The plugin disposes the earlier manager of the array itself.
        if (const Value earlier = findManager(arr); earlier.isPresent()) removeHold(earlier);
        const Value made = storyInit(arr, mo);
        std::erase_if(inicCatchD_, [&](const Registered& entry) { return entry.arr.same(arr); });
        inicCatchD_.push_back({arr, made});
        manager = made;
    });
    return manager;
}

bool StoryLogic::start(const Value& arr, const Function& finRet, const Value& argas, bool isStartHoldInit) {
    const Function storyStart = Util::plugin("storyStart");
    if (!storyStart) return false;

    const Value manager = findManager(arr);
    const auto holds = [&] { return manager.isPresent() && manager["isHold"]().truthy(); };
    const auto wrapped = [&] { return Value::list({finRet, argas, manager}); };
    bool isStarted = false;
    const bool isDone = guardQuietly([&] {
        if (isStartHoldInit) {
            if (!holds() || !manager["getIsInit"]().truthy()) return;
            storyStart(arr, bind(&StoryLogic::storyFinRet), wrapped());
            isStarted = true;
            return;
        }
        if (!holds()) return;
        isStoryRunning_ = true;
        storyStart(arr, bind(&StoryLogic::storyFinRet), wrapped());
        isStarted = true;
        // A story that ended inside the start call has cleared the flag, and is not listed.
        if (isStoryRunning_ && holds()) addHold(manager);
    });
    if (isStartHoldInit) return isStarted && isDone;
    // A story that has started is not started again, even when listing its hold failed.
    if (isStarted) return true;

    // Not held, or not registered: the plugin runs it with the caller's own callback.
    return guard("StoryLogicStartErr:", [&] { storyStart(arr, finRet, argas); });
}

void StoryLogic::storyFinRet(const Function& finRet, const Value& argas, const Value& obj) {
    isStoryRunning_ = false;
    removeHold(obj);
    if (finRet) finRet.apply(fromValue<std::vector<Value>>(argas));
}

void StoryLogic::storyDispose(const Value& arr) {
    if (arr.isAbsent()) {
        inicCatchD_.clear();
    } else {
        std::erase_if(inicCatchD_, [&](const Registered& entry) { return entry.arr.same(arr); });
    }
    dispatchEventWith(EVENT_FIN_STATE_MODIFY);
}

bool StoryLogic::checkIsFin() const {
    return inicCatchD_.empty();
}

void StoryLogic::disposeAll() {
    if (const Function storyDispose = Util::plugin("storyDispose"))
        guard("storyDispose:", [&] { storyDispose(); });
    guard("StoryLogic:", [] {
        if (const auto mask = TouchMask::instance) mask->dispose();
        if (const auto box = LargeTalk::instance) box->close();
        if (const auto list = TalkSelectLogic::instance) list->close(true);
    });
    isShowStoryIDCatch_.clear();
    inicCatchD_.clear();
}

}  // namespace quorin
