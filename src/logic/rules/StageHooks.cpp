/*
 * Keeps the lists of functions and libraries that features register for a scene change, and runs
 * the two kinds of steps that take time. Loading steps and preload steps both go through a
 * StepRun, which starts one step, waits for its continuation and calls the completion when the
 * queue is empty. Each run works on its own copy of the steps, so registering or removing one
 * takes effect from the next run.
 */
#include "logic/rules/StageHooks.h"

#include <deque>

#include "logic/rules/FunctionLists.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ListenerList.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/text/PinYinUtil.h"
#include "ui/ZLoading.h"

namespace quorin::GameUtil {
namespace {

constexpr double kStepGapMs = 10;

struct Step {
    Function fun;
    MaybeText label;
    /// A loading step that waits for its continuation.
    bool isContinued = false;
    std::vector<Value> argas{};
};

/// Steps that run one after the other, and then a completion.
class StepRun : public Object {
public:
    /// `start` begins a step, and has `next` called when it is done.
    using Start = std::function<void(const Step& step, const Function& next)>;

    StepRun(std::deque<Step> steps, std::string_view defaultLabel, Start start, Function finRet)
        : steps_(std::move(steps)),
          defaultLabel_(defaultLabel),
          start_(std::move(start)),
          finRet_(std::move(finRet)) {}

