/*
 * Turns spawn requests of a playing clip into sprites and steers each one until it is gone.
 * propHandle finds the motion, counts repeats and makes the sprite; propLogic then gives it its
 * owner, place, lane and motion. A sprite whose frames are still being prepared goes to propLogic
 * after an event and a short delay, which works because the request travels with it in obj. The
 * facet holds a spawner's pending repeats and live sprites as well as a spawned sprite's own
 * tweens. disposeSpawns stops the timers and tweens.
 */
#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/actor/skills/Given.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/geometry/Matrix.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The sprites that an actor spawns while its clip plays: projectiles, decorations that stay with it, volleys;
// where they are placed, how they move, what they do when they hit, and when they go.

namespace quorin {
namespace {

using C = ZGameSprite;

// Marks an instance name as unique: while a spawner's sprite of such a name is alive, handle drops
// further requests for that name.
constexpr std::string_view kUnique = "唯一";
/// How long after its frames are ready a sprite whose frames were prepared elsewhere is placed.
constexpr double kFramesReadyDelayMs = 10;
/// The default of "抓投成功" and "抓投失败", and how long a grab counts as just started.
constexpr double kGrabWindowMs = 500;
// How long after pastTime isPasting answers true, the limit included.
constexpr double kPastingMs = 100;
// The length of a tween whose parameters leave its time out.
constexpr double kDefaultTweenMs = 100;

/// The numbers of a "延迟…" value, "a,b,c".
std::vector<double> numbersOf(const Value& value) {
    std::vector<double> numbers;
    for (const std::string& piece : text::split(value.str(), ",")) numbers.push_back(toNumber(piece));
    return numbers;
}

/// A designer's number of ms; `fallback` for a bare key, an empty text or what is no number.
double msOr(const Value& value, double fallback) {
    // Tested before the number is read, so that a key written without a value gets the default
    // window.
    if (value.isText() && text::trimmedView(value.view()).empty()) return fallback;
    const double ms = value.numberOr(kNaN);
    return isNaN(ms) ? fallback : ms;
}

// A position that is missing or reads as NaN takes its default, so "300" for "延迟淡出" means a delay
// of 300 ms and a fade of 100 ms.
double nth(const std::vector<double>& numbers, size_t index, double fallback) {
    return index < numbers.size() && !isNaN(numbers[index]) ? numbers[index] : fallback;
}

/// Starts the delay tweens that a parameter record names: "延迟缩放", "延迟淡出", "延迟淡入", each with its
/// numbers joined by ",". True when the sprite is to fade out, and so ends itself.
bool startDelayTweens(ZGameSprite& sprite, const Value& params) {
    // The numbers are placed differently for each key: factor and time for "延迟缩放", delay and time
    // for "延迟淡出", and time, target alpha and delay for "延迟淡入".
    if (params.has("延迟缩放")) {
        const auto n = numbersOf(params["延迟缩放"]);
        sprite.delayScale(nth(n, 0, 1), nth(n, 1, kDefaultTweenMs));
    }
    const bool isFadingOut = params.has("延迟淡出");
    if (isFadingOut) {
        const auto n = numbersOf(params["延迟淡出"]);
        sprite.delayOutHiddenDispose(nth(n, 0, 0), nth(n, 1, kDefaultTweenMs));
    }
    if (params.has("延迟淡入")) {
        const auto n = numbersOf(params["延迟淡入"]);
        sprite.delayInShow(nth(n, 0, kDefaultTweenMs), nth(n, 1, 1), nth(n, 2, 0));
    }
    return isFadingOut;
}

// Registers the spawn members of the class that Skills.cpp also registers, again through the
// initialiser. delayScale and the two fades take the same default time here as startDelayTweens
// uses.
const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("propHandle", &C::propHandle)
                          .method("propLogic", &C::propLogic, {{}, {}})
                          .method("setHitObject", &C::setHitObject)
                          .method("stopHit", &C::stopHit)
                          .method("propAttackLogic", &C::propAttackLogic)
                          .method("getPropById", &C::getPropById)
                          .method("resetTween", &C::resetTween)
                          .method("removeCatchTween", &C::removeCatchTween, {{}})
                          .method("delayScale", &C::delayScale, {{}, kDefaultTweenMs})
                          .method("delayOutHiddenDispose", &C::delayOutHiddenDispose, {{}, kDefaultTweenMs})
                          .method("delayInShow", &C::delayInShow, {kDefaultTweenMs, 1, 0})
                          .method("checkShowCon", &C::checkShowCon)
                          .method("isPasting", &C::isPasting)
                          .field("prop_user", &C::prop_user)
                          .field("propTarget", &C::propTarget)
                          .field("propCFO", &C::propCFO)
                          .field("movieOnly", &C::movieOnly)
                          .field("hitObj", &C::hitObj)
                          .field("checkPoint", &C::checkPoint)
                          .field("delayDispose", &C::delayDispose);

}  // namespace

// One facet for two roles, because a spawned sprite may spawn sprites of its own and then uses
// both groups of fields.
struct ZGameSprite::Spawns : ActorFacet {
    using ActorFacet::ActorFacet;

