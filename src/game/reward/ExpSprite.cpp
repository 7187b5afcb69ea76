/*
 * Flies an orb from a start point to a display and pays out when it gets there. construct builds
 * the images and draws a random burst. After that, one flush a frame moves the head, by burstStep
 * until burstEnd_ and by homeStep from then on, lets the trail follow and adds the quads to the
 * batch. homeStep ends in fin, which pays out once, and the frames after that fade al to 0, the
 * sign for the owner to dispose of the orb. Both steps time their speed changes with lastChange_.
 */
#include "game/reward/ExpSprite.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/effect/LevelupEffectLogic.h"
#include "game/reward/RewardPieces.h"
#include "game/role/RoleInfo.h"
#include "logic/stage/ParseMosterLogic.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/gpu/Texture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ExpSprite;

constexpr double kImageWidth = 50;
constexpr double kTrailShrink = 0.7;
constexpr double kBurstSpeed = 10;
constexpr double kBurstMs = 500;
constexpr double kSlowingMs = 50;
constexpr double kSlowing = 0.95;
constexpr double kHomingMs = 100;
constexpr double kFadeStep = 0.1;
constexpr std::string_view kArrivalSound = "吸";
constexpr std::string_view kLevelUpSound = "升级";
constexpr double kLevelUpVolume = 5;
constexpr Key kEffectHook = "showEffectLevelup";
constexpr Key kLevelUpHook = "userLevelup";

const auto kMembers = defineClass<C, Object>("game.ExpSprite")
                          .staticFunction("userLevelUPLogic", &C::userLevelUPLogic)
                          .method("flush", &C::flush)
                          .method("dispose", &C::dispose)
                          .field("obj", &C::obj)
                          .field("isFin", &C::isFin)
                          .field("al", &C::al);

}  // namespace

void ExpSprite::userLevelUPLogic() {
    const auto user = reward::playerActor();
    if (!user) return;

    if (const Function hook = Util::plugin(kEffectHook))
        guard("Util.pluginObj.showEffectLevelup:", [&] { hook(user); });
    LevelupEffectLogic::getInstance()->showLevelup();
    reward::playSound(kLevelUpSound, kLevelUpVolume);

    const Value fightData = RoleInfo::getInstance()->getFightData();
    if (fightData.isRecord()) {
        // The formatting then leaves out the fight state that the stage has saved, and keeps the health
        // he had only where it stood above his new maximum.
        fightData.set("levelup", true);
        // His health must be noted before the call below gets to change it.
        fightData.set("srcHP", user->hp);
        user->setFightData(fightData);
    }
    // Runs last, so that the hook finds the actor with his new fight data.
    if (const Function hook = Util::plugin(kLevelUpHook)) guardQuietly([&] { hook(); });
}

void ExpSprite::construct(const Ref<MeshBatch>& batch, Point p, const Options& options) {
    mb = batch;
    // The default target is fixed here. If the player's actor is replaced while the orb flies, the
    // orb keeps the old one, and grantExperience then pays nothing because the two no longer
    // match.
    followD = options.followD ? options.followD : Ref<DisplayObject>(reward::playerActor());
    isForPlayer = followD && followD == reward::playerActor();
    finRet = options.finRet;
    argas = options.argas;

    for (const auto& image : makeImages(options, arrivalWidth_)) trail_.push_back({image, p});

    // Between 10 and 20 pixels a frame at a powerScale of 1.
    const double speed = (kBurstSpeed + kBurstSpeed * Util::getRandom()) * Util::powerScale;
    // Negative angles point up, since y grows downwards: -kPi / 2 gives a cosine of about 0 and a
    // sine of -1.
    const double angle = options.randType == kBurstUp ? -kPi / 2 : -kPi * Util::getRandom();
    vx_ = std::cos(angle) * speed;
    vy_ = std::sin(angle) * speed;
    lastChange_ = ZSetTimeout::getNow();
    burstEnd_ = lastChange_ + kBurstMs + kBurstMs * Util::getRandom();
}

std::vector<Ref<Image>> ExpSprite::makeImages(const Options& options, double& arrivalWidth) {
    const auto assets = ZAssetManager::getInstance();
    const Value lib = assets->getLibObj(options.libName);
    const auto texture = lib.isPresent() ? assets->getLibTexture(lib, Key(options.picName)) : nullptr;
    const double textureWidth = texture ? texture->frameWidth() : 0;
    const double imageWidth = kImageWidth * Util::powerScale;
    // Shared by all orbs and measured once, from the first texture that has a width; NaN means not
    // yet measured. At a powerScale of 1, a texture 100 wide gives 0.5.
    if (isNaN(srcS_) && textureWidth > 0) srcS_ = imageWidth / textureWidth;

    std::vector<Ref<Image>> images;
    double scale = (isNaN(srcS_) ? 1 : srcS_) * options.scale;
    // Without its picture the orb draws nothing, and still arrives by the size it would have had.
    arrivalWidth = textureWidth > 0 ? textureWidth * scale : imageWidth * options.scale;
    // Each image is 0.7 times the size of the one before: 0.5, 0.35, 0.245 and so on, the first
    // being the head.
    for (int i = 0; i < options.imageNum; ++i) {
        const auto image = make<Image>(texture);
        image->alignPivot();
        image->setScale(scale);
        image->setColor(options.color);
        images.push_back(image);
        scale *= kTrailShrink;
    }
    return images;
}

