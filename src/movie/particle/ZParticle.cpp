/*
 * Runs a batch of particles from a designer's record, tied to a host clip and moved among the
 * world's lights if the record asks for it. `start` and `restart` go through `startRecord`, which
 * replaces the particles, while `addStart` adds to them; both paths lead to `emit`, which fills
 * `particles_` and puts the batch on the animation clock. The motion and fade stored for the
 * system apply to particles added later too. A change of the host's label arrives in `labelHandle`
 * and ends the effect by a fall or a fade, and `bomb` turns the particles present into a burst.
 */
#include "movie/particle/ZParticle.h"

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Sounds.h"

namespace quorin {
namespace {

/// "Point of light".
constexpr std::string_view kDefaultTexture = "光点";
/// "Enemy's blood": in place of a tint.
constexpr std::string_view kEnemyBlood = "敌人血";
constexpr int kEndTypeSeeksTarget = 1;

const auto kClass = defineClass<ZParticle, ZQuadBatch>("movie.ZParticle")
                        .constructor<>()
                        .constant("EVENT_PLAY_FIN", ZParticle::EVENT_PLAY_FIN)
                        .field("floorY", &ZParticle::floorY)
                        .field("completeDispose", &ZParticle::completeDispose)
                        .field("disposeTo", &ZParticle::disposeTo)
                        .field("isNoLoop", &ZParticle::isNoLoop)
                        .property("isDispose", &ZParticle::isDispose)
                        .property("isStop", &ZParticle::isStop)
                        .property("isPlayFin", &ZParticle::isPlayFin)
                        .property("isBomb", &ZParticle::isBomb)
                        .property("isLabelModifyDispose", &ZParticle::isLabelModifyDispose)
                        .property("pobj", &ZParticle::pobj)
                        .method("start", &ZParticle::start)
                        .method("restart", &ZParticle::restart)
                        .method("addStart", &ZParticle::addStart)
                        .method("startPlay", &ZParticle::startPlay)
                        .method("bomb", &ZParticle::bomb)
                        .method("stop", &ZParticle::stop)
                        .method("play", &ZParticle::play);

ParticleMotion motionNamed(std::string_view moveType) {
    if (moveType == "旋转浮动") return ParticleMotion::Floating;
    if (moveType == "收缩") return ParticleMotion::Shrinking;
    if (moveType == "弹性收缩") return ParticleMotion::Elastic;
    // An unknown or empty name gives the thrown motion.
    return ParticleMotion::Ballistic;
}

/// Its lengths are not scaled to the screen.
Ref<Record> makeBurstRecord() {
    // `yrand` is left out, so vertical speeds stay between -10 and -300 and point upward, while
    // `xrand` sends the particles to both sides.
    return Value::record({{"xmin", 10},
                          {"xmax", 300},
                          {"xrand", true},
                          {"ymin", -10},
                          {"ymax", -300},
                          {"fmin", 0.8},
                          {"fmax", 0.8},
                          {"gmin", 8},
                          {"gmax", 15},
                          {"lmin", 1000},
                          {"lmax", 2000},
                          {"rminadd", 0},
                          {"rmaxadd", toRadians(10)}})
        .as<Record>();
}

/// The textures that the record names, with null for each that is not loaded.
std::vector<Ref<Texture>> texturesOf(const Value& obj) {
    // The split names are stored in the record, so a later change of `textures` has no effect
    // while `tarr` is there.
    if (obj["tarr"].isAbsent()) obj.set("tarr", text::split(obj["textures"].textOr(kDefaultTexture), ";"));

    const auto assets = ZAssetManager::getInstance();
    std::vector<Ref<Texture>> textures;
    for (const Value& item : obj["tarr"].items()) {
        const Text name = item.toKey();
        // The record's own library goes first, and the default one fills in for a name it lacks.
        const auto own = obj["libObj"].isPresent() ? assets->getLibTexture(obj["libObj"], name) : nullptr;
        textures.push_back(own ? own : assets->getLibTexture(ZParticle::kDefaultLib, name));
    }
    return textures;
}

uint32_t enemyBlood(const Ref<ZClip>& host) {
    const auto actor = host.as<ZGameSprite>();
    return actor ? Util::getBloodColor(actor->currHited()) : ZClip::kNoTint;
}

/// Reads `color` into the list `colArr`: once, unless it depends on nothing but who is being hit.
void readTints(const Value& obj, const Ref<ZClip>& host) {
    const Value color = obj["color"];
    if (color.isAbsent() || (obj["colArr"].isPresent() && color.view() != kEnemyBlood)) return;

    const Value tints = Value::list();
    for (const std::string& piece : text::split(color.str(), ";")) {
        const double tint =
            text::trimmedView(piece) == kEnemyBlood ? enemyBlood(host) : Util::formatColor(piece);
        // A piece without a valid colour is dropped. If none remains, the list is empty and `init`
        // leaves the particle's colour as it is.
        if (!isNaN(tint)) tints.push(tint);
    }
    obj.set("colArr", tints);
}

void playSoundOf(const Value& obj) {
    if (!obj["sound"]) return;

    if (obj["soundv"].isAbsent()) obj.set("soundv", 1);
    // One of the names between bars is drawn at each call. "lib:hit" plays "hit" from "lib"; a
    // colon in first place does not name a library.
    const std::string sound = Util::getRandomObj(text::split(obj["sound"].str(), "|")).str();
    const bool namesLibrary = text::indexOf(sound, ":") > 0;
    Util::playSound(namesLibrary ? text::after(sound, ":") : sound,
                    namesLibrary ? MaybeText(text::before(sound, ":")) : std::nullopt,
                    {.volume = obj["soundv"].toNumber()});
}

Point pointOf(const Value& record) {
    return {record["x"].numberOr(0), record["y"].numberOr(0)};
}

}  // namespace

void ZParticle::construct() {
    stamp_ = make<Quad>(0, 0);
    Util::addTurnStageDispose(this);
}

void ZParticle::dispose() {
    if (isDisposed()) return;

    // Marked first, so that listeners find it disposed.
    Object::dispose();
    Util::removeTurnStageDispose(this);
    AnimationClock::remove(this);
    particles_.clear();
    bond_.release();
    disposeTo = nullptr;
    removeFromParent();
    // Sent after the particles, the bond and the parent are let go, so listeners meet the final
    // state, but before the base class is disposed.
    guardQuietly([&] { dispatchEventWith(ZClip::EVENT_MC_DISPOSE); });
    ZQuadBatch::dispose();
}

bool ZParticle::start(const Value& obj, const Ref<ZClip>& zm) {
    // While the host stays on its recorded label a repeated call is refused, so a clip may call
    // this again and again without starting the effect over.
    return !bond_.isUnchanged(zm) && startRecord(obj, zm, false);
}

bool ZParticle::restart() {
    return startRecord(pobj_, bond_.host(), true);
}

bool ZParticle::startRecord(const Value& obj, const Ref<ZClip>& zm, bool isRestart) {
    // A value that is no record is turned away before anything changes, so a running effect goes
    // on.
    if (isDisposed() || !obj.isRecord()) return false;

    bond_.setHost(zm);
    pobj_ = obj;
    motion_ = motionNamed(obj["moveType"].view());
    isNoLoop = false;
    takePace(obj);
    // `start` only prepares a `dns` record: host, record and pace are stored, and `restart` is
    // what emits it.
    if (obj["dns"] && !isRestart) return false;

    // This must follow `setHost`, which forgets the label and drops the old listener.
    if (obj["fld"]) bond_.bind(bind(&ZParticle::labelHandle));
    particles_.clear();
    isFalling_ = false;
    if (obj["finDispose"]) completeDispose = true;
    placeAtSource();
    if (const Value blend = obj["blend"]) setBlendMode(Util::getBlendMode(blend.str()));

    emit(obj, zm, {}, obj["endType"] == kEndTypeSeeksTarget);
    if (obj["isLight"]) joinLights();
    return true;
}

void ZParticle::addStart(const Value& obj, const Ref<ZClip>& zm) {
    if (isDisposed()) return;

    // NaN means that no record has set a pace yet. Otherwise the pace and fade of the running
    // effect hold for the new particles.
    if (isNaN(interval_)) takePace(obj);
    completeDispose = true;
    if (obj["isLight"]) extraDraws_ = obj["lightScale"].toInt();
    // The record's point is converted from the host's space to this one's, so `zm` must not be
    // null here, unlike in `start`.
    emit(obj, zm, zm->localTo(this, pointOf(obj)), false);
}

void ZParticle::takePace(const Value& obj) {
    fade_ = {obj["initAl"].numberOr(1), obj["endAl"].numberOr(0)};
    const double fps = obj["fps"].toNumber();
    // 20 frames a second give 0.05; a missing or zero `fps` gives 0 instead of a division by zero.
    interval_ = truthy(fps) ? 1 / fps : 0;
    waited_ = 0;
}

void ZParticle::placeAtSource() {
    const Value bindName = pobj_["bind"];
    const Value point = bindName && bond_.host() ? bond_.host()->getBindData(bindName.toKey()) : Value();
    // A point bound in the host wins over the record's own `x` and `y`, which serve when there is
    // no host or it lacks that point.
    if (point.isPresent()) {
        setPosition(pointOf(point));
    } else if (!isLight_) {
        // The world places its lights itself.
        setPosition(pointOf(pobj_));
    }
}

void ZParticle::emit(const Value& obj, const Ref<ZClip>& zm, Point spawn, bool seeksTarget) {
    const auto record = obj.as<Record>();
    const auto textures = texturesOf(obj);
    // The tints must be read before the loop, because `init` picks from `colArr`.
    readTints(obj, zm);
    const RandomRange delay(*record, "mindelay", "maxdelay");

    // Without textures the count is 0, so no index is drawn from an empty list; the sound and the
    // clock still follow.
    for (int left = textures.empty() ? 0 : obj["num"].toInt(); left > 0; --left) {
        const auto& texture = textures[Random::below(std::ssize(textures))];
        // A texture that is not loaded uses up its turn, so fewer than `num` particles may appear.
        if (!texture) continue;

        Particle& particle = particles_.emplace_back();
        particle.record = record;
        particle.texture = texture;
        particle.spawn = spawn;
        particle.seeksTarget = seeksTarget;
        particle.init(motion_, fade_);
        // Only `maxdelay` is tested. Without it `showTime` stays NaN; with 200 and 500 it lies 200
        // to 500 ms ahead.
        if (!isNaN(delay.max)) particle.showTime = Clock::now() + delay.pick();
    }
    playSoundOf(obj);
    startPlay();
}

void ZParticle::joinLights() {
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;

    // The move is made once, and `container` keeps the old parent because the world is told of it
    // after the removal.
    if (const auto container = parent(); container && !isLight_) {
        isLight_ = true;
        removeFromParent();
        world->addLight(this, container);
    }
    // Read anew at each start, so a restart with another record takes that record's value. A batch
    // that had no parent to leave is no light and gets 0.
    extraDraws_ = isLight_ ? pobj_["lightScale"].toInt() : 0;
}

void ZParticle::startPlay() {
    if (isDisposed()) return;

    isPlayFin_ = false;
    AnimationClock::add(this);
}

void ZParticle::stop() {
    isStop_ = true;
}

void ZParticle::play() {
    isStop_ = false;
}

void ZParticle::labelHandle() {
    if (!bond_.breaks()) return;

    isLabelModifyDispose_ = true;
    // Floating particles are left to `drift`, which lets each fall and fade on the floor. The
    // other motions fade as a whole, and the batch is disposed with the end of the fade.
    if (motion_ == ParticleMotion::Floating) {
        isFalling_ = true;
    } else {
        bond_.fadeOut(this);
    }
}

void ZParticle::bomb() {
    // A second call is ignored, so the burst is not drawn anew halfway. A disposed batch does not
    // get marked.
    if (isDisposed() || std::exchange(isBomb_, true)) return;

    // Made at the first burst, shared by all later ones and kept until the program ends.
    static const auto& burst = *new Ref<Record>(makeBurstRecord());
    // A change of label or a fade under way could otherwise end the batch before the burst is
    // over.
    bond_.stopListening();
    bond_.cancelFade();
    motion_ = ParticleMotion::Ballistic;
    fade_ = {};
    for (Particle& particle : particles_) {
        particle.record = burst;
        // With `false` each particle flies off from where it is, in its present size and colour,
        // but with a new speed, life and time of birth.
        particle.init(motion_, fade_, false);
    }
    completeDispose = true;
}

}  // namespace quorin
