#include "tooles/util/Looks.h"

#include "runtime/Guard.h"

namespace quorin::Util {

void addBlendMode(std::string_view) {
    notBuilt("Util::addBlendMode");
}

std::vector<Ref<RasterFilter>> getFilterArr(const Value&) {
    notBuilt("Util::getFilterArr");
    return {};
}

}  // namespace quorin::Util
