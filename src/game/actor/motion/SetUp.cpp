/*
 * Gives an actor its starting state once its movie object is present, then answers for its size,
 * facing, camera registration and playback. setMovieObject() leads to init(), at once or through
 * EVENT_MC_INIT, and init() reads the clip's property record before it places the pivot and works
 * out the half widths. Height and weight are worked out when first asked for and kept in the SetUp
 * facet, with NaN meaning not yet known. Turns pass through turnDirection(), which either plays a
 * turn label or flips the facing at once and takes effects and held actors along. disposeSetUp()
 * undoes the timer and the camera registrations.
 */
#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/actor/ZGameUtil.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The actor: set-up, facing and the camera.

namespace quorin {
namespace {

using C = ZGameSprite;

/// Where the icon over the head sits when the clip does not say, in design pixels.
constexpr double kIconY = -30;
/// The monster row that a clip names is loaded this long after set-up, in ms.
constexpr double kMonsterLoadMs = 100;

// Direction 1 looks towards larger x and -1 towards smaller x. With both at the same x the answer
// is false whichever way the actor looks.
bool isFacingTarget(const ZGameSprite& actor, const ZGameSprite& target) {
    return (target.x() > actor.x() && actor.gameDirection() == 1) ||
           (target.x() < actor.x() && actor.gameDirection() == -1);
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("loadMosterID", &C::loadMosterID)
                          .property("stature", &C::stature)
                          .property("bodyWeight", &C::bodyWeight)
                          .property("gameDirection", &C::gameDirection)
                          .method("turnLeft", &C::turnLeft)
                          .method("turnRight", &C::turnRight)
                          .method("getMCDirection", &C::getMCDirection)
                          .property("turnEnable", &C::turnEnable, &C::setTurnEnable)
                          .method("lockTargetDir", &C::lockTargetDir)
                          .method("getAITarget", &C::getAITarget)
                          .method("follow", &C::follow, {0.2, 2})
                          .method("stopFollow", &C::stopFollow)
                          .method("checkWorldCamera", &C::checkWorldCamera)
                          .property("head", [](C& actor) { return actor.head; })
                          .field("mcDir", &C::mcDir)
                          .field("delayDirection", &C::delayDirection)
                          .field("initDir", &C::initDir)
                          .field("parentTurnTime", &C::parentTurnTime)
                          .field("isTurnDirGotoLabel", &C::isTurnDirGotoLabel)
                          .field("halfX", &C::halfX)
                          .field("srcHalfX", &C::srcHalfX)
                          .field("p_x", &C::p_x)
                          .field("p_y", &C::p_y)
                          .field("d_gravity", &C::d_gravity)
                          .field("d_force", &C::d_force)
                          .field("isNoPush", &C::isNoPush)
                          .field("isNoMove", &C::isNoMove)
                          .field("loadTimeout", &C::loadTimeout)
                          .field("isCameraFollow", &C::isCameraFollow)
                          .field("isFollowCamera", &C::isFollowCamera)
                          .field("isCameraModify", &C::isCameraModify)
                          .field("isCheckCameraScale", &C::isCheckCameraScale)
                          .field("cameraPX", &C::cameraPX)
                          .field("cameraPY", &C::cameraPY)
                          .field("noAutoCameraP", &C::noAutoCameraP);

}  // namespace

struct ZGameSprite::SetUp : ActorFacet {
    using ActorFacet::ActorFacet;

    void readProperties(const Value& property);
    void readOther(const Value& property);
    void placePivot();
    void clipReadyHandle();
    void turnHeld();

