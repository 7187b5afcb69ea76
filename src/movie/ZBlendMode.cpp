#include "movie/ZBlendMode.h"

#include "runtime/Guard.h"

namespace quorin {

void ZBlendMode::registerAll() {
    notBuilt("ZBlendMode::registerAll");
}

}  // namespace quorin