    struct Repeat {
        /// The spawn item, by identity.
        Value item;
        // The running state of a volley: num copies made, o the request, dir the facing at the
        // first copy, t the pending timer. space adds px, the x of the latest copy, and py and pjy
        // from the first one.
        Value record;
    };

    void handle(const Value& request);
    Value findMotion(const Value& request) const;
    Value repeatFor(const Value& request);
    Ref<ZGameSprite> makeSprite(const Value& request, const std::string& clipName);
    void space(const Ref<ZGameSprite>& sprite, const Value& repeat) const;

    void placeTransform(const Ref<ZGameSprite>& sprite, const Value& request) const;
    double placeInSpawner(const Ref<ZGameSprite>& sprite, const Value& request, const Value& repeat) const;
    void placeOnLane(const Ref<ZGameSprite>& sprite, const Value& item, double height) const;
    bool startMotion(const Ref<ZGameSprite>& sprite, const Value& motion) const;
    void aimAtEnemy(const Ref<ZGameSprite>& sprite) const;

    bool passesScript(const Value& record, const Value& conObj) const;

    // A repeat goes through propHandle again, so the show condition, the unique check and the clip
    // check are made anew for each copy.
    void delayCreateProp(const Value& request) { actor.propHandle(request); }
    void propLogicHandle(const Event& event);
    void placeLater(const Ref<ZGameSprite>& sprite) { actor.propLogic(sprite); }
    void propCompleteDispose(const Event& event);
    void propDispose(const Event& event);
    void uniqueDispose(const Event& event);
    void tweenDone();
    void fadeDone();

    // Of a spawner.
    std::vector<Repeat> reCreateCatch;
    /// Unique spawns by instance name.
    std::vector<std::pair<std::string, Ref<ZGameSprite>>> catchProp;
    /// The plain sprites that it spawned and that are alive.
    std::vector<Ref<ZGameSprite>> propCatch;

    // Of a spawned sprite.
    std::vector<Ref<Tween>> delayTCatch;
    // Lets hitOtherInfo take effect once in the life of a sprite, however often it hits.
    bool isPropResetTween = false;
};

// Handling a request.

void ZGameSprite::propHandle(const Value& request) {
    guard("propHandleErr:", [&] { spawns_->handle(request); });
}

// Carries out one request. The actor must be alive, have a parent and stand in a world; otherwise
// nothing is made.
void ZGameSprite::Spawns::handle(const Value& request) {
    if (!request.isRecord() || !actor.parent() || !actor.placedWorld() || actor.isDispose()) return;

    const Value item = request["cfo"];
    const Value motion = findMotion(request);
    // Comes before repeatFor, so a refused spawn neither counts as a copy nor schedules the next
    // one.
    if (motion.isRecord() && given(motion["showCon"]) && !actor.checkShowCon(motion)) return;

    // Counts the copy and sets the timer for the next one before the sprite exists. A copy that is
    // dropped below for a held unique name or a missing clip has still been counted.
    const Value repeat = repeatFor(request);
    const Value entry = request["e_o"];
    const std::string clipName = given(item["libName"]) ? item["libName"].str() : entry.opt("mcName").str();
    const std::string instance = item["mcName"].str();
    if (text::contains(instance, kUnique) &&
        std::ranges::any_of(catchProp, [&](const auto& held) { return held.first == instance; })) {
        return;
    }

    if (item["s"].isAbsent()) item.set("s", 1);
    if (ZAssetManager::getInstance()->getMCObject(request["libObj"], clipName).isAbsent()) return;

    const auto sprite = makeSprite(request, clipName);
    // Null also when the request made a fighter: makeSprite has then handed it to
    // summonFromRequest and nothing is left to place.
    if (!sprite) return;
    sprite->isAutoSkip = true;
    // propLogic reads the item and the motion from here, so both must be stored before the sprite
    // is placed, now or later.
    sprite->obj = request;
    request.set("op", motion.isPresent() ? motion : Value(nullptr));
    if (motion.opt("movieOnly")) sprite->movieOnly = true;

    if (sprite->isGetWorkering) {
        sprite->addEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&Spawns::propLogicHandle));
        return;
    }
    actor.propLogic(sprite, repeat);
    // Placing can already end the sprite, for example through its areas or a label jump.
    if (sprite->isDispose()) return;
    space(sprite, repeat);
}

