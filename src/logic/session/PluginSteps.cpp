/*
 * Keeps a shared list of plugin steps and runs them one after another. A step can hand control
 * back by passing its own function to a callback, by failing or by running out of time; the three
 * paths meet in next(), which begins the following step. After the last one the run disposes
 * itself and then calls its completion function.
 */
#include "logic/session/PluginSteps.h"

#include <vector>

#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

std::vector<PluginSteps::Step> initConnCatch;

}  // namespace

void PluginSteps::add(const Step& step) {
    for (Step& known : initConnCatch) {
        if (known.fun != step.fun) continue;
        // A function registered twice keeps its place in the order and takes the new label and
        // timeout.
        known = step;
        return;
    }
    initConnCatch.push_back(step);
}

void PluginSteps::remove(const Function& fun) {
    std::erase_if(initConnCatch, [&](const Step& step) { return step.fun == fun; });
}

void PluginSteps::start(const Function& onDone) {
    onDone_ = onDone;
    next();
}

void PluginSteps::dispose() {
    clearTimeout();
    currInitObj_.reset();
    onDone_ = nullptr;
    Object::dispose();
}

void PluginSteps::clearTimeout() {
    if (ZSetTimeout::instance) ZSetTimeout::clearTimeout(bind(&PluginSteps::timeoutRet));
}

void PluginSteps::next() {
    if (initConnCatchI_ >= initConnCatch.size()) {
        // Copied first, since dispose() empties onDone_.
        const Function onDone = onDone_;
        dispose();
        onDone();
        return;
    }

    clearTimeout();
    // A copy, because the step may call add() or remove() and so move the elements of the list.
    const Step step = initConnCatch[initConnCatchI_];
    const size_t position = ++initConnCatchI_;
    ZLoading::getInstance()->showLabel(step.label.value_or(fmt::format("正在初始化插件:{}", position)));
    if (step.timeout > 0) ZSetTimeout::setTimeout(bind(&PluginSteps::timeoutRet), step.timeout);

    currInitObj_ = step;
    const bool hasRun =
        guard("初始化插件错误，继续下个插件初始化:", [&] { step.fun(bind(&PluginSteps::stepRet)); });
    // A step may have reported its end before it failed.
    if (!hasRun && currInitObj_ && initConnCatchI_ == position) next();
}

// Once a step has timed out, its late report no longer matches the current function and changes
// nothing.
void PluginSteps::stepRet(const Value& fun) {
    if (!fun.isFunction()) {
        Log::debug(
            "插件初始化完成的回调函数必须要传入一个参数：Function，就是插件初始化的调用函数，"
            "来判断是哪个插件完成了初始化工作，否则平台有可能会出现bug！忽略此回调等待插件初始化超时",
            Log::ERROR);
    } else if (currInitObj_ && currInitObj_->fun == fun.asFunction()) {
        next();
    }
}

void PluginSteps::timeoutRet() {
    const std::string name = currInitObj_->label.value_or(std::to_string(initConnCatchI_));
    Log::debug(fmt::format("初始化插件超时:{} 继续下个插件初始化", name), Log::ERROR);
    next();
}

}  // namespace quorin
