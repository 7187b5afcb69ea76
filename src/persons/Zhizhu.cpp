/*
 * Brings a spider into the fight from above. `fightInit` adds it to the world on a random lane,
 * places it within the camera and plays the hanging label; `hang` then lifts it above the scene,
 * at once or when its frames are ready, and makes the `DownLogic` that lowers it after a random
 * wait. A hit during the wait clears the timer, so the descent does not start.
 */
#include "persons/Zhizhu.h"

#include "game/camera/CameraLogic.h"
#include "game/world/ZWorld.h"
#include "persons/DownLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

using C = Zhizhu;

constexpr std::string_view kHangLabel = "拉丝下落";
/// The descent starts within this time of the entry.
constexpr double kMostWaitMs = 1000;

const auto kClass = defineClass<C, RMBasicPerson>("com.velkor.quorin.persons.Zhizhu")
                        .factory([](const Value& libObj, std::string_view mcName, const Value&) {
                            return make<C>(libObj, mcName);
                        })
                        .method("fightInit", &C::fightInit)
                        .field("dl", &C::dl);

}  // namespace

void Zhizhu::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                       bool isInSkeleton) {
    RMBasicPerson::construct(libObj, mcName, scale, delayInit, isInSkeleton);
}

void Zhizhu::fightInit() {
    const auto scene = ZWorld::instance;
    if (!scene) return;
    const int line = Random::below(2) == 1 ? 1 : 2;
    isCheckWorldBorder = true;
    scene->addPerson(Ref<BasicPerson>(this), line);
    if (const auto camera = scene->cl) {
        // A body's width inside the camera's edges.
        const double left = camera->left() + width();
        // With the camera from 0 to 1000 and a body 80 wide, it lands between 80 and 920.
        const double right = camera->right() - width();
        setX(left + (right - left) * Random::next());
    }
    if (getCurrLabel() != kHangLabel) gotoPlayLabel(std::string(kHangLabel));
    // `hang` measures the body and has `DownLogic` look for the thread on it, so while
    // `isGetWorkering` is set it is put off until the event.
    if (isGetWorkering) {
        addEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&C::hang));
    } else {
        hang();
    }
}

void Zhizhu::setWorld(const Ref<ZWorld>& world) {
    RMBasicPerson::setWorld(world);
    // A null world means there is no scene to hang above.
    if (!world) return;
    guard("蜘蛛Err:", [&] {
        if (getCurrLabel() != kHangLabel) gotoPlayLabel(std::string(kHangLabel));
        setJumpY(-(world->contentHeight() + height()));
    });
}

void Zhizhu::hang() {
    // `hang` serves as the event's listener too. Taking it off first keeps a later event from
    // lifting the spider again.
    removeEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&C::hang));
    const auto scene = ZWorld::instance;
    if (!scene || isDispose()) return;
    setJumpY(-(scene->contentHeight() + height()));
    // The descent and its timer are made once. A further call just sets the height again and may
    // turn the spider round.
    if (!dl) {
        dl = make<DownLogic>(Ref<RMBasicPerson>(this));
        // The wait differs from spider to spider: a random 0.25 gives 250 ms.
        startTimer_ = ZSetTimeout::setTimeout(Function(dl, &DownLogic::start), Random::next() * kMostWaitMs);
        // A spider hit before it starts down stays down.
        addEventListener(EVENT_UNDER_ATTACK, bind(&C::cancelDescent));
    }
    if (Random::below(2) == 1) turnDirection();
}

// Also called by `dispose`, with or without a timer: 0 means that there is none to clear.
void Zhizhu::cancelDescent() {
    removeEventListener(EVENT_UNDER_ATTACK, bind(&C::cancelDescent));
    if (startTimer_ != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(startTimer_);
    startTimer_ = 0;
}

void Zhizhu::dispose() {
    if (isDispose()) return;
    // The timer goes before the object that it would start, and `dl` before the base class, since
    // it still has to take its listener off this fighter.
    cancelDescent();
    if (dl) dl->dispose();
    dl = nullptr;
    RMBasicPerson::dispose();
}

}  // namespace quorin
