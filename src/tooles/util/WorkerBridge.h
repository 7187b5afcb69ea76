#pragma once

#include <string_view>

#include "runtime/Function.h"

/// The bridge to a background worker that parses clip libraries and answers requests for their clips and
/// frames. It is dormant until a worker module is supplied, and the game supplies none. Callbacks run on the
/// game thread.
namespace quorin::Util {

/// The signed worker module (see `Worker`); null while dormant, when only `workerClear` may be called.
extern Ref<Bytes> workByteArray;
void setWorkerByteArray(const Ref<Bytes>& ba);

/// Hands bytes to the worker for a parse job of the kind `type`; `workerRet` takes (result, cs).
void workerExec(const Ref<Bytes>& ba, std::string_view type, const Function& workerRet, const Value& cs = {},
                int isSyncLoad = 0);
/// Sends a request, or with `isDelaySend` gathers it into a batch. The result is put at the front of the list
/// `retArga`, and `retFun` is called with that list's elements.
void getWorkerObject(const Value& sendObj, const Function& retFun = {}, const Value& retArga = {},
                     bool isDelaySend = false);
/// Drops all pending work, whose callbacks never come, and ends the worker. The next job starts a new one.
void workerClear();

}  // namespace quorin::Util
