#pragma once

#include "runtime/Object.h"

namespace quorin {

namespace vmserver {

/// What a handler needs to answer a request by itself, perhaps after a table has loaded.
struct Continuation {
    /// The request, and the envelope in which it was received.
    Value o;
    Value rece;
    Function sendFun;
};

/// The reply item "result" to a request, or "error" when it was not granted.
Value replyTo(const Value& request, bool isGranted = true);
/// A "result" that carries `data`, if there is any.
Value resultWith(const Value& request, const Value& data);
/// Loads a designer table, and calls `retFun(table)`; with null when it cannot be had.
void loadTable(std::string_view fileName, const Function& retFun);

}  // namespace vmserver

/// Answers the requests that are marked as local, in the form of the game server, so that their senders
/// cannot tell the two apart. Its handlers are in the namespace `vmserver`.
class VMServer : public Object {
public:
    /// `sendFun` takes each reply as JSON text.
    void construct(const Function& sendFun);
    void dispose() override;

    /// Answers an envelope whose `data` is the list of its requests. One of an unknown type gets no answer.
    void rece(const Value& o);

    /// These two answer one request in an envelope of its own.
    static void sendToClient(const Value& data, const vmserver::Continuation& cs);
    static void refuse(const vmserver::Continuation& cs);

private:
    Function sendFun_;
};

}  // namespace quorin
