#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/Function.h"

/// How features take part in every scene change without the stage switcher knowing them. The switcher asks
/// the switch checks and the leave listeners, tears the scene down, queues the extra libraries, runs the
/// loading steps, loads, runs the preload steps, and at last calls the start functions.
namespace quorin::GameUtil {

/// `fun(sceneID, warID)` answers true to take a switch over. All of them are asked.
void addTurnStageCheckListener(const Function& fun);
void removeTurnStageCheckListener(const Function& fun);
bool turnStageCheck(const Value& sceneID, const Value& warID);

/// `fun(warID)` hears that the scene is being left, and answers true to stop that.
void addTurnStageListener(const Function& fun);
void removeTurnStageListener(const Function& fun);
extern std::vector<Function> turnStageV;

struct ExtraLibrary {
    std::string fileName;
    MaybeText fileDir;
    /// It is forgotten once a stage of another type has released it.
    bool autoRemove = false;
};
/// Has every stage of the UI types ("1|3") load a library besides its own.
void addInitLoad(std::string_view uiTypes, std::string_view fileName, const MaybeText& dir = {},
                 bool autoRemove = false);
/// The name must be in pinyin already.
void removeInitLoad(std::string_view uiTypes, std::string_view fileName, const MaybeText& dir = {});
/// By UI type.
extern std::map<std::string, std::vector<ExtraLibrary>> initLoadCatch;

/// A loading step is called with the stage record, and the next one starts 10 ms later. Only a step that
/// cannot be called so, because its code asks for a continuation as well (stage record, continuation),
/// holds the load until it calls that. A step given as a `Function` already is taken for a plain one.
void addInitLoadFun(const Function& fun, const MaybeText& label = {});
template <class Code>
    requires(!std::same_as<std::remove_cvref_t<Code>, Function>)
void addInitLoadFun(Code code, const MaybeText& label = {});
void removeInitLoadFun(const Function& fun);
void initLoadPluginStart(const Function& finRet, const Value& stage);

/// `fun(continuation, argas...)` runs before that stage starts; an empty id stands for any.
void addPreload(std::string_view sceneID, std::string_view warID, const Function& fun,
                const std::vector<Value>& argas = {}, const MaybeText& label = {});
void removePreload(const Function& fun);
/// `stage` is {sceneid, warid}.
void preload(const Value& stage, const Function& finRet);
/// Abandons the preload that is running: its continuations do nothing from now on.
void cancelPreload();

/// `fun()` is called whenever a stage has started.
void addInitFun(const Function& fun);
void removeInitFun(const Function& fun);
void callInitFuns();

namespace detail {
void addLoadingStep(const Function& fun, const MaybeText& label, bool isContinued);
}

template <class Code>
    requires(!std::same_as<std::remove_cvref_t<Code>, Function>)
void addInitLoadFun(Code code, const MaybeText& label) {
    constexpr bool isContinued = quorin::detail::CallerFor<Code>::Indices::size() > 1;
    detail::addLoadingStep(Function(std::move(code)), label, isContinued);
}

}  // namespace quorin::GameUtil
