#include "game/talk/TalkBubble.h"

#include "runtime/Guard.h"

namespace quorin {

void TalkBubble::construct(bool) {
    notBuilt("TalkBubble::construct");
}

void TalkBubble::showText(std::string_view text, double, const MaybeText&, int, const Function&,
                          const Value&) {
    notBuilt("TalkBubble::showText");
    text_ = text;
}

void TalkBubble::hidden() {
    notBuilt("TalkBubble::hidden");
}

bool TalkBubble::isLoadFin() const {
    notBuilt("TalkBubble::isLoadFin");
    return false;
}

void TalkBubble::dispose() {
    Sprite::dispose();
}

}  // namespace quorin
