/*
 * Draws the debug marks of one sound pass: a line from each reported point to the ear, with labels
 * for the levels. A pass begins by clearing the marks of the last one, and later calls add to it.
 * Errors thrown while drawing are traced and dropped, so that they don't stop the pass.
 */
#include "game/sound/AroundSoundOverlay.h"

#include "game/text/ZTextField.h"
#include "platform/display/Quad.h"
#include "runtime/Guard.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kLineWidth = 3;
constexpr uint32_t kLineColor = 0xFF0000;
constexpr double kLabelSize = 50;
constexpr uint32_t kLabelColor = 0xFFFFFF;

template <class Drawing>
void tryTo(Drawing draw) {
    try {
        draw();
    } catch (const Error& error) {
        trace(fmt::format("err:{}", error.what()));
    }
}

}  // namespace

void AroundSoundOverlay::construct() {
    setTouchable(false);
}

void AroundSoundOverlay::beginPass() {
    removeChildren(true);
    tryTo([&] { Util::root()->addChild(this); });
}

void AroundSoundOverlay::showPoint(Point point, Point ear, double near, double far) {
    tryTo([&] {
        const Point from = globalToLocal(point);
        const Point way = globalToLocal(ear) - from;
        const auto line = addNew<Quad>(way.length(), kLineWidth, kLineColor);
        // With the pivot at half the thickness, the line turns about the middle of its end and
        // stays centred on the point.
        line->setPivotY(kLineWidth / 2);
        line->setRotation(way.angle());
        line->setPosition(from);
        // The second level is left out when it is 0.
        addLabel("v:" + toFixed(near, 2) + (far != 0 ? " v2:" + toFixed(far, 2) : ""), point);
    });
}

void AroundSoundOverlay::showDucking(Point ear, double bgSoundScale) {
    tryTo([&] { addLabel("bgSoundScale:" + toFixed(bgSoundScale, 2), ear); });
}

void AroundSoundOverlay::addLabel(const std::string& text, Point at) {
    addNew<ZTextField>(text, kLabelSize * Util::powerScale, kLabelColor)->setPosition(globalToLocal(at));
}

}  // namespace quorin
