/*
 * Keeps a number of small random clips playing inside one sprite. `start` stores the record and
 * queues its library; when the load ends, `loadRet` adds the clips, and each clip that completes
 * is disposed and replaced by one new pick. Disposal breaks this chain, because `addParticle` then
 * makes nothing.
 */
#include "movie/particle/ZParticleClip.h"

#include "movie/clip/ZClip.h"
#include "movie/particle/ZParticle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ZParticleClip, Sprite>("movie.ZParticleClip")
                        .constructor<>()
                        .property("isDispose", &ZParticleClip::isDispose)
                        .method("start", &ZParticleClip::start);

}  // namespace

void ZParticleClip::construct() {
    setTouchable(false);
    Util::addTurnStageDispose(this);
}

void ZParticleClip::dispose() {
    Util::removeTurnStageDispose(this);
    bond_.release();
    removeFromParent();
    Sprite::dispose();
}

void ZParticleClip::start(const Value& obj, const Ref<ZClip>& zm) {
    // A call without a record is dropped before anything changes, so a running effect keeps the
    // record it has.
    if (isDisposed() || !obj.isRecord() || bond_.isUnchanged(zm)) return;

    bond_.setHost(zm);
    obj_ = obj;
    if (obj["fld"]) bond_.bind(bind(&ZParticleClip::labelHandle));

    libName_ = obj["libName"].textOr(ZParticle::kDefaultLib);
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(libName_, "effect");
    // A function of its own, so that each of two starts within one load is answered.
    assets->loadQueue([self = Ref(this)](double progress) { self->loadRet(progress); });
}

void ZParticleClip::loadRet(double progress) {
    // Progress below 1 is passed over, so the clips wait for the end of the load.
    if (progress != 1) return;

    for (int left = obj_["num"].toInt(); left > 0; --left) addParticle();
}

void ZParticleClip::addParticle() {
    // The load callback holds a reference to this object, so it can still arrive here after
    // disposal.
    if (isDisposed()) return;

    const auto pick = [record = obj_.as<Record>()](Key minKey, Key maxKey) {
        return RandomRange(*record, minKey, maxKey).pick();
    };
    const auto clip = make<ZClip>(libName_, Util::getRandomObj(obj_["mcArr"]).str());
    clip->play();
    clip->setRotation(pick("rminadd", "rmaxadd") * Util::ONER);
    clip->setScaleX(pick("minsx", "maxsx"));
    clip->setScaleY(pick("minsy", "maxsy"));
    clip->setTimeScale(pick("mints", "maxts"));
    clip->setAlpha(pick("minal", "maxal"));
    if (obj_["randcol"]) clip->setColor(toUint(0xFFFFFF * Random::next()));
    addChild(clip);
    clip->addEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&ZParticleClip::completeHandle));
}

// One completion gives one successor, so 5 clips stay 5 until another `start` adds more.
void ZParticleClip::completeHandle(const Event& event) {
    event.target->dispose();
    addParticle();
}

void ZParticleClip::labelHandle() {
    // `start` binds this handler only when the record has `fld`.
    if (bond_.breaks()) bond_.fadeOut(this);
}

}  // namespace quorin