    /// In cm and kg; NaN until first asked for.
    mutable double stature = kNaN;
    mutable double weight = kNaN;
    // Factor on the weight that bodyWeight() derives from the height; it stays 1 unless the
    // property record has its own.
    double wbl = 1;
    /// A turn label is being started.
    bool isStartingTurn = false;
};

void ZGameSprite::setMovieObject(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                                 std::optional<double> set_libScale) {
    // An absent library object changes nothing, so the actor keeps the clip and the state it had.
    if (libObj.isAbsent()) return;
    ZGameClip::setMovieObject(libObj, mcName, scale, delayInit, set_libScale);
    if (mcObj_.isPresent()) {
        init();
    } else {
        // The base call can return before the movie object exists. init() reads mcObj_ throughout,
        // so it has to wait for the event.
        addEventListener(EVENT_MC_INIT, setUp_->bind(&SetUp::clipReadyHandle));
    }
}

void ZGameSprite::SetUp::clipReadyHandle() {
    // The listener goes first, so one wait leads to at most one init(). If the object is still
    // absent, nothing is set up and the event is no longer listened for.
    actor.removeEventListener(EVENT_MC_INIT, bind(&SetUp::clipReadyHandle));
    if (actor.mcObj().isPresent()) actor.init();
}

// Defaults are written first because readProperties() overwrites just the ones that the clip
// names. The pivot must be placed before p_x and p_y are taken from it, and the facing is reset
// before a remembered turn is applied.
void ZGameSprite::init() {
    head = Util::getTextureByName(libObj_, "Head");
    parentFrame = -1;
    initJumpY = 0;
    // Forgets the measures of an earlier clip. This has to come before readProperties(), which may
    // put a given personCM straight into stature.
    setUp_->stature = setUp_->weight = kNaN;
    setUp_->wbl = 1;
    d_gravity = 2;
    d_force = 1;
    icoX = 0;
    icoY = kIconY * Util::powerScale;

    Value property = mcObj_.opt("property");
    if (property.isText()) {
        property = Util::formatParams(property);
        // The parsed record replaces the text on the movie object, so stature() later finds a
        // record that it can read and write.
        mcObj_.set("property", property);
    }
    setUp_->readProperties(property);
    setUp_->placePivot();

    // Anything but -1 counts as 1. A clip with -1 is flipped through setDirection(), and the game
    // direction then starts at 1 for both kinds, which is what the turn at the end of init()
    // counts on.
    mcDir = mcObj_.opt("direction") == -1 ? -1 : 1;
    if (mcDir == -1) setDirection(-1);
    gameDirection_ = 1;
    delayDirection = 1;

    const double sideScale = std::abs(scaleX());
    // srcHalfX is the half width without the scale, halfX the one on screen. A width of 100 at
    // scale 0.5 gives 50 / 0.5 = 100 for srcHalfX and 100 * 0.5 = 50 for halfX. A scale of 0 gives
    // 0 for both instead of a division by zero.
    srcHalfX = sideScale == 0 ? 0 : toInt(width() / 2) / sideScale;
    halfX = srcHalfX * sideScale;
    p_x = pivotX() * realScale();
    p_y = pivotY() * realScale();

    // Applies a turn that was asked for before set-up. The turn methods write initDir themselves,
    // so it is cleared after both tests; otherwise the next init() would repeat the turn.
    if (initDir == 1) turnRight();
    if (initDir == -1) turnLeft();
    initDir = 0;
}

void ZGameSprite::SetUp::readProperties(const Value& property) {
    ZGameSprite& a = actor;
    a.defaultWait = "待机";
    // Without a record the numbers that init() has just set stay in force.
    if (property.isAbsent()) return;
    if (property.has("gravity")) a.d_gravity = property["gravity"].toNumber();
    if (property.has("force")) a.d_force = property["force"].toNumber();
    if (property.opt("noShadow").truthy()) a.setShadowType(-1);
    if (const std::string wait = property.opt("defaultWait").str(); !wait.empty()) a.defaultWait = wait;
    a.daiji = a.defaultWait;
    if (property.has("wbl")) wbl = property["wbl"].toNumber();
    if (property.has("icox")) a.icoX = property["icox"].toNumber() * Util::powerScale;
    if (property.has("icoy")) a.icoY = property["icoy"].toNumber() * Util::powerScale;
    // These two are assigned even when their keys are missing, so a new record clears what an
    // earlier one had set.
    a.isNoPush = property.opt("noPush").truthy();
    a.isNoMove = property.opt("noMove").truthy();
    // A given height spares stature() the measuring.
    if (property.has("personCM")) stature = property["personCM"].toNumber();
    readOther(property);
}

void ZGameSprite::SetUp::readOther(const Value& property) {
    ZGameSprite& a = actor;
    Value other = property.opt("other");
    if (other.isText()) {
        other = Util::formatParams(other);
        // Stored back parsed, like the outer record, so the text is parsed once.
        property.set("other", other);
    }
    if (!other.isRecord()) return;

    if (other.has("id")) {
        // A load still pending from an earlier set-up is dropped, so the last id wins.
        // disposeSetUp() clears the same timer, which keeps it from calling a disposed actor.
        if (a.loadTimeout) ZSetTimeout::clearTimeout(a.loadTimeout);
        a.loadTimeout = ZSetTimeout::setTimeout(a.bind(&C::loadMosterID), kMonsterLoadMs, other["id"]);
    }
    if (const std::string color = other.opt("color").str(); !color.empty()) a.setImageColorByStr(color);
    if (const std::string element = other.opt("属性").str(); !element.empty()) {
        // The element becomes the damage type and also picks the blade light: "火" gives the
        // library name "火刀光特效". hiddenGlobalEffect() reads dam_type again when it brings the
        // colour back.
        a.dam_type = element;
        a.setGlobalEffect("刀光", element + "刀光特效");
    }
}

// The feet stand on the actor's origin.
void ZGameSprite::SetUp::placePivot() {
    ZGameSprite& a = actor;
    const Value record = a.mcObj();
    const bool isFrameClip = !a.zcs();
    const double sideScale = std::abs(a.scaleX());
    const double upScale = std::abs(a.scaleY());
    // NaN marks a coordinate that the clip does not give. The vertical one is stored under
    // "floor".
    double px = record.opt("pivotX").numberOr(kNaN);
    double py = record.opt("floor").numberOr(kNaN);
    // Width and height include the scale, so they are divided by it to get the clip's own measure.
    // A width of 80 at scale 0.5 is 160 unscaled, and the pivot lies at 80. The vertical pivot is
    // the full height, the lower edge.
    if (isNaN(px) && isFrameClip && sideScale != 0) px = a.width() / sideScale / 2;
    if (isNaN(py) && isFrameClip && upScale != 0) py = a.height() / upScale;
    // A coordinate that is still unknown keeps the pivot that the actor already has.
    a.setPivot(givenOr(px, a.pivotX()), givenOr(py, a.pivotY()));
}

// Height and weight.

double ZGameSprite::stature() const {
    if (isNaN(setUp_->stature)) {
        const Value property = mcObj_.opt("property");
        double cm = property.opt("personCM").numberOr(kNaN);
        if (isNaN(cm)) {
            const double screen = mcObj_.opt("screenH").numberOr(kNaN);
            // Without personCM the height is measured as a share of the screen: a waitHeight() of
            // 150 on a screenH of 600 gives a quarter of DEFAULT_HEIGHT_CM. A missing screenH
            // makes this NaN, which is not written to the record and is tried again at the next
            // call.
            cm = waitHeight() / screen * ZWorld::DEFAULT_HEIGHT_CM;
            if (property.isRecord() && std::isfinite(cm)) property.set("personCM", cm);
        }
        setUp_->stature = cm;
    }
    // The stored height is without scaleNum, so a change of scale shows at once.
    return setUp_->stature * scaleNum;
}

double ZGameSprite::bodyWeight() const {
    if (isNaN(setUp_->weight)) {
        // The weight is stored with the scale already in it, unlike the height. After a change of
        // scaleNum it stays as it was until clearWeight() or init() resets it.
        const double weight = ZGameUtil::getWeight(stature()) * setUp_->wbl;
        // A tiny body would weigh nothing or less, and no blow could move it.
        setUp_->weight =
            std::isfinite(weight) ? std::max(weight, ZGameUtil::kLeastWeight) : ZGameUtil::kLeastWeight;
    }
    return setUp_->weight;
}

void ZGameSprite::setBodyWeight(double kg) {
    // Taken as given, without the lower limit that bodyWeight() applies, and kept until
    // clearWeight() or init().
    setUp_->weight = kg;
}

void ZGameSprite::clearWeight() {
    setUp_->weight = kNaN;
}

// Facing.

void ZGameSprite::turnRight(bool isForce) {
    // A bound or held-up actor ignores the request altogether; initDir is not touched either.
    if (isBinding || !isPastMoveLabel.empty() || !onlyAllowLabel.empty()) return;
    if (gameDirection_ == -1) turnDirection(isForce);
    // Written even if no turn was needed or turnDirection() refused it, so that the next init()
    // can face the actor this way.
    initDir = 1;
}

void ZGameSprite::turnLeft(bool isForce) {
    if (isBinding || !isPastMoveLabel.empty() || !onlyAllowLabel.empty()) return;
    if (gameDirection_ == 1) turnDirection(isForce);
    initDir = -1;
}

// A turn has two courses. An unforced one from standing or walking starts the label "转身", if the
// clip has it, and leaves the facing alone for now. Any other flips the facing here and now. The
// lock on a target holds for forced turns too.
void ZGameSprite::turnDirection(bool isForce) {
    if (isBinding || !isPastMoveLabel.empty() || !onlyAllowLabel.empty() || lockTargetDir()) return;

    const std::string& current = currPlayLabel();
    const bool isStanding =
        current == "起走" || current == "走" || current == "走停" || current == defaultWait;
    if (!isForce && !isContralStart && isStanding) {
        // Starting the label can lead back into this method while the current label still reads as
        // standing. The flag ends that inner call instead of starting the label over and over.
        if (setUp_->isStartingTurn) return;
        if (getIsExistLabel("转身")) {
            // The fighter turns when the turn ends.
            setUp_->isStartingTurn = true;
            gotoPlayLabel("转身");
            setUp_->isStartingTurn = false;
            return;
        }
    }

    parentTurnTime = Clock::now();
    ZGameClip::turnDirection(isForce);
    gameDirection_ = -gameDirection_;
    delayDirection = gameDirection_;
    if (shadowType() == 1) flushShadowImg();
    dropAreaCatch();
    dispatchEventWith(EVENT_TURN_DIRECTION);
    // A listener may dispose the actor, and nothing below may then touch it.
    if (isDispose()) return;
    // Loops over a copy, since a call inside could change the list and invalidate the iterators.
    for (const auto& effect : std::vector(addEffectCatch)) {
        if (effect.zm) effect.zm->setDirection(direction());
    }
    setUp_->turnHeld();
    checkMoveFloor({}, true);
}

void ZGameSprite::SetUp::turnHeld() {
    if (actor.pastArr.empty()) return;
    // Positions are brought up to date before the held actors turn. Passing true keeps them from
    // going through their own turn label.
    actor.flushPastPosition();
    for (const auto& held : std::vector(actor.pastArr)) {
        if (held && !held->isDispose()) held->turnDirection(true);
    }
}

bool ZGameSprite::turnEnable() const {
    return turnEnable_ && !lockTargetDir();
}

bool ZGameSprite::lockTargetDir() const {
    const auto target = getAITarget();
    // A fallen target holds no one: the fighter turns freely again, rather than backing away from a body.
    if (!target || target->isDie) return false;
    // Locked means that the clip can step back ("后退") and the actor already looks at its target.
    // At x 100 with direction 1, a target at 160 locks the facing; once the target is at 40 the
    // actor may turn round.
    return getIsExistLabel("后退") && isFacingTarget(*this, *target);
}

Ref<ZGameSprite> ZGameSprite::getAITarget() const {
    return ai ? ai->target : nullptr;
}

// The camera.

void ZGameSprite::follow(double speed, double tween, bool isSetDefault) {
    if (const auto scene = placedWorld())
        scene->addFollowCameraDisplay(Ref(this), speed, tween, isSetDefault);
    // Set even when the actor is in no world; disposeSetUp() goes by this flag when it decides
    // whether to call stopFollow().
    isCameraFollow = true;
}

void ZGameSprite::stopFollow() {
    if (const auto scene = placedWorld()) scene->removeFollowCameraDisplay(Ref(this));
    isCameraFollow = false;
}

void ZGameSprite::checkWorldCamera(bool isCheck) {
    const auto scene = placedWorld();
    // Acts on a change alone, so the scene is not given the same actor twice. Without a world the
    // flag stays as it was, and a later call can still register.
    if (isCheck == isCheckCameraScale || !scene) return;
    isCheckCameraScale = isCheck;
    isCheck ? scene->addCheckCamera(Ref(this)) : scene->removeCheckCamera(Ref(this));
}

// Playing and stopping.

void ZGameSprite::stop(bool isStopChild) {
    guardQuietly([&] {
        ZGameClip::stop(isStopChild);
        // Bound in the air, it is carried on by its motion.
        if (zml && !(isBinding && isBindFly)) zml->stop();
        if (isStopEffect) return;
        // Attached effects are told to play again after the base call, so they run on while the
        // actor stands still.
        for (const auto& clip : childClips()) {
            if (clip->name == kAttachedEffectName) clip->play();
        }
    });
}

void ZGameSprite::play() {
    if (isBinding || !isPastMoveLabel.empty() || isShowfuing) return;
    // A hold that was still pending is cancelled, or it would outlast the restart.
    if (delayPlayHoldMove) {
        delayPlayHoldMove = 0;
        isHoleMovie = false;
    }
    ZGameClip::play();
    if (zml) zml->play();
    if (onHitObj.isPresent()) delayOnHitCheck();
}

void ZGameSprite::disposeSetUp() {
    // The timer service may already be gone at this point, so its instance is tested first.
    if (loadTimeout && ZSetTimeout::instance) ZSetTimeout::clearTimeout(loadTimeout);
    loadTimeout = 0;
    if (isCameraFollow) stopFollow();
    checkWorldCamera(false);
    head = nullptr;
}

}  // namespace quorin
