#include "tooles/assets/TextureRestore.h"

#include "runtime/Guard.h"

namespace quorin {

void TextureRestore::dispose() {
    notBuilt("TextureRestore::dispose");
}

void TextureRestore::startRestore(const Function&) {
    notBuilt("TextureRestore::startRestore");
}

void TextureRestore::showDebug() const {
    notBuilt("TextureRestore::showDebug");
}

}  // namespace quorin