// Finds the motion for the item in the script of the current frame, taken from the nested clip dc
// if there is one, else from the actor. The request's own p serves as the fallback.
Value ZGameSprite::Spawns::findMotion(const Value& request) const {
    const auto nested = request["dc"].as<ZClip>();
    const ZClip& clip = nested ? *nested : static_cast<const ZClip&>(actor);
    const Value scripts = clip.mcObj().opt("displayScript");
    const Value frame = scripts.isAbsent() ? Value() : scripts[clip.currFrame];

    const Value item = request["cfo"];
    const std::string instance = item["mcName"].str();
    const std::string library = "_" + item["libName"].str();
    std::vector<std::string> keys;
    if (instance.empty()) {
        keys = {library};
    } else {
        // The most specific source comes first: for mcName "a" and libName "b" the keys are "a",
        // "a_b" and "_b", and the first that holds a record wins.
        keys = {instance, instance + library, library};
    }
    for (const std::string& key : keys)
        if (const Value found = frame.opt(Key(key)); found.isRecord()) return found;
    return request["e_o"].opt("p");
}

// Counts the copies of a volley and schedules the next. With cNum 3 and reCreateTime 100, the
// first and second calls each set a timer of 100 ms, and the third makes the last copy and forgets
// the entry. An item without both values gives an absent result, meaning no volley.
Value ZGameSprite::Spawns::repeatFor(const Value& request) {
    const Value item = request["cfo"];
    if (!given(item["cNum"]) || !given(item["reCreateTime"])) return {};

    auto found = std::ranges::find_if(reCreateCatch, [&](const Repeat& r) { return r.item.same(item); });
    if (found == reCreateCatch.end()) {
        // The facing is stored with the first copy, so a spawner that turns round midway does not
        // turn the rest of the volley.
        const Value record =
            Value::record({{"num", 0}, {"o", request}, {"dir", actor.gameDirection()}, {"t", 0}});
        found = reCreateCatch.insert(reCreateCatch.end(), Repeat{item, record});
    }
    // Taken out of the entry first, because the erase below makes found invalid while the caller
    // still needs the record.
    const Value record = found->record;
    const int made = record["num"].toInt() + 1;
    record.set("num", made);
    if (made < item["cNum"].toInt()) {
        // The timer is stored so that disposeSpawns can cancel it.
        record.set("t", ZSetTimeout::setTimeout(bind(&Spawns::delayCreateProp),
                                                item["reCreateTime"].toNumber(), request));
    } else {
        reCreateCatch.erase(found);
    }
    return record;
}

// Builds a person when the clip has the label "待机" and a plain sprite otherwise. Only plain
// sprites are entered in propCatch.
Ref<ZGameSprite> ZGameSprite::Spawns::makeSprite(const Value& request, const std::string& clipName) {
    const Value lib = request["libObj"];
    const Value item = request["cfo"];
    const Value initObj =
        Value::record({{"maxEffectScale", actor.maxEffectScale}, {"volumeScale", actor.volumeScale()}});
    const Value clip = ZAssetManager::getInstance()->getMCObject(lib, clipName);

    // A skin borrows its clips from another library: what it spawns from them is made from the skin, so that
    // it wears the skin's pictures, and that library's own pictures need not be loaded.
    const Value made = actor.defSkinObj.isPresent() && lib.same(actor.libObj()) ? actor.defSkinObj : lib;
    Ref<ZGameSprite> sprite;
    if (clip.opt("frameLabels").opt("待机").isPresent()) {
        sprite = Util::newPerson(made, clipName, initObj);
        if (!sprite) return nullptr;
        sprite->maxEffectScale = actor.maxEffectScale;
        sprite->setVolumeScale(actor.volumeScale());
        if (given(item["name"])) sprite->name = item["name"].str();
        actor.formatEffectColor(sprite, item);
        // A fighter does not go through propLogic. It is passed on with its request, and null
        // tells handle to stop.
        if (sprite->isFighter()) {
            actor.summonFromRequest(sprite, request);
            return nullptr;
        }
        return sprite;
    }

    sprite = make<ZGameSprite>(made, clipName, item["s"].toNumber(), false, false, 1, initObj);
    actor.formatEffectColor(sprite, item);
    if (given(item["name"])) sprite->name = item["name"].str();
    if (item["finDispose"]) sprite->completeDispose = true;
    if (item["flipHorizintal"]) {
        // A clip without a direction counts as drawn for 1. Drawn for 1, the sprite's direction is
        // negated; drawn for -1, the two signs cancel and it stays as it was.
        const int authored = actor.mcObj().opt("direction").toInt();
        sprite->setDirection(sprite->direction() * -(authored == 0 ? 1 : authored));
    }
    if (item["flipVertical"]) sprite->setScaleY(-sprite->scaleY());
    propCatch.push_back(sprite);
    sprite->addEventListener(EVENT_MC_DISPOSE, bind(&Spawns::propDispose));
    return sprite;
}

