#include "game/talk/TalkBubbleLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void TalkBubbleLogic::construct(const Ref<DisplayObject>&) {
    notBuilt("TalkBubbleLogic::construct");
}

void TalkBubbleLogic::talkBubble(std::string_view, double, const MaybeText&, bool, int, bool, double) {
    notBuilt("TalkBubbleLogic::talkBubble");
}

void TalkBubbleLogic::hidden() {
    notBuilt("TalkBubbleLogic::hidden");
}

void TalkBubbleLogic::hiddenAll() {
    notBuilt("TalkBubbleLogic::hiddenAll");
}

void TalkBubbleLogic::setZG(const Ref<DisplayObject>&) {
    notBuilt("TalkBubbleLogic::setZG");
}

bool TalkBubbleLogic::isShowing() const {
    notBuilt("TalkBubbleLogic::isShowing");
    return false;
}

}  // namespace quorin
