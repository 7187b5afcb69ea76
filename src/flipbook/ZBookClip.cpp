#include "flipbook/ZBookClip.h"

#include "runtime/Guard.h"

namespace quorin {

void ZBookClip::construct(const Value& libObj, std::string_view mcName, const ClipOptions& options) {
    notBuilt("ZBookClip::construct");
    ZClip::construct(libObj, mcName, options);
}

}  // namespace quorin
