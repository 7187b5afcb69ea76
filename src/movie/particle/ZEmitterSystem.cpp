#include "movie/particle/ZEmitterSystem.h"

#include "platform/display/Stage.h"
#include "platform/emitter/Emitter.h"
#include "platform/gpu/Texture.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "runtime/codec/Xml.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

/// "Particle", in an instance name.
constexpr std::string_view kNameMark = "粒子_";
constexpr double kGlideSeconds = 0.1;
constexpr double kLingerMs = 3000;
/// Long enough for all changes of one frame to travel together.
constexpr double kFlushDelayMs = 1;

const auto kClass = withDisplayLink(defineClass<ZEmitterSystem, Sprite>("movie.ZEmitterSystem"))
                        .constructor<Value, std::string>()
                        .field("op", &ZEmitterSystem::op)
                        .property("libObj", &ZEmitterSystem::libObj)
                        .method("start", &ZEmitterSystem::start)
                        .method("stop", &ZEmitterSystem::stop);

void cancelTimer(int& timer) {
    if (timer) ZSetTimeout::clearTimeout(std::exchange(timer, 0));
}

/// Not given while the holder is flattened to nothing.
double unscaled(double length, double scale) {
    return scale == 0 ? kNaN : length / scale;
}

}  // namespace

void ZEmitterSystem::construct(const Value& libObj, std::string_view particleName) {
    const auto assets = ZAssetManager::getInstance();
    const auto words = text::split(text::after(particleName, kNameMark), "_");
    const bool namesLibrary = words.size() > 1;
    Value lib = namesLibrary ? Value(words[0]) : libObj;
    if (lib.isText()) lib = assets->getLibObj(lib.view());

    config_ = lib.opt("pObj").opt(words[namesLibrary ? 1 : 0]);
    if (config_.isAbsent()) return;

    libObj_ = lib;
    if (config_["t"].isAbsent()) config_.set("t", assets->getLibTexture(lib, config_["imgName"].str()));
    Util::addTurnStageDispose(this);
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&ZEmitterSystem::makeEmitter));
    addEventListener(EVENT_REMOVED_FROM_STAGE, bind(&ZEmitterSystem::releaseEmitter));
}

void ZEmitterSystem::dispose() {
    Util::removeTurnStageDispose(this);
    cancelTimer(flushTimer_);
    releaseEmitter();
    config_ = nullptr;
    removeFromParent();
    Sprite::dispose();
}

void ZEmitterSystem::makeEmitter() {
    // A library that has been freed takes its configurations with it.
    const auto xml = config_.opt("xml").as<Xml>();
    if (emitter_ || !xml) return;

    emitter_ = addNew<Emitter>(xml, config_["t"].as<Texture>());
    const Point source = localSource();
    emitter_->emitterX = givenOr(source.x, 0);
    emitter_->emitterY = givenOr(source.y, 0);
    emitter_->emitAngle = angle_;
    if (!isStop_) emitter_->start();
    AnimationClock::add(emitter_);
}

void ZEmitterSystem::releaseEmitter() {
    cancelTimer(releaseTimer_);
    if (!emitter_) return;

    emitter_->stop(true);
    std::exchange(emitter_, nullptr)->removeFromParent(true);
}

void ZEmitterSystem::start() {
    if (!std::exchange(isStop_, false)) return;

    cancelTimer(releaseTimer_);
    if (emitter_) {
        emitter_->start();
    } else if (stage()) {
        makeEmitter();
    }
}

void ZEmitterSystem::stop() {
    if (std::exchange(isStop_, true) || !emitter_) return;

    emitter_->stop();
    cancelTimer(releaseTimer_);
    releaseTimer_ = ZSetTimeout::setTimeout(bind(&ZEmitterSystem::releaseEmitter), kLingerMs);
}

// Placement.

Point ZEmitterSystem::localSource() const {
    return {unscaled(source_.x, scaleX()), unscaled(source_.y, scaleY())};
}

void ZEmitterSystem::change(double& stored, double value) {
    if (std::exchange(stored, value) != value) scheduleFlush();
}

void ZEmitterSystem::scheduleFlush() {
    if (!flushTimer_ && !isDisposed())
        flushTimer_ = ZSetTimeout::setTimeout(bind(&ZEmitterSystem::flush), kFlushDelayMs);
}

// An earlier glide runs on, and the later one overrules it. If it were cancelled, an emitter that is moved in
// every frame would never get under way.
void ZEmitterSystem::flush() {
    flushTimer_ = 0;
    if (!emitter_) return;

    const Point source = localSource();
    Tween::to(emitter_, kGlideSeconds,
              {{"emitterX", source.x}, {"emitterY", source.y}, {"emitAngle", angle_}});
}

// After a change of scale a glide that is under way heads for the wrong point, so another must follow it.

void ZEmitterSystem::setScaleX(double scale) {
    if (emitter_ && scale != scaleX()) scheduleFlush();
    Sprite::setScaleX(scale);
    if (emitter_) emitter_->emitterX = givenOr(localSource().x, emitter_->emitterX);
}

void ZEmitterSystem::setScaleY(double scale) {
    if (emitter_ && scale != scaleY()) scheduleFlush();
    Sprite::setScaleY(scale);
    if (emitter_) emitter_->emitterY = givenOr(localSource().y, emitter_->emitterY);
}

}  // namespace quorin
