#include "game/connserver/vmserver/VMServer.h"

#include "runtime/Guard.h"
#include "runtime/codec/Json.h"

namespace quorin {

void VMServer::dispose() {
    sendFun_ = nullptr;
    Object::dispose();
}

void VMServer::rece(const Value& o) {
    notBuilt("VMServer::rece");
    const Value items = Value::list();
    for (const Value& request : o["data"].items())
        items.push(Value::record({{"type", "result"}, {"id", request["id"]}}));
    o.set("data", items);
    sendFun_(json::stringify(o));
}

}  // namespace quorin