// Spreads the copies of a volley, each one measured from the copy before it. It changes the placed
// x, scale and jumpY, so it has to run after propLogic.
void ZGameSprite::Spawns::space(const Ref<ZGameSprite>& sprite, const Value& repeat) const {
    if (!repeat.isRecord()) return;
    const Value item = repeat["o"]["cfo"];
    const int made = repeat["num"].toInt();
    double f = 1;
    // The n-th copy is scaled by creatS to the power n: designers tuned their volleys against this.
    if (given(item["creatS"]) && made - 1 > 0) {
        for (int i = 0; i < made; ++i) f *= item["creatS"].toNumber();
        sprite->setScale(sprite->scale() * f);
    }
    if (item["creatX"].isAbsent()) item.set("creatX", 0);
    // The first copy has no predecessor and stays where it was placed. A later copy with creatX 50
    // and facing -1 lands 50 to the left of the last one when the scales are 1.
    if (repeat["px"].isPresent()) {
        const double step =
            item["creatX"].toNumber() * Util::powerScale * repeat["dir"].toNumber() * actor.jScale() * f;
        sprite->setX(repeat["px"].toNumber() + step);
    }
    repeat.set("px", sprite->x());
    if (repeat["py"].isAbsent()) {
        repeat.set("py", sprite->y());
        repeat.set("pjy", sprite->jumpY());
    } else {
        // Later copies take the first copy's jumpY, so the volley keeps its height even if the
        // spawner has since risen or fallen.
        sprite->setJumpY(repeat["pjy"].toNumber());
    }
}

void ZGameSprite::Spawns::propLogicHandle(const Event& event) {
    const auto sprite = Value(event.target).as<ZGameSprite>();
    if (!sprite) return;
    // Removed at once so that the sprite is placed a single time.
    sprite->removeEventListener(EVENT_MC_FRAME_GET_WORKER_FIN, bind(&Spawns::propLogicHandle));
    ZSetTimeout::setTimeout(bind(&Spawns::placeLater), kFramesReadyDelayMs, sprite);
}

// Placing a sprite.

void ZGameSprite::propLogic(const Ref<ZGameSprite>& prop, const Value& repeat) {
    // The delayed path arrives here from a timer, by which time either side may have ended.
    if (!prop || prop->isDispose() || isDispose()) return;
    const Value request = prop->obj;
    const Value item = request.opt("cfo");
    const Value motion = request.opt("op");

    prop->setIsCheckBorder(false);
    prop->isCheckWorldBorder = false;
    // The sprite acts under the spawner's skill unless startMotion later replaces it by the skill
    // named in the motion.
    prop->setCurrSkillObj(currSkillObj());
    prop->propCFO = item;
    // Ownership passes to the first spawner: what a projectile spawns belongs to the projectile's
    // own owner, which is also what getPropById compares.
    prop->prop_user = prop_user ? prop_user : Ref(this);
    prop->propTarget = ai ? getAITarget() : nullptr;
    prop->setGroup(group());
    prop->setShadowType(-1);
    if (prop->name.empty() && given(item.opt("mcName"))) prop->name = item["mcName"].str();
    prop->setWorld(world());
    prop->setTouchable(false);
    prop->setTimeScale(timeScale());

    // The order matters: first the transform within the spawner, then its conversion to the
    // spawner's layer, which also yields the height, and last the lane, which sets y.
    spawns_->placeTransform(prop, request);
    const double height = spawns_->placeInSpawner(prop, request, repeat);
    if (const auto scene = placedWorld()) scene->addProp(prop);
    // A negative height means above the ground and is carried by jumpY alone, so the lane gets 0.
    // With height -80 the sprite's y equals the spawner's y.
    spawns_->placeOnLane(prop, item, std::max(height, 0.0));

    prop->play();
    if (prop->jumpY() < 0 && prop->getIsExistLabel("空中")) prop->gotoPlayLabel("空中");
    if (prop->isDispose()) return;

    // Comes after placing, because aiming overwrites x and a hit motion tests areas at once.
    // Labels, areas and motions can each end the sprite, hence the repeated checks.
    const bool isMoving = spawns_->startMotion(prop, motion);
    if (prop->isDispose()) return;
    if (prop->checkPoint.isPresent()) {
        prop->execAreas();
        if (prop->isDispose()) return;
    }
    prop->setBodyWeight(bodyWeight());

    const std::string instance = item.opt("mcName").str();
    if (!text::contains(instance, kUnique)) {
        // A sprite with no labels and no motion has nothing else to end it, so it goes when its
        // frames are done. Moving, fading and labelled sprites do not get this listener.
        if (prop->getLabels().size() == 0 && !isMoving) {
            prop->isCheckFrameCompleteFly = false;
            prop->addEventListener(EVENT_FRAME_COMPLETE, spawns_->bind(&Spawns::propCompleteDispose));
        }
    } else {
        // The name is taken from here until uniqueDispose frees it. A unique sprite is not ended
        // by the end of its frames.
        spawns_->catchProp.emplace_back(instance, prop);
        prop->addEventListener(EVENT_MC_DISPOSE, spawns_->bind(&Spawns::uniqueDispose));
    }
    dispatchEventWith(EVENT_ADDPROP_LISTENER, false, prop);
}

