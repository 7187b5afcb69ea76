#include "tooles/assets/DisplayLoader.h"

#include "runtime/Guard.h"

namespace quorin {

Value DisplayLoader::sounds() const {
    notBuilt("DisplayLoader::sounds");
    return {};
}

void DisplayLoader::dispose() {
    notBuilt("DisplayLoader::dispose");
}

}  // namespace quorin
