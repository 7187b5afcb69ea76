#include "game/debug/DebugUDP.h"
#include "game/debug/commands/ConsoleCommands.h"
#include "logic/boot/ConfigLogic.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Error.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin::ConsoleCommands {
namespace {

// Both answers of a script go to this device only.
void runscript(std::string_view parameter, const MaybeText&) {
    const Words words(parameter);
    const std::string function = words.at(0);
    const Value entry = ExecZScript::gobj().opt(function);
    const auto console = DebugUDP::getInstance();
    if (entry.isAbsent()) return console->showlog("没有找到指令:" + function);

    try {
        entry.apply(words.from(1));
    } catch (const std::exception& error) {
        console->showlog(error.what());
    }
}

void debugScript(std::string_view parameter, const MaybeText&) {
    const Words words(parameter);
    const std::string function = words.at(0);
    const Function fun = Util::plugin(function);
    if (!fun) fail("pluginObj has no function {}", function);
    fun.apply(words.from(1));
}

void testclass(std::string_view parameter, const MaybeText&) {
    Util::test(parameter);
}

void removeautostartclass(std::string_view, const MaybeText&) {
    SaveLogic::getInstance()->saveObject("autoStartClass", nullptr);
}

void flushconfigscript(std::string_view, const MaybeText&) {
    ConfigLogic::getInstance()->flush(Function([] {}));
}

void memorydebug(std::string_view, const MaybeText&) {
    Log::debug("----手机端调试信息-------------", Log::TIP);
    Log::debug(fmt::format("影片剪辑个数:{}", ZClip::memoryDebugCatch().size()), Log::TIP);
    if (ZSetTimeout::instance) Log::debug(fmt::format("timeout个数:{}", ZSetTimeout::timeoutLen()), Log::TIP);
    Log::debug(fmt::format("动画时钟个数:{}", AnimationClock::members().size()), Log::TIP);
    Log::debug(fmt::format("TurnStageObj个数:{}", Util::turnStageObjLen()), Log::TIP);
}

}  // namespace

void addDiagnostics() {
    add("runscript", runscript, "测试运行脚本").set("checkParameter", Function([](std::string_view prefix) {
                                                        return Value(Util::checkParameterObj(
                                                            ExecZScript::gobj(), prefix));
                                                    }));
    add("调试脚本", debugScript, "调试pluginObj里面的脚本");
    add("testclass", testclass, "测试类").set("parameterArr", Util::testParameterArr);
    add("removeautostartclass", removeautostartclass, "清除自动启动类");
    add("flushconfigscript", flushconfigscript, "更新脚本逻辑");
    add("memorydebug", memorydebug, "内存监控");
}

}  // namespace quorin::ConsoleCommands
