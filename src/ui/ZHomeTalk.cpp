#include "ui/ZHomeTalk.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ZHomeTalk> ZHomeTalk::instance;

Ref<ZHomeTalk> ZHomeTalk::getInstance() {
    if (!instance) instance = make<ZHomeTalk>();
    return instance;
}

void ZHomeTalk::show(const Ref<DisplayObject>&, const MaybeText&, std::string_view, bool, const Value&) {
    notBuilt("ZHomeTalk::show");
}

void ZHomeTalk::close() {
    notBuilt("ZHomeTalk::close");
}

}  // namespace quorin
