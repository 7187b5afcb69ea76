#include "game/sound/AroundSoundPlayLogic.h"

#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/camera/CameraLogic.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/sound/AroundSoundOverlay.h"
#include "game/world/ZWorld.h"
#include "movie/sound/PlaySound.h"
#include "platform/audio/Sound.h"
#include "platform/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Preferences.h"

namespace quorin {

bool AroundSoundPlayLogic::isShowDebug = false;

namespace {

/// An actor's ear is at this share of its standing height.
constexpr double kEarHeight = 0.8;
/// What the speaker on the far side gets of a point that lies at the ear.
constexpr double kFarSideShare = 0.75;
/// The `loopIntervalTime` of an endless point that loops without a gap, and the loops that stand for "ever".
constexpr double kSeamless = -1;
constexpr int kEndlessLoops = 100'000;

const auto kClass = defineClass<AroundSoundPlayLogic>("game.AroundSoundPlayLogic")
                        .staticField("isShowDebug", &AroundSoundPlayLogic::isShowDebug);

/// 0 for a point that plays for ever.
int playsOf(const AroundSound& entry) {
    return entry.o["num"].intOr(1);
}

/// Only an explicit false, 0 or "" turns the panning off.
bool isPanned(const AroundSound& entry) {
    return entry.o["iap"] != false;
}

/// A sound in the clip's own library is preferred to an alias and to the default library.
void adoptLibraryOfClip(const AroundSound& entry) {
    const Value& library = entry.zmc->libObj();
    if (entry.o["lib"].isAbsent() && library.opt("sObj").opt(entry.o["name"].toKey())) {
        entry.o.set("lib", library["fileName"]);
    }
}

}  // namespace

AroundSoundPlayLogic::AroundSoundPlayLogic(Ref<ZWorld> zw, Ref<MutilePersonCamera> followDisplay)
    : zw_(std::move(zw)), followDisplay_(std::move(followDisplay)), list_(make<AroundSoundList>()) {}

void AroundSoundPlayLogic::dispose() {
    for (const auto& entry : list_->entries) {
        cancelRepeat(*entry);
        if (!entry->channel) continue;
        entry->channel->removeEventListener(SoundChannel::SOUND_COMPLETE,
                                            bind(&AroundSoundPlayLogic::completeHandle));
    }
    list_ = make<AroundSoundList>();
    zw_ = nullptr;
    followDisplay_ = nullptr;
    Util::disposeDisplay(std::exchange(overlay_, nullptr));
    Object::dispose();
}

void AroundSoundPlayLogic::play(const Ref<AroundSoundList>& aroundSoundV, bool isPlayModifyObject) {
    if (isDisposed() || !aroundSoundV) return;

    list_ = aroundSoundV;
    if (isShowDebug) {
        if (!overlay_) overlay_ = make<AroundSoundOverlay>();
        overlay_->beginPass();
    } else {
        Util::disposeDisplay(std::exchange(overlay_, nullptr));
    }

    const Point ear = this->ear();
    std::optional<double> ducking;
    for (const auto& entry : std::vector(list_->entries.rbegin(), list_->entries.rend())) {
        if (entry->disable || (isPlayModifyObject && !entry->isModify)) continue;

        entry->isModify = false;
        const auto loudness = visit(*entry, ear);
        if (loudness && entry->o["scaleBg"]) ducking = std::max(ducking.value_or(0), *loudness);
    }
    if (!ducking) return;

    PlaySound::setBgSoundScale(1 - *ducking);
    if (overlay_) overlay_->showDucking(zw_->floorSp->localToGlobal(ear), 1 - *ducking);
}

Ref<DisplayObject> AroundSoundPlayLogic::followed() const {
    return followDisplay_ ? followDisplay_->followDisplay : nullptr;
}

Point AroundSoundPlayLogic::ear() const {
    const auto display = followed();
    if (const auto actor = display.as<ZGameSprite>()) {
        return {actor->x(), actor->y() - actor->waitHeight() * actor->scaleY() * kEarHeight + actor->jumpY()};
    }
    if (display) return {display->x(), display->y() - std::floor(display->height() / 2)};

    const CameraLogic& camera = *zw_->cl;
    return {camera.left() + std::floor((camera.right() - camera.left()) / 2),
            camera.top() + std::floor((camera.bottom() - camera.top()) / 2)};
}

/// Gives how loud the point is, or nothing when it plays no part in this pass.
std::optional<double> AroundSoundPlayLogic::visit(AroundSound& entry, Point ear) {
    if (!isReady(entry)) return std::nullopt;

    const Levels levels = levelsOf(entry, ear);
    if (!truthy(levels.near) && !truthy(levels.far)) {
        fallSilent(entry);
        return 0;
    }
    // A point that waits between two plays is started by its timer alone.
    if (!entry.channel && !entry.timeoutID_) {
        resume(entry);
        if (!entry.channel) return std::nullopt;
    }
    return applyLevels(entry, levels);
}

/// False for an entry whose sound is not there yet, and for one that is over, which it removes.
bool AroundSoundPlayLogic::isReady(AroundSound& entry) {
    adoptLibraryOfClip(entry);
    if (!entry.zmc->stage()) {
        remove(entry);
        return false;
    }
    if (isNaN(entry.totalTime_)) {
        const auto sound = Util::getSound(entry.o["name"].str(), entry.o["lib"].maybeText());
        if (!sound) return false;
        entry.totalTime_ = sound->length();
    }
    if (entry.o["num"].isAbsent()) entry.o.set("num", 1);
    if (!hasRunOut(entry)) return true;

    remove(entry);
    return false;
}

/// Whether the plays that a silent entry had left would be over by now.
bool AroundSoundPlayLogic::hasRunOut(const AroundSound& entry) {
    if (playsOf(entry) == 0 || isNaN(entry.stopTime_)) return false;

    const double position = entry.stopPosition_ + ZSetTimeout::getNow() - entry.stopTime_;
    return std::ceil(position / entry.totalTime_) + entry.playNum_ > playsOf(entry);
}

AroundSoundPlayLogic::Levels AroundSoundPlayLogic::levelsOf(AroundSound& entry, Point ear) {
    const double volume = entry.o["volume"].numberOr(1);
    if (entry.zmc == followed()) return {volume, volume};

    const auto onFloor = [&](double x, double y) { return entry.zmc->localTo(zw_->floorSp, {x, y}); };
    const Point point = onFloor(entry.x, entry.y);
    if (!entry.radii_) {
        const auto radius = [&](Key key) {
            return std::abs(onFloor(entry.x + entry.o[key].toNumber(), 0).x - point.x);
        };
        entry.radii_ = {radius("r1"), radius("r2")};
    }

    const auto [r1, r2] = *entry.radii_;
    const double distance = point.distanceTo(ear);
    Levels levels{.isOnRight = ear.x <= point.x};
    if (distance < r1) {
        levels.near = volume;
    } else if (distance < r2) {
        levels.near = (1 - (distance - r1) / (r2 - r1)) * volume;
    }
    if (isPanned(entry) && distance < r2) levels.far = (1 - distance / r2) * volume * kFarSideShare;

    if (overlay_) {
        const Sprite& floor = *zw_->floorSp;
        overlay_->showPoint(floor.localToGlobal(point), floor.localToGlobal(ear), levels.near, levels.far);
    }
    return levels;
}

/// Gives the level of the louder speaker.
double AroundSoundPlayLogic::applyLevels(AroundSound& entry, Levels levels) {
    const double gain = Util::isPlaySound() ? PlaySound::aliasVolume(entry.o["name"].toKey()) : 0;
    const double near = levels.near * gain;
    const double far = levels.far * gain;

    if (isPanned(entry)) {
        const double left = levels.isOnRight ? far : near;
        const double right = levels.isOnRight ? near : far;
        entry.transform_ = {
            .leftToLeft = left, .leftToRight = right, .rightToLeft = left, .rightToRight = right};
    } else {
        entry.transform_ = {near, near, near, near, near};
    }
    if (entry.channel) entry.channel->setSoundTransform(entry.transform_);
    return std::max(near, far);
}

void AroundSoundPlayLogic::fallSilent(AroundSound& entry) {
    cancelRepeat(entry);
    if (!entry.channel && !isNaN(entry.stopTime_)) return;

    // One that was not playing counts as having started just now, unheard.
    entry.stopPosition_ = entry.channel ? entry.channel->position() : 0;
    entry.stopTime_ = ZSetTimeout::getNow();
    stopChannel(entry);
}

void AroundSoundPlayLogic::resume(AroundSound& entry) {
    double position = entry.stopPosition_;
    if (!isNaN(entry.stopTime_)) {
        position += ZSetTimeout::getNow() - std::exchange(entry.stopTime_, kNaN);
        const double playsBegun = std::max(std::ceil(position / entry.totalTime_), 1.0);
        position -= (playsBegun - 1) * entry.totalTime_;
    }

    if (playsOf(entry) == 0 && entry.o["loopIntervalTime"] == kSeamless) {
        start(entry, 0, kEndlessLoops);
    } else {
        start(entry, position, 0);
    }
}

void AroundSoundPlayLogic::start(AroundSound& entry, double position, int loops) {
    const auto channel = Util::playSound(
        entry.o["name"].str(), entry.o["lib"].maybeText(),
        {.position = position, .volume = 0, .group = std::string(Util::kAroundSoundGroup), .loopNum = loops});
    // The mixer answers with another point's channel when that has just started the same sound. Sharing it
    // would let either point silence the other, so this one waits for a later pass.
    if (!channel || holderOf(channel)) return;

    entry.channel = channel;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, bind(&AroundSoundPlayLogic::completeHandle));
}

