#include "movie/display/LargeImage.h"

#include "runtime/Guard.h"

namespace quorin {

void LargeImage::construct(const Value&, std::string_view, bool) {
    notBuilt("LargeImage::construct");
}

void LargeImage::setObject(const Value&, std::string_view) {
    notBuilt("LargeImage::setObject");
}

}  // namespace quorin