void ZGameSprite::Spawns::placeTransform(const Ref<ZGameSprite>& sprite, const Value& request) const {
    const Value item = request.opt("cfo");
    // A matrix in the request goes before the item's own. The plain x, y and r are read only when
    // neither exists.
    const Value matrix = request.opt("m").isPresent() ? request["m"] : item.opt("matrix");
    if (matrix.isPresent()) {
        sprite->setTransformationMatrix(ValueTraits<Matrix>::from(matrix));
        sprite->setPivot(item.opt("cx").numberOr(0), item.opt("cy").numberOr(0));
        if (given(item.opt("al"))) sprite->setAlpha(item["al"].toNumber());
    } else {
        // The item's x and y mark the unpivoted corner, so the scaled pivot is added to keep the
        // picture in place.
        sprite->setX(item.opt("x").numberOr(0) + sprite->pivotX() * std::abs(sprite->scaleX()));
        sprite->setSuperY(item.opt("y").numberOr(0) + sprite->pivotY() * sprite->scaleY());
        double rotation = item.opt("r").numberOr(0);
        if (rotation != 0) {
            const int authored = actor.mcObj().opt("direction").toInt();
            // A rotation is mirrored when the actor faces against the way its clip was drawn:
            // drawn for 1 and facing -1, 30 becomes -30. Drawn for -1 and facing 1, the factor is
            // 1 and nothing changes.
            if ((authored == 0 ? 1 : authored) != actor.gameDirection()) rotation *= actor.gameDirection();
            sprite->setRotation(rotation);
        }
        if (given(item.opt("alpha"))) sprite->setAlpha(item["alpha"].toNumber());
    }
    sprite->setColor(actor.color());
    if (given(item.opt("blendMode"))) sprite->setBlendMode(Util::getBlendMode(item["blendMode"].str()));
}

// Converts the sprite from the spawner's space to that of the spawner's layer and returns its
// height relative to the spawner's y, negative above it.
double ZGameSprite::Spawns::placeInSpawner(const Ref<ZGameSprite>& sprite, const Value& request,
                                           const Value& repeat) const {
    const Value item = request.opt("cfo");
    const Matrix own = actor.transformationMatrix();
    const auto layer = actor.parent();
    // Only the item's matrix selects this branch, which keeps the full combined transform. A
    // matrix that came with the request alone is reduced to a uniform scale below.
    if (item.opt("matrix").isPresent()) {
        const Matrix combined = sprite->transformationMatrix().then(own);
        sprite->setTransformationMatrix(combined);
        sprite->setDirection(actor.direction());
        sprite->gameDirection_ = actor.gameDirection_;
        sprite->delayDirection = actor.delayDirection;
        if (layer) layer->addChild(sprite);

        const double cx = item.opt("cx").numberOr(0);
        const double cy = item.opt("cy").numberOr(0);
        // The pivot is what x refers to, so the mapped pivot point, and not the origin, gives the
        // position.
        const Point mapped = combined.transformPoint({cx, cy});
        sprite->setPivot(cx, cy);
        sprite->setX(mapped.x);
        const double height = mapped.y - actor.y();
        sprite->setJumpY(height);
        return height;
    }

    const Matrix combined = sprite->transformationMatrix().then(own);
    // The root of the determinant is the mean scale: 3 by 3 gives 9 and so 3. The absolute value
    // makes a mirrored transform, with -9, give 3 as well; the side is set by turnLeft instead.
    const double k = std::sqrt(std::abs(combined.determinant()));
    // Mapped through the spawner's matrix alone, since the sprite's x and y are already in the
    // spawner's space.
    const Point mapped = own.transformPoint({sprite->x(), sprite->superY()});
    const int facing = repeat.isRecord() ? repeat["dir"].toInt() : actor.gameDirection();
    if (facing == -1) sprite->turnLeft(true);
    const double height = mapped.y - actor.y();
    sprite->setJumpY(height);
    sprite->setX(mapped.x);
    sprite->setScale(k);
    return height;
}

