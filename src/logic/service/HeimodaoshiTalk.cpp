#include "logic/service/HeimodaoshiTalk.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<HeimodaoshiTalk> HeimodaoshiTalk::instance;

Ref<HeimodaoshiTalk> HeimodaoshiTalk::getInstance() {
    if (!instance) instance = make<HeimodaoshiTalk>();
    return instance;
}

Value HeimodaoshiTalk::start() {
    notBuilt("HeimodaoshiTalk::start");
    return {};
}

}  // namespace quorin
