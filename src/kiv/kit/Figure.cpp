/*
 * Turns a library object into a touchable partner sprite that moves between standing and showing
 * off. Two listeners added when it is made drive it: the beginning of a touch plays a taunt, and
 * the end of a played label starts the idle one again.
 */
#include "kiv/kit/Figure.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "platform/input/Touch.h"

namespace quorin::kit {
namespace {

constexpr std::string_view kIdle = "待机";

Ref<ZGameSprite> figureOf(const Event& event) {
    return event.currentTarget.as<ZGameSprite>();
}

}  // namespace

Ref<ZGameSprite> makeFigure(const Value& libObj) {
    const auto figure =
        make<ZGameSprite>(libObj, "", 1, false, false, kNaN, Value::record({{"isInitLoad", false}}));
    figure->setTouchable(true);
    figure->gotoPlayLabel(std::string(kIdle));
    // Both listeners find their sprite through the event's `currentTarget`. Capturing the Ref
    // instead would let the sprite own a listener that owns the sprite, and neither would be
    // freed.
    figure->addEventListener(TouchEvent::TOUCH, Function([](const Event& event) {
                                 const auto figure = figureOf(event);
                                 const auto& touch = static_cast<const TouchEvent&>(event);
                                 if (figure && touch.getTouch(figure, TouchPhase::began)) taunt(figure);
                             }));
    figure->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function([](const Event& event) {
                                 if (const auto figure = figureOf(event))
                                     figure->gotoPlayLabel(std::string(kIdle));
                             }));
    return figure;
}

void taunt(const Ref<ZGameSprite>& figure) {
    for (const char* label : {"挑衅", "攻击"}) {
        if (figure->getIsExistLabel(label)) {
            figure->gotoPlayLabel(label);
            return;
        }
    }
}

Point feetOf(const Rect& area) {
    // An area at (10, 20) of 101 by 200 gives (60, 220).
    return {area.x + std::floor(area.width / 2), area.y + area.height};
}

}  // namespace quorin::kit
