#include "game/connserver/HttpConnect.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<HttpConnect> HttpConnect::client;

void HttpConnect::send(const Value&, const Function&, const Value&, bool, bool) {
    notBuilt("HttpConnect::send");
}

void HttpConnect::setConnects(const Ref<List>&, const Ref<List>&) {
    notBuilt("HttpConnect::setConnects");
}

}  // namespace quorin
