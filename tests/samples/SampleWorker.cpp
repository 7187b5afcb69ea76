#include "platform/module/Worker.h"

using namespace quorin;

/// Answers a parse job with its bytes, and a batch of requests, in its order, with their `mcName`s.
extern "C" void quorinWorkerMain(WorkerPort& port) {
    while (const Value message = port.receive()) {
        if (message["type"] == "warr") {
            const Value replies = Value::list();
            for (const Value& request : message["arr"].items()) {
                replies.push(Value::record({{"id", request["id"]}, {"libObj", request["mcName"]}}));
            }
            port.send(
                Value::record({{"type", "debug"}, {"value", fmt::format("a batch of {}", replies.size())}}));
            port.send(Value::record({{"type", "warr"}, {"arr", replies}}));
        } else if (const auto bytes = port.shared("byteArray_" + message["id"].str())) {
            port.send(Value::record({{"id", message["id"]}, {"libObj", *bytes}}));
        }
    }
}
