#pragma once

#include <vector>

#include "game/connserver/HttpConnect.h"

namespace quorin::test {

/// A transport that keeps its requests until the test answers them.
class FakeServer : public HttpConnect {
public:
    struct Request {
        Value json;
        Function receFun;
        Value cs;
        bool replacesEarlier;
    };

    void send(const Value& json, const Function& receFun, const Value& cs, bool,
              bool isClearParentCatch) override {
        requests.push_back({json.deepCopy(), receFun, cs, isClearParentCatch});
    }

    /// These two answer the oldest request, and give it.
    Value answer(const Value& data = {}) {
        return reply(Value::record({{"type", "result"}, {"data", data}}));
    }
    Value refuse() { return reply(Value::record({{"type", "error"}, {"code", 7}})); }

    std::vector<Request> requests;

private:
    Value reply(const Value& item) {
        const Request request = requests.at(0);
        requests.erase(requests.begin());
        if (request.receFun) request.receFun(item, request.cs, request.json);
        return request.json;
    }
};

}  // namespace quorin::test
