/*
 * Adds a thread to a fighter's descent. `gotoPlayLabel` drives it: the descent label lifts the
 * boss above the scene and hangs the thread on it, and the next accepted label hands the thread to
 * the boss's parent, where a tween fades it out. The parent of `xian` tells the two states apart:
 * it is the boss while the thread hangs, and the layer while it fades.
 */
#include "persons/BossZhiZhu.h"

#include "game/world/ZWorld.h"
#include "platform/display/Quad.h"
#include "platform/gpu/BlendMode.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

using C = BossZhiZhu;

constexpr std::string_view kThreadArea = "蜘蛛丝";
constexpr double kThreadWidth = 3;
constexpr double kThreadLength = 100;
constexpr double kThreadAlpha = 0.5;
constexpr double kFadeSeconds = 1;

const auto kClass = defineClass<C, RMBasicPerson>("com.velkor.quorin.persons.BossZhiZhu")
                        .factory([](const Value& libObj, std::string_view mcName, const Value& initObj) {
                            return make<C>(libObj, mcName, 1, false, false, initObj);
                        })
                        .method("gotoPlayLabel", &C::gotoPlayLabel, {{}, {}, false})
                        .field("xian", &C::xian);

}  // namespace

void BossZhiZhu::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                           bool isInSkeleton, const Value& initObj) {
    RMBasicPerson::construct(libObj, mcName, scale, delayInit, isInSkeleton, initObj);
}

Value BossZhiZhu::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    const Value record = RMBasicPerson::gotoPlayLabel(label, isPlayToEnd, reverse);
    // The thread follows only a label that was let through.
    const bool isAccepted = record.isPresent() || getCurrLabel() == label;
    if (!isAccepted || isDispose()) return record;
    if (label == kDescentLabel) {
        spinThread();
    } else if (xian && xian->parent().get() == this) {
        letGoOfThread();
    }
    return record;
}

void BossZhiZhu::spinThread() {
    const auto scene = ZWorld::instance;
    if (!scene) return;
    // Negative heights are above the floor. With a content height of 600 and a body of 150 the
    // boss starts at -750, even if its clip has no area for the thread.
    setJumpY(-(scene->contentHeight() + height()));
    const Value area = getCurrAreaById(Value(kThreadArea));
    if (!area.isRecord()) return;
    if (!xian || xian->parent().get() != this) {
        const auto line = make<Quad>(kThreadWidth, kThreadLength, 0xFFFFFF);
        // The pivot is at the lower end, so the thread reaches upwards from the area's point.
        line->setPivot(1, kThreadLength);
        line->setAlpha(kThreadAlpha);
        line->setBlendMode(BlendMode::ADD);
        xian = line;
    }
    // The thread is a child and takes on the boss's scale: 600 at a scale of 1.5 needs a height of
    // 400. A scale of zero would divide by zero.
    if (scaleY() != 0) xian->setHeight(scene->contentHeight() / scaleY());
    xian->setPosition(area["x"].numberOr(0), area["y"].numberOr(0));
    addChild(xian);
}

// The thread stays where it hangs on the screen and fades.
void BossZhiZhu::letGoOfThread() {
    const auto layer = parent();
    if (!layer) return;
    // In the layer the boss's own matrix no longer applies, so it is worked into the thread's:
    // first the thread's place in the boss, then the boss's in the layer.
    xian->setTransformationMatrix(xian->transformationMatrix().then(transformationMatrix()));
    layer->addChild(xian);
    Tween::cancel(xiant);
    xiant = Tween::to(xian, kFadeSeconds, {{"alpha", 0}},
                      {.transition = "easeOut", .onComplete = bind(&C::threadFaded)});
}

void BossZhiZhu::threadFaded() {
    xiant = nullptr;
    if (!xian) return;
    xian->removeFromParent(true);
    xian = nullptr;
}

void BossZhiZhu::dispose() {
    if (isDispose()) return;
    // The tween goes first, so that it does not call back into a disposed boss. A fading thread
    // hangs in the layer, not on the boss, and has to be removed here.
    Tween::cancel(xiant);
    if (xian) xian->removeFromParent(true);
    xian = nullptr;
    RMBasicPerson::dispose();
}

}  // namespace quorin