// Chooses the sprite's y, line and display parent. The forced positions use the scene's lines and
// ignore the height; they need a scene, and without one the sprite goes to the spawner's line.
void ZGameSprite::Spawns::placeOnLane(const Ref<ZGameSprite>& sprite, const Value& item,
                                      double height) const {
    const auto scene = ZWorld::instance;
    const std::string position = item.opt("position").str();
    if (scene && position == "强制下") {
        sprite->setY(scene->line1);
        sprite->assignLine(1);
        if (scene->mosterSp) scene->mosterSp->addChild(sprite);
        return;
    }
    if (scene && (position == "强制上" || position == "强制中")) {
        const double between = scene->line1 + std::floor((scene->line2 - scene->line1) / 2);
        sprite->setY(position == "强制上" ? scene->line2 : between);
        sprite->assignLine(2);
        if (scene->mosterSp2) scene->mosterSp2->addChild(sprite);
        return;
    }

    sprite->setY(actor.y() + height);
    sprite->assignLine(actor.line());
    const auto owner = actor.prop_user;
    // A sprite spawned by a spawned sprite joins the layer of the first owner, as long as that
    // owner is still on display.
    if (owner && owner->parent()) {
        owner->parent()->addChild(sprite);
    } else if (actor.fightData().isAbsent() && text::contains(item.opt("mcName").str(), kUnique)) {
        actor.bindDisplay(sprite, Point{sprite->x() - actor.x(), 0});
    } else if (actor.parent()) {
        actor.parent()->addChild(sprite);
    }
}

// Applies the motion record. The result tells propLogic that something other than the last frame
// will end the sprite, be it a flight or a fade-out.
bool ZGameSprite::Spawns::startMotion(const Ref<ZGameSprite>& sprite, const Value& motion) const {
    if (!motion.isRecord()) return false;
    bool isMoving = false;
    if (motion["hp"]) sprite->checkPoint = motion;
    if (motion["cx"]) sprite->ghostStart(motion);

    const bool hasSpeed = motion.has("px") || motion.has("py");
    // ap puts the sprite at an enemy only when the motion has no speed; with px or py the flight
    // goes first.
    if (motion["ap"] && !hasSpeed) {
        aimAtEnemy(sprite);
    } else if (hasSpeed && sprite->zml) {
        const Value formatted = getFormatOP(motion, Util::powerScale);
        const Value push = formatted["p_o"];
        sprite->zml->setMovie(formatted["px"].toNumber(), formatted["py"].toNumber(),
                              push["gravity"].toNumber(), push["force"].toNumber(), 1, motion.has("ar"),
                              formatted);
        isMoving = true;
    }

    if (motion.has("op")) {
        Value params = motion["op"];
        // The parsed parameters are written back, so a later copy with the same motion finds them
        // ready.
        if (!params.isRecord()) {
            params = Util::formatParams(params);
            motion.set("op", params);
        }
        // A sprite that fades out ends itself, as a flight does.
        if (startDelayTweens(*sprite, params)) isMoving = true;
        // This record holds nothing but an id. It therefore satisfies tests by skill id, while
        // isCurrSkilling, which wants power or cd, does not count it.
        if (given(params["技能"])) sprite->setCurrSkillObj(Value::record({{"id", params["技能"]}}));
    }
    // Last on purpose: setHitObject tests the areas at once, so position, motion and skill must be
    // in place.
    if (motion["hit"]) sprite->setHitObject(motion);
    return isMoving;
}

// Moves the sprite to the x of an enemy ahead in the same layer. The list is walked from its end
// and the first match is taken, which need not be the nearest. With no match the sprite stays
// where it is.
void ZGameSprite::Spawns::aimAtEnemy(const Ref<ZGameSprite>& sprite) const {
    const auto scene = actor.placedWorld();
    if (!scene) return;
    const auto persons = scene->persons;
    for (auto it = persons.rbegin(); it != persons.rend(); ++it) {
        const Ref<BasicPerson>& other = *it;
        if (!other || other.get() == &actor || other->isDispose() || other->group() == actor.group())
            continue;
        if (other->parent() != actor.parent()) continue;
        if ((other->x() - actor.x()) * actor.gameDirection() <= 0) continue;
        sprite->setX(other->x());
        return;
    }
}

// Hits and tweens of a spawned sprite.

void ZGameSprite::setHitObject(const Value& record) {
    hitObj = record;
    execAreas();
}

