#include "runtime/Ref.h"

#include <vector>

#include "runtime/Error.h"

namespace quorin {
namespace {

constexpr int kDeepestNestedFree = 200;

thread_local int freeDepth = 0;
thread_local std::vector<Counted*>* putOff = nullptr;

}  // namespace

// Freeing a container frees what it holds. Past a certain depth the rest is left to the outermost call, so
// that a chain of any length fits on the stack.
void Counted::lastReferenceGone() {
    if (freeDepth >= kDeepestNestedFree) {
        if (!putOff) putOff = new std::vector<Counted*>;
        putOff->push_back(this);
        return;
    }

    ++freeDepth;
    delete this;
    while (freeDepth == 1 && putOff) {
        const std::vector<Counted*> batch = std::move(*putOff);
        delete std::exchange(putOff, nullptr);
        for (const Counted* counted : batch) delete counted;
    }
    --freeDepth;
}

void failNullReference() {
    throw Error("null reference");
}

}  // namespace quorin
