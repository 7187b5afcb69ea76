/*
 * Traces each line, stores those worth keeping as records, and passes each stored record on to the
 * debug window and the added functions. Records, sinks and the two flags are shared by the whole
 * program. Between clearAndStop and start, lines are still traced but neither stored nor passed
 * on.
 */
#include "tooles/Log.h"

#include "runtime/ClassInfo.h"
#include "tooles/ListenerList.h"
#include "tooles/debug/DebugWindow.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

Ref<List> records = make<List>();
ListenerList sinks;
bool isStopped = false;
bool isPublishing = false;

// The layers below, and every guard, write to this log from the moment the module is loaded.
[[maybe_unused]] const ReportSink kEarlierSink = setReportSink(Log::debug);

const auto kClass = defineStatics("tooles.Log")
                        .constant("ERROR", static_cast<int>(Log::ERROR))
                        .constant("TIP", static_cast<int>(Log::TIP))
                        .staticFunction("debug", Log::debug)
                        .staticFunction("getDebugString", Log::getDebugString);

bool isWorthStoring(Severity type) {
    return type == Log::ERROR || Util::isDemo || Util::isShowStats || Util::isInVandrelkit ||
           Util::isDebugConfig();
}

void store(const Value& record) {
    records->push(record);
    // Reaching MAX_NUM drops the older half: with a limit of 10, the tenth record leaves the
    // newest five.
    if (records->size() < Log::MAX_NUM) return;

    const auto all = records->snapshot();
    records->assign({all.begin() + Log::MAX_NUM / 2, all.end()});
}

void publish(const Value& record, Severity type) {
    if (type == Log::TIP && Util::isAutoShowDebug) DebugWindow::getInstance()->show();
    if (DebugWindow::instance) DebugWindow::instance->flush();
    sinks.notify({record});
}

}  // namespace

void Log::debug(std::string_view str, Severity type) {
    trace(str, type);
    if (isStopped || !isWorthStoring(type)) return;

    const Value record = Value::record({{"str", str}, {"type", static_cast<int>(type)}});
    store(record);
    // A window or sink that logs would otherwise feed on its own lines for ever.
    if (std::exchange(isPublishing, true)) return;
    // The guard makes sure the flag is reset even if the window throws; left set, it would keep
    // later records from being passed on.
    guardQuietly([&] { publish(record, type); });
    isPublishing = false;
}

Ref<List> Log::debugCatch() {
    return records;
}

std::string Log::getDebugString() {
    std::string all;
    for (const Value& record : records->items()) all += record["str"].str() + "\n";
    return all;
}

void Log::addAppendLogFun(const Function& fun) {
    sinks.add(fun);
}

void Log::removeAppendLogFun(const Function& fun) {
    sinks.remove(fun);
}

void Log::clearAndStop() {
    // A new list replaces the old one, so whoever got the former list from debugCatch keeps its
    // records but sees no later ones.
    records = make<List>();
    isStopped = true;
}

void Log::start() {
    isStopped = false;
}

}  // namespace quorin
