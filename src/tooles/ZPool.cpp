/*
 * A stack of records, emptied on their way in so that they leave empty.
 */
#include "tooles/ZPool.h"

namespace quorin {
namespace {

const Ref<List> spare = make<List>();

}  // namespace

Value ZPool::getObject() {
    return spare->empty() ? Value::record() : spare->pop();
}

void ZPool::putObject(const Value& o) {
    o.as<Record>()->clear();
    spare->push(o);
}

}  // namespace quorin
