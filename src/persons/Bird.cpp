#include "persons/Bird.h"

#include "game/camera/CameraLogic.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"

namespace quorin {
namespace {

using C = Bird;

const auto kClass = defineClass<C, RMBasicPerson>("com.velkor.quorin.persons.Bird")
                        .factory([](const Value& libObj, std::string_view mcName, const Value&) {
                            return make<C>(libObj, mcName);
                        })
                        .method("fightInit", &C::fightInit);

}  // namespace

void Bird::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                     bool isInSkeleton) {
    RMBasicPerson::construct(libObj, mcName, scale, delayInit, isInSkeleton);
}

// It starts just above the top of the view, on either lane, anywhere across the camera. It joins the world
// first: placing it on its lane puts it on the ground, and so the height comes after. It takes its place in
// its lane's layer at once rather than at the next depth pass, which runs on the game clock: a fighter off
// the stage is set down at its next move, and the frozen show of a level gained holds that clock.
void Bird::fightInit() {
    const auto scene = ZWorld::instance;
    if (!scene) return;
    const int line = Random::below(2) == 1 ? 1 : 2;
    isCheckWorldBorder = true;
    scene->addPerson(Ref<BasicPerson>(this), line);
    scene->flushDepth(0);
    isHoleMovie = false;
    gotoPlayLabel("飞待机");
    setJumpY(-(scene->getCameraHeight() + height()));
    if (const auto camera = scene->cl)
        setX(camera->left() + (camera->right() - camera->left()) * Random::next());
}

}  // namespace quorin
