/*
 * Registers `DateValue` with its `time` field, and gives its text as that of the number.
 */
#include "runtime/codec/DateValue.h"

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<DateValue>("runtime.DateValue").field("time", &DateValue::time);

}  // namespace

std::string DateValue::toText() const {
    // Unqualified, the name would find this method itself, which takes no argument.
    return quorin::toText(time);
}

}  // namespace quorin