    // Each call starts one step. Nothing but the continuation handed to that step leads to the
    // next call, and a disposed run stops here without calling its completion.
    void runNext() {
        if (isDisposed()) return;
        const int turn = ++turn_;
        // The completion is moved out before it is called, so the run no longer holds it or what
        // it has captured.
        if (steps_.empty()) return static_cast<void>(std::exchange(finRet_, nullptr)());
        // This must be a copy: the front element is destroyed by the pop below, while the step is
        // still to be started.
        const Step step = steps_.front();
        steps_.pop_front();
        if (ZLoading::instance) ZLoading::instance->showLabel(step.label.value_or(defaultLabel_));
        // A step that goes on twice, or goes on and then fails, must not skip the one after it.
        const Function next = [this, self = Ref(this), turn] {
            if (turn == turn_) runNext();
        };
        // A step that throws counts as done. If it had gone on before throwing, turn_ has moved,
        // say from 1 to 2, and this call with turn 1 does nothing.
        if (!guard("", [&] { start_(step, next); })) next();
    }

private:
    std::deque<Step> steps_;
    std::string defaultLabel_;
    Start start_;
    Function finRet_;
    int turn_ = 0;
};

std::vector<Function> switchChecks;
ListenerList initFunV("initFunErr:");
std::vector<Step> loadingSteps;
/// By scene id, "_" and battlefield id.
std::map<std::string, std::vector<Step>> preloadSteps;
// Weak, because a run is kept alive by the continuation its current step holds; once that is
// dropped, there is nothing left to cancel.
Weak<StepRun> runningPreload;

std::string withExtension(std::string fileName) {
    return text::contains(fileName, ".") ? fileName : fileName + ".zmc";
}

auto findLibrary(std::vector<ExtraLibrary>& libraries, const std::string& fileName, const MaybeText& dir) {
    return std::ranges::find_if(libraries, [&](const ExtraLibrary& library) {
        return library.fileName == fileName && library.fileDir == dir;
    });
}

void eraseStep(std::vector<Step>& steps, const Function& fun) {
    std::erase_if(steps, [&](const Step& step) { return step.fun == fun; });
}

}  // namespace

std::vector<Function> turnStageV;
std::map<std::string, std::vector<ExtraLibrary>> initLoadCatch;

void addTurnStageCheckListener(const Function& fun) {
    addOnce(switchChecks, fun);
}

void removeTurnStageCheckListener(const Function& fun) {
    std::erase(switchChecks, fun);
}

bool turnStageCheck(const Value& sceneID, const Value& warID) {
    bool isTaken = false;
    forEachListed(switchChecks, Order::NewestFirst, [&](const Function& check) {
        // The check is called on the right of |=, so a later one is still asked after an earlier
        // one has answered true. One that throws leaves the answer as it was.
        guard("turnStageCheckErr:", [&] { isTaken |= check(sceneID, warID).truthy(); });
    });
    return isTaken;
}

void addTurnStageListener(const Function& fun) {
    addOnce(turnStageV, fun);
}

void removeTurnStageListener(const Function& fun) {
    std::erase(turnStageV, fun);
}

void addInitLoad(std::string_view uiTypes, std::string_view fileName, const MaybeText& dir, bool autoRemove) {
    // The name is stored in the form in which it is later compared: pinyin, with ".zmc" added when
    // it has no dot. A library already listed with the same name and directory only has its
    // autoRemove changed.
    const std::string name = withExtension(PinYinUtil::toPinyin(fileName));
    for (const std::string& uiType : text::split(uiTypes, "|")) {
        auto& libraries = initLoadCatch[uiType];
        if (const auto known = findLibrary(libraries, name, dir); known != libraries.end()) {
            known->autoRemove = autoRemove;
        } else {
            libraries.push_back({name, dir, autoRemove});
        }
    }
}

void removeInitLoad(std::string_view uiTypes, std::string_view fileName, const MaybeText& dir) {
    for (const std::string& uiType : text::split(uiTypes, "|")) {
        auto& libraries = initLoadCatch[uiType];
        const auto known = findLibrary(libraries, withExtension(std::string(fileName)), dir);
        if (known != libraries.end()) libraries.erase(known);
    }
}

// A function already listed keeps its place and its way of being called; only its label is
// replaced.
void detail::addLoadingStep(const Function& fun, const MaybeText& label, bool isContinued) {
    if (const auto known = std::ranges::find(loadingSteps, fun, &Step::fun); known != loadingSteps.end()) {
        known->label = label;
    } else {
        loadingSteps.push_back({fun, label, isContinued});
    }
}

void addInitLoadFun(const Function& fun, const MaybeText& label) {
    detail::addLoadingStep(fun, label, false);
}

void removeInitLoadFun(const Function& fun) {
    eraseStep(loadingSteps, fun);
}

void initLoadPluginStart(const Function& finRet, const Value& stage) {
    const auto start = [stage](const Step& step, const Function& next) {
        if (step.isContinued) {
            step.fun(stage, next);
        } else {
            step.fun(stage);
            // This is reached only when the step has returned normally. After an exception the run
            // goes on at once, without the gap.
            ZSetTimeout::setTimeout(next, kStepGapMs);
        }
    };
    make<StepRun>(std::deque(loadingSteps.begin(), loadingSteps.end()), "正在获取插件加载数据...", start,
                  finRet)
        ->runNext();
}

void addPreload(std::string_view sceneID, std::string_view warID, const Function& fun,
                const std::vector<Value>& argas, const MaybeText& label) {
    // There is no check for duplicates, so one function can be registered several times with
    // different arguments, and each entry runs.
    preloadSteps[fmt::format("{}_{}", sceneID, warID)].push_back(
        {.fun = fun, .label = label, .argas = argas});
}

void removePreload(const Function& fun) {
    for (auto& [key, steps] : preloadSteps) eraseStep(steps, fun);
}

void preload(const Value& stage, const Function& finRet) {
    const std::string scene = stage.opt("sceneid").str();
    const std::string war = stage.opt("warid").str();
    std::deque<Step> queue;
    // The most specific steps come first. For scene "5" and battlefield "a" the keys are "5_a",
    // "_a", "5_" and "_", and under each key the step added last runs first.
    for (const std::string& key : {scene + "_" + war, "_" + war, scene + "_", std::string("_")}) {
        if (const auto steps = preloadSteps.find(key); steps != preloadSteps.end()) {
            queue.insert(queue.end(), steps->second.rbegin(), steps->second.rend());
        }
    }
    const auto start = [](const Step& step, const Function& next) { callWith(step.fun, next, step.argas); };
    // The older run has to be cancelled before runningPreload is overwritten, or it could no
    // longer be reached and would still call its completion.
    cancelPreload();
    const auto run = make<StepRun>(std::move(queue), "正在获取数据...", start, finRet);
    runningPreload = run;
    run->runNext();
}

void cancelPreload() {
    if (const auto run = runningPreload.lock()) run->dispose();
}

void addInitFun(const Function& fun) {
    initFunV.add(fun);
}

void removeInitFun(const Function& fun) {
    initFunV.remove(fun);
}

void callInitFuns() {
    initFunV.notify();
}

}  // namespace quorin::GameUtil
