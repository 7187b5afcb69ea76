#include "platform/module/Worker.h"

using namespace quorin;

/// The request's `mcName`; or, when its `tid` is a map of decoded clip records, the record or frame asked
/// for.
static Value answer(const Value& request) {
    if (!request["tid"].isRecord()) return request["mcName"];

    const Value record = request["tid"].get(request["mcName"]).shallowCopy();
    if (request["type"] == "frameContent") return record["frameLayer"].get(request["currFrame"]);

    record.remove("frameLayer");
    return record;
}

/// Answers a parse job with its bytes, and a batch of requests in its order.
extern "C" void quorinWorkerMain(WorkerPort& port) {
    while (const Value message = port.receive()) {
        if (message["type"] == "warr") {
            const Value replies = Value::list();
            for (const Value& request : message["arr"].items()) {
                replies.push(Value::record({{"id", request["id"]}, {"libObj", answer(request)}}));
            }
            port.send(
                Value::record({{"type", "debug"}, {"value", fmt::format("a batch of {}", replies.size())}}));
            port.send(Value::record({{"type", "warr"}, {"arr", replies}}));
        } else if (const auto bytes = port.shared("byteArray_" + message["id"].str())) {
            port.send(Value::record({{"id", message["id"]}, {"libObj", *bytes}}));
        }
    }
}