void AroundSoundPlayLogic::completeHandle(const Event& event) {
    const auto entry = holderOf(event.currentTarget.as<SoundChannel>());
    if (!entry) return;

    stopChannel(*entry);
    if (playsOf(*entry) != 0 && ++entry->playNum_ >= playsOf(*entry)) return remove(*entry);

    cancelRepeat(*entry);
    if (const double pause = entry->o["loopIntervalTime"].toNumber(); pause > 0) {
        entry->timeoutID_ = ZSetTimeout::setTimeout(bind(&AroundSoundPlayLogic::repeat), pause, entry);
    } else {
        repeat(*entry);
    }
}

void AroundSoundPlayLogic::repeat(AroundSound& entry) {
    entry.timeoutID_ = 0;
    if (!isListed(entry)) return;

    start(entry, 0, 0);
    if (entry.channel) entry.channel->setSoundTransform(entry.transform_);
}

void AroundSoundPlayLogic::cancelRepeat(AroundSound& entry) {
    if (entry.timeoutID_) ZSetTimeout::clearTimeout(std::exchange(entry.timeoutID_, 0));
}

void AroundSoundPlayLogic::stopChannel(AroundSound& entry) {
    PlaySound::stopSoundChannel(std::exchange(entry.channel, nullptr));
}

void AroundSoundPlayLogic::remove(AroundSound& entry) {
    cancelRepeat(entry);
    stopChannel(entry);
    std::erase(list_->entries, Ref(&entry));
}

bool AroundSoundPlayLogic::isListed(const AroundSound& entry) const {
    return std::find(list_->entries.begin(), list_->entries.end(), &entry) != list_->entries.end();
}

Ref<AroundSound> AroundSoundPlayLogic::holderOf(const Ref<SoundChannel>& channel) const {
    for (const auto& entry : list_->entries) {
        if (entry->channel == channel) return entry;
    }
    return nullptr;
}

}  // namespace quorin
