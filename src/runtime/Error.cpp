#include "runtime/Error.h"

namespace quorin {

void failWith(fmt::string_view format, fmt::format_args args) {
    throw Error(fmt::vformat(format, args));
}

}  // namespace quorin