// Applies the hit settings of the spawn item: new speeds, a label for the sprite, new tweens, a
// label for the owner and a turn. It needs an item record and a zml.
void ZGameSprite::propAttackLogic() {
    const Value item = propCFO;
    if (!item.isRecord() || !zml) return;

    const bool isPushed = item.has("hitPowerX") || item.has("hitPowerY") || item.has("hitForce") ||
                          item.has("hitGravity") || item.has("hitPowerXA") || item.has("hitPowerYA");
    if (isPushed) {
        // Values that the item does not name go on as they are, since setMovie takes the complete
        // set.
        double xp = zml->xp;
        double yp = zml->yp;
        double gravity = zml->gravity;
        double force = zml->force;
        Value options = zml->op.isRecord() ? zml->op : Value::record();
        const double scale = Util::powerScale;
        if (item.has("hitPowerX")) {
            xp = item["hitPowerX"].toNumber() * scale;
            // A new speed clears the old acceleration on its axis. hitPowerXA and hitPowerYA are
            // read further down so that they can set it again.
            options.set("ax", 0);
        }
        if (item.has("hitPowerY")) {
            yp = item["hitPowerY"].toNumber() * scale;
            options.set("ay", 0);
        }
        if (item.has("hitForce")) force = item["hitForce"].toNumber() * scale;
        if (item.has("hitGravity")) gravity = item["hitGravity"].toNumber() * scale;
        if (item.has("hitPowerXA")) options.set("ax", item["hitPowerXA"].toNumber() * scale);
        if (item.has("hitPowerYA")) options.set("ay", item["hitPowerYA"].toNumber() * scale);
        zml->setMovie(xp, yp, gravity, force, 1, false, options);
    }

    if (const std::string label = item["hitGoto"].str();
        !label.empty() && getIsExistLabel(label) && currPlayLabel() != label) {
        isHoleMovie = false;
        gotoPlayLabel(label);
        if (isDispose()) return;
    }
    if (given(item["hitOtherInfo"]) && !spawns_->isPropResetTween) {
        spawns_->isPropResetTween = true;
        resetTween(item["hitOtherInfo"].str());
    }
    const auto owner = prop_user;
    if (const std::string label = item["hitSrcGoto"].str();
        owner && !label.empty() && !owner->isUnderAttack() && owner->getIsExistLabel(label) &&
        owner->currPlayLabel() != label) {
        owner->isHoleMovie = false;
        owner->gotoPlayLabel(label);
        if (isDispose()) return;
    }
    if (item.has("hitTurnDir")) turnDirection(true);
}

void ZGameSprite::resetTween(std::string_view params) {
    // Running tweens are stopped first; otherwise an old and a new one would work on the same
    // scale or alpha.
    removeCatchTween();
    std::string text(params);
    if (text.starts_with(Util::kPeizhiPrefix)) text = Util::getPeizhi(text).value_or("");
    startDelayTweens(*this, Util::formatParams(Value(text)));
}

// With a tween it only forgets that one and does not stop it; without one it stops them all.
void ZGameSprite::removeCatchTween(const Ref<Tween>& tween) {
    if (!spawns_.isMade()) return;
    auto& running = spawns_->delayTCatch;
    if (tween) {
        std::erase(running, tween);
        return;
    }
    // The list is emptied before the tweens are stopped, so whatever a stop sets off does not
    // change the vector being walked.
    const auto all = std::exchange(running, {});
    for (const Ref<Tween>& each : all) each->stop();
}

void ZGameSprite::Spawns::tweenDone() {
    std::erase_if(delayTCatch, [](const Ref<Tween>& tween) { return tween->isOver(); });
}

void ZGameSprite::Spawns::fadeDone() {
    // The finished fade leaves the list first, so that the dispose after it stops only tweens that
    // are still running.
    tweenDone();
    actor.dispose();
}

void ZGameSprite::delayScale(double factor, double time) {
    if (isDispose()) return;
    // The target is relative to the present scale: scale 2 with factor 1.5 ends at 3. Times arrive
    // in ms and the tween takes seconds.
    spawns_->delayTCatch.push_back(Tween::to(this, time / 1000, {{"scale", scale() * factor}},
                                             {.onComplete = spawns_->bind(&Spawns::tweenDone)}));
}

// Waits, fades to alpha 0 and then disposes the sprite: with 300 and 200 it is gone after about
// half a second.
void ZGameSprite::delayOutHiddenDispose(double delay, double time) {
    if (isDispose()) return;
    spawns_->delayTCatch.push_back(
        Tween::to(this, time / 1000, {{"alpha", 0}},
                  {.delay = delay / 1000, .onComplete = spawns_->bind(&Spawns::fadeDone)}));
}

// Fades from whatever alpha the sprite has now to al; it does not set a starting alpha itself.
void ZGameSprite::delayInShow(double time, double al, double delay) {
    if (isDispose()) return;
    spawns_->delayTCatch.push_back(
        Tween::to(this, time / 1000, {{"alpha", al}},
                  {.delay = delay / 1000, .onComplete = spawns_->bind(&Spawns::tweenDone)}));
}

// Show conditions.

