/*
 * Fills an area with moving clips and keeps them going round. construct reads the area record,
 * resolves the ranges of speed and scale, makes the particles and only then joins the animation
 * clock. On each tick advanceTime moves the clips. One that has passed its exit side is placed
 * anew with a fresh speed and scale, or disposed of when there are more than pnum_. currpnum_ has
 * to stay in step with the length of catchV_.
 */
#include "game/world/AnimationParticleLogic.h"

#include <cmath>

#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"

namespace quorin {
namespace {

using C = AnimationParticleLogic;

constexpr int kDefaultCount = 100;
constexpr double kLeastScale = 0.3;
constexpr double kMostScale = 1;

// The names double as keys of the area record, through which construct finds the setters. Reading
// mins gives the resolved lower scale, not the number that was set.
const auto kMembers = defineClass<C, Sprite>("game.AnimationParticleLogic")
                          .property("pnum", &C::pnum, &C::setPnum)
                          .property(
                              "mins", [](C& self) { return self.lowestScale(); }, &C::setMins)
                          .property(
                              "maxs", [](C&) { return Value(); }, &C::setMaxs)
                          .property(
                              "xminp", [](C&) { return Value(); }, &C::setXminp)
                          .property(
                              "xmaxp", [](C&) { return Value(); }, &C::setXmaxp)
                          .property(
                              "yminp", [](C&) { return Value(); }, &C::setYminp)
                          .property(
                              "ymaxp", [](C&) { return Value(); }, &C::setYmaxp)
                          .method("dispose", &C::dispose);

/// A range with its bounds maybe missing: the missing one takes the other's value.
void resolveRange(double low, double high, double& min, double& span) {
    // A low of 5 and a high of 2 give min 5 and span -3, so draws still fall between the two. With
    // a single bound the span is 0 and the speed constant.
    if (isNaN(low) && isNaN(high)) {
        min = 0;
        span = 0;
        return;
    }
    if (isNaN(low)) low = high;
    if (isNaN(high)) high = low;
    min = low;
    span = high - low;
}

std::string sideOf(const Value& value, std::string_view fallback) {
    return value.isAbsent() ? std::string(fallback) : value.toText();
}

}  // namespace

void AnimationParticleLogic::construct(const Value& o, const Value& libObj) {
    o_ = o;
    setPosition(o.opt("x").numberOr(0), o.opt("y").numberOr(0));
    name = o.opt("id").str();
    w_ = o.opt("w").numberOr(0);
    h_ = o.opt("h").numberOr(0);
    parseClips(o.opt("oi"), libObj);

    // The area's other keys set whatever the layer has of that name.
    if (o.isRecord()) {
        for (const auto& [key, value] : o.entries()) {
            // setPnum would make particles at once, before the remaining keys have set their
            // ranges.
            if (key.view() == "pnum") continue;
            const Member* member = findMember(Key(key.view()));
            if (!member || !member->set) continue;
            guardQuietly([&] { member->write(*this, value); });
        }
    }
    resolveX();
    resolveY();
    resolveScale();
    // A missing, zero or negative count becomes kDefaultCount.
    const double count = o.opt("pnum").numberOr(0);
    pnum_ = isNaN(count) || toInt(count) <= 0 ? kDefaultCount : toInt(count);
    // An entry without a clip makes nothing but still counts as a try, so fewer particles result.
    for (int tries = pnum_ - currpnum_; tries > 0; --tries) makeParticle();
    AnimationClock::add(this);
}

void AnimationParticleLogic::parseClips(const Value& list, const Value& libObj) {
    std::string text = list.str();
    text = text::replaceAll(text, "；", ";");
    for (const auto& item : text::split(text, ";")) {
        // The text a:one;b gives clip a from the library one, and clip b from libObj. A library
        // that cannot be looked up is kept as its bare name.
        const auto colon = item.find(':');
        Entry entry;
        if (colon == std::string::npos) {
            entry.mcName = std::string(item);
            entry.lib = libObj;
        } else {
            entry.mcName = std::string(item.substr(0, colon));
            const std::string lib(item.substr(colon + 1));
            entry.lib = ZAssetManager::instance ? ZAssetManager::instance->getLibObj(lib) : Value(lib);
            if (entry.lib.isAbsent()) entry.lib = Value(lib);
        }
        imgLibV_.push_back(entry);
    }
}

void AnimationParticleLogic::resolveX() {
    resolveRange(xmin_, xmax_, xminp_, xrandp_);
}

void AnimationParticleLogic::resolveY() {
    resolveRange(ymin_, ymax_, yminp_, yrandp_);
}

void AnimationParticleLogic::resolveScale() {
    double low = minsGiven_;
    double high = maxsGiven_;
    // Unlike a speed, a scale without bounds runs from 0.3 to 1, and swapped bounds are put in
    // order: 0.8 and 0.5 give mins_ 0.5 and rands_ 0.3.
    if (isNaN(low) && isNaN(high)) {
        low = kLeastScale;
        high = kMostScale;
    }
    if (isNaN(low)) low = high;
    if (isNaN(high)) high = low;
    mins_ = std::min(low, high);
    rands_ = std::abs(high - low);
}

void AnimationParticleLogic::makeParticle() {
    if (imgLibV_.empty()) return;
    // The cap keeps the index in range even for a draw of exactly 1.
    const auto index =
        std::min<size_t>(imgLibV_.size() - 1, static_cast<size_t>(Util::getRandom() * imgLibV_.size()));
    const Entry& entry = imgLibV_[index];
    if (entry.mcName.empty()) return;
    const auto clip = make<ZClip>(entry.lib, entry.mcName);
    addChild(clip);
    clip->play();
    catchV_.push_back({clip});
    place(catchV_.back(), true);
    ++currpnum_;
}

void AnimationParticleLogic::place(Particle& particle, bool isBuilding) {
    ZClip& clip = *particle.zm;
    // Scaled first, since the sides below read the clip's width and height.
    clip.setScale(mins_ + rands_ * Util::getRandom());
    // With ia the clips are first scattered over the whole area, and take the side in initP only
    // on later rounds.
    if (isBuilding && o_.opt("ia").truthy()) {
        clip.setPosition(Util::getRandom() * w_, Util::getRandom() * h_);
    } else {
        const std::string side = sideOf(o_.opt("initP"), "d");
        if (side == "d") {
            clip.setPosition(Util::getRandom() * w_, h_ - clip.height());
        } else if (side == "u") {
            clip.setPosition(Util::getRandom() * w_, 0);
        } else if (side == "l") {
            clip.setPosition(0, Util::getRandom() * h_);
        } else if (side == "r") {
            clip.setPosition(w_ - clip.width(), Util::getRandom() * h_);
        }
    }
    particle.speedx = xminp_ + xrandp_ * Util::getRandom();
    particle.speedy = yminp_ + yrandp_ * Util::getRandom();
}

bool AnimationParticleLogic::hasLeft(const ZClip& clip) const {
    const std::string side = sideOf(o_.opt("dp"), "u");
    // The whole clip must be outside: one 20 high has left by the top at y -21, but not yet at
    // -20. Only the side in dp counts, whichever way the clip moves.
    if (side == "u") return clip.y() + clip.height() < 0;
    if (side == "d") return clip.y() > h_;
    if (side == "l") return clip.x() + clip.width() < 0;
    if (side == "r") return clip.x() > w_;
    return false;
}

void AnimationParticleLogic::advanceTime(double) {
    // Runs backwards, so that erasing a clip does not shift those still to come.
    for (int i = static_cast<int>(catchV_.size()) - 1; i >= 0; --i) {
        // The list may have become shorter if disposing of a clip led to changes in it.
        if (i >= static_cast<int>(catchV_.size())) continue;
        Particle& particle = catchV_[i];
        ZClip& clip = *particle.zm;
        // Speeds are per tick, whatever time has passed.
        clip.setPosition(clip.x() + particle.speedx, clip.y() + particle.speedy);
        if (!hasLeft(clip)) continue;
        // A lowered pnum_ takes effect here, clip by clip as they leave. gone keeps the clip alive
        // past its removal from the list, until it is disposed of.
        if (currpnum_ > pnum_) {
            const auto gone = particle.zm;
            catchV_.erase(catchV_.begin() + i);
            --currpnum_;
            gone->dispose();
            continue;
        }
        place(particle, false);
    }
}

void AnimationParticleLogic::setPnum(double pnum) {
    pnum_ = isNaN(pnum) || toInt(pnum) <= 0 ? kDefaultCount : toInt(pnum);
    // Until construct has set o_, the number is only stored.
    if (!o_.isPresent()) return;
    // The tries are limited because an entry without a clip name adds nothing, and the loop might
    // not end.
    int tries = pnum_ - currpnum_;
    while (currpnum_ < pnum_ && tries-- > 0) makeParticle();
}

void AnimationParticleLogic::setMins(double mins) {
    // Clips on show keep their scale until they are placed again.
    minsGiven_ = mins;
    resolveScale();
}

void AnimationParticleLogic::setMaxs(double maxs) {
    maxsGiven_ = maxs;
    resolveScale();
}

void AnimationParticleLogic::setXminp(double speed) {
    xmin_ = speed;
    resolveX();
    // Unlike a new scale, a new speed reaches the clips on show at once, each with its own draw.
    for (auto& particle : catchV_) particle.speedx = xminp_ + xrandp_ * Util::getRandom();
}

void AnimationParticleLogic::setXmaxp(double speed) {
    xmax_ = speed;
    resolveX();
    for (auto& particle : catchV_) particle.speedx = xminp_ + xrandp_ * Util::getRandom();
}

void AnimationParticleLogic::setYminp(double speed) {
    ymin_ = speed;
    resolveY();
    for (auto& particle : catchV_) particle.speedy = yminp_ + yrandp_ * Util::getRandom();
}

void AnimationParticleLogic::setYmaxp(double speed) {
    ymax_ = speed;
    resolveY();
    for (auto& particle : catchV_) particle.speedy = yminp_ + yrandp_ * Util::getRandom();
}

void AnimationParticleLogic::dispose() {
    AnimationClock::remove(this);
    // The list is emptied before the clips are disposed of, so code that runs meanwhile does not
    // find half of them gone.
    const std::vector<Particle> particles = std::exchange(catchV_, {});
    for (const auto& particle : particles) particle.zm->dispose();
    currpnum_ = 0;
    Sprite::dispose();
}

}  // namespace quorin
