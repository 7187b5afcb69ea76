/*
 * Throws the error that ends a script nested past the limits.
 */
#include "parse/Nesting.h"

#include "runtime/Error.h"

namespace quorin {

void Nesting::failTooDeep() {
    throw Error("脚本递归或嵌套过深");
}

}  // namespace quorin