bool ZGameSprite::checkShowCon(const Value& record) {
    if (!record.isRecord() || !given(record["showCon"])) return true;
    Value conObj = record["showCon"];
    if (!conObj.isRecord()) {
        conObj = Util::formatParams(conObj);
        if (!conObj.isRecord()) return true;
        record.set("showCon", conObj);
    }

    const auto grabWithin = [&](Key key) {
        const double window = msOr(conObj[key], kGrabWindowMs);
        // With pastTime 1000 and the default window, a test at 1400 is within it and one at 1600
        // is not. Without a grab pastTime is NaN and the answer is false, so "抓投失败" then allows
        // the show.
        return !isNaN(pastTime) && ZSetTimeout::localNow() - pastTime <= window;
    };
    if (conObj.has("击中")) {
        const auto hit = currHited();
        if (!hit || hit->isDispose() || !hit->parent()) return false;
    }
    if (conObj.has("地面显示") && isFly()) return false;
    if (conObj.has("抓投成功") && !grabWithin("抓投成功")) return false;
    if (conObj.has("抓投失败") && grabWithin("抓投失败")) return false;
    if (conObj.has("不和谐") && Util::isHexie()) return false;
    if (conObj.has("技能")) {
        const std::string wanted = conObj["技能"].str();
        const Value current = getCurrSkillObj();
        if (current.isAbsent()) {
            // "无技能" accepts both no current skill and a current one that isCurrSkilling does not
            // count. Other texts list ids: "12|15" needs the current id to be one of the two.
            if (wanted != "无技能") return false;
        } else if (wanted == "无技能") {
            if (isCurrSkilling()) return false;
        } else {
            const auto ids = text::split(wanted, "|");
            if (std::ranges::count(ids, current["id"].toText()) == 0) return false;
        }
    }
    if (conObj.has("场景")) {
        // Stays true if the plugin call fails, so an error does not hide the sprite.
        bool isStage = true;
        guardQuietly([&] { isStage = Util::callPlugin("checkShowConStage", conObj["场景"]) != false; });
        if (!isStage) return false;
    }
    return !conObj.has("脚本") || spawns_->passesScript(record, conObj);
}

// Asks a designer's script, passing the record first and then the words of "参数" split at spaces.
bool ZGameSprite::Spawns::passesScript(const Value& record, const Value& conObj) const {
    const std::string name = conObj["脚本"].str();
    std::vector<Value> arguments{record};
    if (given(conObj["参数"]))
        for (const std::string& word : text::split(conObj["参数"].str(), " ")) arguments.emplace_back(word);

    const Value script = actor.ecz ? actor.zobj.opt(Key(name)) : Value();
    if (script.isFunction()) {
        bool answer = true;
        // An answer counts only if the actor's own script ran through. After an error the shared
        // script of the same name is tried.
        if (guard("checkShowCon脚本:", [&] { answer = script.apply(arguments).truthy(); })) return answer;
    }
    const Value shared = Util::pluginObj.opt(Key(name));
    // Without a shared script the condition counts as met, and an error in it also leaves the
    // answer true.
    if (!shared.isFunction()) return true;
    bool answer = true;
    guard("checkShowCon脚本:", [&] { answer = shared.apply(arguments).truthy(); });
    return answer;
}

bool ZGameSprite::isPasting() const {
    return !isNaN(pastTime) && ZSetTimeout::localNow() - pastTime <= kPastingMs;
}

// Finds a displayed sprite by name among those this actor owns, including what its spawned sprites
// made in turn. The search runs from the end of the list, so of several with one name the last in
// the list is returned.
Ref<ZGameSprite> ZGameSprite::getPropById(std::string_view propName) const {
    const auto scene = placedWorld();
    if (!scene) return nullptr;
    const auto props = scene->propV;
    for (auto it = props.rbegin(); it != props.rend(); ++it) {
        const Ref<ZGameSprite>& prop = *it;
        if (prop && prop->prop_user.get() == this && prop->parent() && prop->name == propName) return prop;
    }
    return nullptr;
}

// Lifetime.

void ZGameSprite::Spawns::propCompleteDispose(const Event& event) {
    if (const auto sprite = Value(event.target).as<ZGameSprite>()) sprite->dispose();
}

void ZGameSprite::Spawns::propDispose(const Event& event) {
    const Value target(event.target);
    // Matched by identity against the event's target, so other live sprites from the same clip
    // stay listed.
    std::erase_if(propCatch, [&](const Ref<ZGameSprite>& sprite) { return Value(sprite).same(target); });
}

void ZGameSprite::Spawns::uniqueDispose(const Event& event) {
    // The name is free again once the unique spawn is gone.
    const Value target(event.target);
    std::erase_if(catchProp, [&](const auto& held) { return Value(held.second).same(target); });
}

// Takes the actor out of the scene's list and cancels what is pending. This step must also happen
// for an actor without a facet, hence its place before the isMade test.
void ZGameSprite::disposeSpawns() {
    if (const auto scene = ZWorld::instance) scene->removeProp(this);
    if (spawns_.isMade()) {
        removeCatchTween();
        // Cancelled timers keep the rest of a volley from being requested of a disposed spawner.
        for (const auto& repeat : std::exchange(spawns_->reCreateCatch, {}))
            ZSetTimeout::clearTimeout(repeat.record["t"]);
        // Only the references are dropped; sprites that are still alive are not disposed here.
        spawns_->catchProp.clear();
        spawns_->propCatch.clear();
    }
    propCFO = hitObj = checkPoint = nullptr;
    propTarget = nullptr;
}

}  // namespace quorin
