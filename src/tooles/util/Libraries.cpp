#include "tooles/util/Libraries.h"

#include "runtime/Guard.h"

namespace quorin::Util {

std::vector<TexturePiece> getTextureArrByName(const Value&, Key) {
    notBuilt("Util::getTextureArrByName");
    return {};
}

}  // namespace quorin::Util