// Gives the origin once the orb is disposed, as the trail is empty then.
Point ExpSprite::headPosition() const {
    return trail_.empty() ? Point{} : trail_.front().at;
}

void ExpSprite::flush() {
    if (isDisposed() || trail_.empty()) return;
    // An arrived orb keeps homing while it fades, so it stays with a moving target for the ten or
    // so frames this takes.
    if (isFin) al = std::max(0.0, al - kFadeStep);

    // Each image follows where the one ahead of it stood when the frame began.
    Point ahead = trail_.front().at;
    const double now = ZSetTimeout::getNow();
    if (now < burstEnd_) {
        burstStep(now);
    } else {
        homeStep(now);
    }
    // Every image goes halfway to the old place of its neighbour. With images at 10, 6 and 2, the
    // second moves to 8 and the third to 4, wherever the head went this frame.
    for (size_t i = 1; i < trail_.size(); ++i) {
        Point& at = trail_[i].at;
        const Point was = at;
        at = {(at.x + ahead.x) / 2, (at.y + ahead.y) / 2};
        ahead = was;
    }
    // An orb without a batch still flies and arrives, but draws nothing. This also ends the frame
    // if the arrival disposed of the orb.
    if (!mb) return;
    for (const Trail& one : trail_) {
        one.image->setPosition(one.at);
        mb->addQuad(*one.image, al);
    }
}

void ExpSprite::burstStep(double now) {
    Point& head = trail_.front().at;
    head.x += vx_;
    head.y += vy_;
    // The slowing goes by the clock and not by frames, at most once in a frame.
    if (now - lastChange_ > kSlowingMs) {
        vx_ *= kSlowing;
        vy_ *= kSlowing;
        lastChange_ = now;
    }
}

std::optional<Point> ExpSprite::targetPoint() const {
    if (!followD || followD->isDisposed()) return std::nullopt;
    // Aims at half the actor's scaled height above superY, in whole pixels: a height of 121 at
    // scale 1 gives 60.
    if (const auto actor = followD.as<ZGameSprite>())
        return Point{actor->x(), actor->superY() - std::floor(actor->waitHeight() * actor->scaleY() / 2)};
    return Point{followD->x() + followD->width() / 2, followD->y() + followD->height() / 2};
}

void ExpSprite::homeStep(double now) {
    const auto target = targetPoint();
    // Without a live target the head stays where it is, and the orb does not arrive on this frame.
    if (!target) return;

    Point& head = trail_.front().at;
    const double dx = target->x - head.x;
    const double dy = target->y - head.y;
    head.x += dx * fraction_;
    head.y += dy * fraction_;
    if (now - lastChange_ > kHomingMs) {
        // The share of the way covered in a frame doubles from 0.01 to 0.02, 0.04 and on to 0.64,
        // then is held at 1, where the head lands on the target in one step. So the orb catches
        // even a target that keeps running.
        fraction_ = std::min(1.0, fraction_ * 2);
        lastChange_ = now;
    }
    // The distances are those from before this frame's move. fin has to come last: finRet may
    // dispose of the orb, which clears the trail that head refers to.
    if (std::abs(dx) < arrivalWidth_ && std::abs(dy) < arrivalWidth_) fin();
}

void ExpSprite::fin() {
    if (isFin) return;
    // Set before anything is paid out, because homeStep gets here again on the frames of the fade
    // and must not pay twice.
    isFin = true;
    guardQuietly([&] {
        if (obj.isNumber()) grantExperience();
        const auto actor = followD.as<ZGameSprite>();
        if (obj.isRecord() && actor && obj.opt("skillID").isPresent())
            actor->execSkillById(obj["skillID"].toText());
    });
    if (finRet) guardQuietly([&] { finRet.apply(argas); });
}

void ExpSprite::grantExperience() const {
    const auto user = reward::playerActor();
    // Only an orb that follows the current player's actor pays experience; with another target the
    // amount is dropped.
    if (!user || followD != user) return;
    reward::playSound(kArrivalSound);
    // The sound has already played by now, so it is heard even when the experience is withheld.
    if (user->isDie || Util::fightType() == 1) return;

    const auto role = RoleInfo::getInstance();
    const int before = role->level();
    // On fight stages the settlement sets the total; elsewhere it is saved at once.
    const int amount = toInt(std::trunc(obj.toNumber()));
    const bool isFight = reward::isFightStage();
    role->addTotalExp(amount, !isFight);
    if (isFight) fightStageExp += amount;
    // Compares with the level from before the gain, so an orb that lifts him by several levels
    // presents them once.
    if (role->level() != before) userLevelUPLogic();
    // The orbs of the last foes of a section land after its save; the record takes what they brought, the
    // level and the health of a level-up with it, or a relaunch would take them back until the settlement.
    if (isFight && ParseMosterLogic::instance) ParseMosterLogic::instance->saveAfterClear();
}

void ExpSprite::dispose() {
    if (isDisposed()) return;
    // Lets go of the callback, its arguments and the target, which could otherwise keep each other
    // alive through the orb. The images belong to the orb and are disposed of; the batch is shared
    // and only released.
    finRet = nullptr;
    argas.clear();
    followD = nullptr;
    for (Trail& one : trail_) one.image->dispose();
    trail_.clear();
    mb = nullptr;
    Object::dispose();
}

}  // namespace quorin
