/*
 * Gives a clip's script its hold on the running fight: spawning fighters, moving the host actor,
 * switching world areas, and starting camera moves, shakes and ripples. The methods lean on two
 * lookups made afresh at each call, hostActor for the actor the script runs on and liveWorld for
 * the current world, and do nothing or fall back to a plain value when one they need is null.
 * Spawning is spread over time: createPersons queues loads that end in spawnReinforcement, and
 * addPersons sets timers that end in spawnAlly. Both finishers look the world up again, since it
 * may have changed in between.
 */
#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/effect/ZDisplacementMapEffect.h"
#include "game/fighter/BasicPerson.h"
#include "game/light/StageLight.h"
#include "game/role/RoleInfo.h"
#include "game/world/LoopHV.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldContent.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Display.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
/// The folder of the fighters' libraries.
constexpr std::string_view kPersonDir = "person";
/// What a spawned ally's numbers are of its summoner's.
constexpr double kAllyScale = 0.1;

using C = ExecZScript;
// The braces after a method hold its default arguments by position, so a script that calls
// createPersons with ids alone gets a maxNum of 3. An empty pair gives no value for that position.
// A default changed here changes the scripts that leave the argument out, not the C++ callers.
const auto kClass = defineClass<ExecZScript>("movie.ExecZScript")
                        .method("getCurrUser", &C::getCurrUser)
                        .method("newPerson", &C::newPerson)
                        .method("createPersons", &C::createPersons, {{}, 3})
                        .method("addPersons", &C::addPersons, {{}, {}, {}, 500})
                        .method("personSoundPlay", &C::personSoundPlay, {{}, {}, 2, 2000})
                        .method("move", &C::move)
                        .method("propMove", &C::propMove, {{}, 0, 0, 0, 0, 0})
                        .method("gotoPlayLabelPower", &C::gotoPlayLabelPower)
                        .method("hitPoint", &C::hitPoint)
                        .method("hiddenDispose", &C::hiddenDispose, {{}, 0})
                        .method("chuansong", &C::chuansong)
                        .method("getBloodColor", &C::getBloodColor)
                        .method("getWorld", &C::getWorld)
                        .method("checkWorldBorder", &C::checkWorldBorder)
                        .method("updateFloor", &C::updateFloor)
                        .method("getWorldAreaById", &C::getWorldAreaById)
                        .method("removeWorldArea", &C::removeWorldArea)
                        .method("removeArea", &C::removeArea)
                        .method("setWorldAreaEnabled", &C::setWorldAreaEnabled)
                        .method("setWorldAreaDisable", &C::setWorldAreaDisable)
                        .method("setLightShadowVisible", &C::setLightShadowVisible)
                        .method("flushLight", &C::flushLight)
                        .method("loopDisplayHV", &C::loopDisplayHV)
                        .method("formatPower", &C::formatPower)
                        .method("cameraScale", &C::cameraScale, {{}, 1000, 0.08, 0.08})
                        .method("shake", &C::shake, {{}, 0, kNaN, 0, 1, 0})
                        .method("playSoundWaveEffect", &C::playSoundWaveEffect, {{}, 1, 100})
                        .method("showDisplayMapEffect", &C::showDisplayMapEffect, {{}, {}, 10, 1, 200});

// The caller holds a reference of its own for the length of its work, so it tests and uses the
// same world even if ZWorld::instance is changed meanwhile.
Ref<ZWorld> liveWorld() {
    return ZWorld::instance;
}

/// Into the world's lanes: a fighter as a person, anything else as a plain actor.
void addToWorld(const Ref<ZWorld>& world, const Ref<ZGameSprite>& actor, int line) {
    // The return keeps a fighter from also being added as a plain actor by the line below.
    if (const auto person = actor.as<BasicPerson>()) return world->addPerson(person, line);
    world->addGameSprite(actor, line);
}

}  // namespace

// What one createPersons call must remember until its last library is loaded. The load callback
// shares ownership of it, so it outlives the call itself.
struct ExecZScript::Reinforcement {
    // One row for each successful pick. The same row may stand here twice, and then two fighters
    // come of it.
    Value rows = Value::list();
    /// 1 the camera's right edge, -1 its left.
    int side = 1;
    // Distinct models still to load, not fighters to spawn: five rows over two models make this 2.
    int pending = 0;
};

// Null when the script's clip is not a ZGameSprite, so callers have to test the result.
Ref<ZGameSprite> ExecZScript::hostActor() const {
    return zmc().as<ZGameSprite>();
}

// Actors and persons.

Ref<ZGameSprite> ExecZScript::getCurrUser() const {
    return RoleInfo::getInstance()->user();
}

Ref<ZGameSprite> ExecZScript::newPerson(const Value& libObj, const MaybeText& mcName) const {
    return Util::newPerson(libObj, mcName.value_or(""));
}

// Each call keeps its own rows and side until its own libraries are there, so that two calls whose loads
// overlap each spawn what they chose, once.
void ExecZScript::createPersons(const Value& mosterID, int maxNum) {
    // Without a world nothing is loaded at all, as there would be nowhere to put the fighters.
    const Ref<ZWorld> world = liveWorld();
    if (!world) return;

    const auto call = std::make_shared<Reinforcement>();
    if (const Ref<ZGameSprite> actor = hostActor()) {
        // The reinforcement comes in behind the host: a host of direction 1, which move carries
        // towards greater x, gives side -1, the camera's left edge. Without a host the side stays
        // 1.
        call->side = -actor->gameDirection();
        // maxNum caps the whole group, not this call. With maxNum 3 and two others of the host's
        // group already in the world, one pick is left. The host itself is not counted, and
        // without a host the cap is not lowered.
        for (const Ref<BasicPerson>& person : std::vector(world->persons)) {
            if (person != actor && person->group() == actor->group()) --maxNum;
        }
        if (maxNum <= 0) return;
    }

    const std::vector<std::string> ids = text::split(mosterID.toText(), "|");
    const Ref<ZAssetManager> assets = ZAssetManager::getInstance();
    const Value sheet = assets->readJson(Util::tablePath("guaiwuNPCbiao.jobj")).opt("怪物表");
    std::vector<std::string> models;
    for (int pick = 0; pick < maxNum && !ids.empty(); ++pick) {
        // Picks are made with replacement, so an id can come up again. The fraction is cut down to
        // an index: 0.6 of four ids is 2.4, which picks index 2. This relies on getRandom staying
        // below 1.
        const std::string& id = ids[toInt(Util::getRandom() * static_cast<double>(ids.size()))];
        const Value rows = sheet.opt(id);
        // An id without rows uses up its pick and is not drawn again, so fewer than maxNum
        // fighters may come.
        if (!rows.isList() || rows.size() == 0) continue;
        call->rows.push(rows[0]);
        const std::string model = rows[0]["model"].toText();
        // Each model is listed once, because the loop below asks for one load and expects one
        // callback for each entry.
        if (std::ranges::find(models, model) == models.end()) models.push_back(model);
    }
    // With no load queued the callback would not run, so there is nothing to wait for.
    if (models.empty()) return;

    // Set in full before the first addLoad. If a callback could run while models were still being
    // queued, a count raised step by step might reach 0 early and spawn before the rest were
    // loaded.
    call->pending = static_cast<int>(models.size());
    // Keeps this script object alive until the loads are done, even if its clip lets go of it.
    const Ref<ExecZScript> self(this);
    const Function loaded([self, call] {
        if (--call->pending == 0) self->spawnReinforcement(call);
    });
    for (const std::string& model : models) assets->addLoad(model, kPersonDir, loaded);
    assets->loadStart();
}

// Runs once for each createPersons call, when its pending count reaches 0. A row that yields no
// actor is skipped without holding up the others.
void ExecZScript::spawnReinforcement(const std::shared_ptr<Reinforcement>& call) {
    const Ref<ZWorld> world = liveWorld();
    if (!world) return;

    for (const Value& row : call->rows.items()) {
        const Ref<ZGameSprite> actor = Util::newPerson(row["model"], row["mcName"].str());
        if (!actor) continue;
        actor->setFightData(row);
        // The fighter goes to lane 1 or 2 with even odds.
        addToWorld(world, actor, Util::getRandom() < 0.5 ? 1 : 2);
        // Placed one body width beyond the camera's edge, so that it walks into view: with the
        // right edge at 900 and a width of 80 it starts at 980. The edge is read now, not when the
        // script made the call, since the camera may have moved during the load.
        actor->setX(call->side == -1 ? world->getCameraLeft() - actor->width()
                                     : world->getCameraRight() + actor->width());
        // Started last, when the fight data, the lane and the position are already in place.
        if (const Ref<ZAI> ai = actor->getAi()) {
            ai->isAutoStart = true;
            ai->start();
        }
    }
}

// Each ally gets a timer of its own with a random delay below delayRandTime, so with 500 they
// appear scattered over the first 500 milliseconds instead of all at once. The library is settled
// here, before the timers, and shared by all of them.
void ExecZScript::addPersons(std::string_view mcName, int num, const Value& libObj, double delayRandTime) {
    const Ref<ZGameSprite> actor = hostActor();
    if (!liveWorld() || !actor) return;

    // An absent libObj means the host's own library, a text is looked up among the loaded ones,
    // and anything else is taken as the library itself.
    const Value library = libObj.isAbsent() ? actor->libObj()
                          : libObj.isText() ? ZAssetManager::getInstance()->getLibObj(libObj.str())
                                            : libObj;
    if (library.isAbsent()) return;

    const Ref<ExecZScript> self(this);
    // The timers fire after this call has returned, when the text behind the view may be gone, so
    // they capture a copy.
    const std::string name(mcName);
    for (int n = 0; n < num; ++n) {
        ZSetTimeout::setTimeout(Function([self, library, name] { self->spawnAlly(library, name); }),
                                Util::getRandom() * delayRandTime);
    }
}

// Unlike spawnReinforcement, which takes its numbers from a table row, this derives the ally from
// its host: position, group, lane and a scaled share of the fight data.
void ExecZScript::spawnAlly(const Value& libObj, std::string_view mcName) {
    // A host that went while its allies were on their way calls nobody.
    const Ref<ZGameSprite> host = hostActor();
    const Ref<ZWorld> world = liveWorld();
    if (!host || host->isDispose() || !world) return;

    const Ref<ZGameSprite> ally = Util::newPerson(libObj, mcName);
    // An actor without its clip data is dropped before it can join the world.
    if (!ally || ally->mcObj().isAbsent()) return;
    ally->prop_user = host;
    ally->setX(host->x());
    host->setPropFightData(ally, kAllyScale);
    // Group and flags are copied before addToWorld, so the ally does not stand in the world for a
    // moment on another side than its host.
    ally->setGroup(host->group());
    ally->isAutoSkip = host->isAutoSkip;
    ally->isCheckWorldBorder = host->isCheckWorldBorder;
    addToWorld(world, ally, host->line());
    guardQuietly([&] {
        // The AI is started only when a model was found under the clip's table name. Otherwise the
        // ally is still in the world, but no AI is started here.
        if (ally->setAIModelIfStored(ally->clipTableName("_AI"))) ally->getAi()->start();
    });
}

void ExecZScript::personSoundPlay(std::string_view soundName, const MaybeText& libName, double volume,
                                  double playTimeout) {
    if (const Ref<ZGameSprite> actor = hostActor())
        actor->personSoundPlay(soundName, libName.value_or(""), volume, playTimeout);
}

// Moves along the facing direction, and the second argument is ignored. An x of 10 with a power
// scale of 2, an actor scale of 1 and direction -1 moves the actor 20 towards smaller x.
void ExecZScript::move(double x, double) {
    const Ref<ZGameSprite> actor = hostActor();
    if (!actor) return;
    actor->moveToX(actor->x() + x * Util::powerScale * actor->scale() * actor->gameDirection());
}

// Speeds, gravity, force and the ax and ay pair are all brought to the game's scale. Unlike move,
// nothing here is multiplied by the actor's direction or scale.
void ExecZScript::propMove(double xp, double yp, double gravity, double force, double ax, double ay) {
    const Ref<ZGameSprite> actor = hostActor();
    if (!actor || !actor->zml) return;
    const double ps = Util::powerScale;
    actor->zml->setMovie(xp * ps, yp * ps, gravity * ps, force * ps, 1, false,
                         Value::record({{"ax", ax * ps}, {"ay", ay * ps}}));
}

// Plays the label first and then sets the motion. px and py are scaled here, while gravity and
// force are passed on just as the world holds them. An actor without zml still plays the label.
void ExecZScript::gotoPlayLabelPower(std::string_view label, double px, double py) {
    const Ref<ZGameSprite> actor = hostActor();
    const Ref<ZWorld> world = liveWorld();
    if (!actor || !world) return;
    actor->gotoPlayLabel(std::string(label));
    if (actor->zml)
        actor->zml->setMovie(px * Util::powerScale, py * Util::powerScale, world->gravity, world->force);
}

// Puts a fresh, empty record in place of the old one, so whatever the actor had noted there is
// dropped.
void ExecZScript::hitPoint() {
    if (const Ref<ZGameSprite> actor = hostActor()) actor->checkPoint = Value::record();
}

// Both times are in milliseconds and the tween counts seconds, so 500 becomes 0.5. The callback
// holds the clip, which keeps it alive until the fade ends and it is disposed.
void ExecZScript::hiddenDispose(double hiddenTime, double delayTime) {
    const Ref<DisplayObject> clip = zmc();
    if (!clip) return;
    Tween::to(clip, hiddenTime / 1000, {{"alpha", 0}},
              {.delay = delayTime / 1000, .onComplete = Function([clip] { clip->dispose(); })});
}

void ExecZScript::chuansong(const Ref<ZGameSprite>& zg) {
    Util::chuansong(zg);
}

// The result is a double so that it can be NaN as well as a colour. The order of the tests
// matters: the isHexie setting wins over any target, then comes the given clip, then the first
// entry of the host's pastArr, and red if there is neither.
double ExecZScript::getBloodColor(const Ref<ZClip>& zm) const {
    if (Util::isHexie()) return kWhite;

    Ref<ZClip> target = zm;
    if (!target) {
        if (const Ref<ZGameSprite> actor = hostActor(); actor && !actor->pastArr.empty())
            target = actor->pastArr.front();
    }
    if (!target) return kRed;
    const uint32_t color = Util::getBloodColor(target);
    // White found on a target comes back as NaN, so a caller that gets plain white knows it came
    // from the isHexie branch.
    return color == kWhite ? kNaN : color;
}

// The world, its areas and floors.

Ref<ZWorld> ExecZScript::getWorld() const {
    return liveWorld();
}

void ExecZScript::checkWorldBorder() {
    if (const Ref<ZWorld> world = liveWorld()) world->checkWorldBorder();
}

void ExecZScript::updateFloor(const Ref<ZClip>& zm) {
    if (const Ref<ZWorld> world = liveWorld()) world->updateFloor(zm);
}

// Gives a null value when there is no world, which the setters below have to be ready for.
Value ExecZScript::getWorldAreaById(const Value& id) const {
    const Ref<ZWorld> world = liveWorld();
    return world ? world->getAreaBorderObjectById(id) : Value(nullptr);
}

void ExecZScript::removeWorldArea(const Value& ao) {
    if (const Ref<ZWorld> world = liveWorld()) world->removeArea(ao);
}

void ExecZScript::removeArea(const Value& ao) {
    removeWorldArea(ao);
}

// The enabled state is kept as the absence of the key: enabling removes it and disabling stores
// false. An unknown id ends at the record test.
void ExecZScript::setWorldAreaEnabled(const Value& id, bool enabled) {
    const Value area = getWorldAreaById(id);
    const Value o = area.opt("o");
    if (!o.isRecord()) return;
    if (enabled) {
        o.remove("enabled");
    } else {
        o.set("enabled", false);
    }
}

void ExecZScript::setWorldAreaDisable(const Value& id, bool disable) {
    const Ref<ZWorld> world = liveWorld();
    const Value area = getWorldAreaById(id);
    // Returns early when nothing would change, so repeated calls do not set off another border
    // check. The old value is compared by truthiness.
    if (!world || !area.isRecord() || area["disable"].truthy() == disable) return;

    area.set("disable", disable);
    // Where the area has autoEnable it is kept the opposite of disable, and an area without the
    // key does not gain one.
    if (area.has("autoEnable")) area.set("autoEnable", !disable);
    // An area with dust passes the state on to it and skips the border check. For the others the
    // borders are checked at once, since the change may leave actors outside or free them.
    if (const Value dust = area["o"].opt("dust"); dust.isRecord() || dust.isObject()) {
        dust.set("disable", disable);
    } else {
        world->checkWorldBorder();
    }
}

void ExecZScript::setLightShadowVisible(std::string_view id, bool visible) {
    Util::setLightShadowVisible(id, visible);
}

void ExecZScript::flushLight() {
    if (const Ref<ZWorld> world = liveWorld(); world && world->slight) world->slight->flushLight();
}

Ref<LoopHV> ExecZScript::loopDisplayHV(const Ref<DisplayObject>& d, bool isLoopH) {
    return make<LoopHV>(d, isLoopH);
}

// Falls back to the bare power scale without a world: 10 at a scale of 2 gives 20.
double ExecZScript::formatPower(double num) const {
    const Ref<ZWorld> world = liveWorld();
    return world ? world->formatPower(num) : num * Util::powerScale;
}

// Camera and shake.

void ExecZScript::cameraScale(double scale, double autoDelayBackTime, double time, double moveTime) {
    const Ref<ZWorld> world = liveWorld();
    // While the story holds the camera, scripts may not scale it.
    if (!world || world->isStoryCameraScale) return;
    // A host the camera is not following may not scale it either, while a script without a host
    // actor may.
    if (const Ref<ZGameSprite> actor = hostActor(); actor && !actor->isMainFollow()) return;
    // The world takes the times in another order than the script gives them: autoDelayBackTime
    // goes last.
    world->cameraScale2(scale, time, moveTime, autoDelayBackTime);
}

void ExecZScript::shake(double num, double sp, double s, int shakeType, double timeScale, int fallHitNum) {
    const Ref<ZWorld> world = liveWorld();
    if (!world) return;
    // The speed is divided by the background's scale after the power scale is applied: sp 6 at a
    // power scale of 2 and a background scale of 1.5 becomes 8.
    world->shake(num, timeScale, sp * Util::powerScale / world->bgScale(), s, shakeType);
    if (fallHitNum > 0) world->fallHit(hostActor(), fallHitNum);
}

// Frame 0's scripts run while an actor is still being made, before it stands anywhere: such an actor, like a
// world without its content, has no place for a ripple, and none is shown.
void ExecZScript::playSoundWaveEffect(const MaybeText& pstr, int, double time) {
    const Ref<ZWorld> world = liveWorld();
    if (!world || !world->zwc) return;

    std::optional<Point> at;
    if (pstr) {
        const Ref<ZClip> clip = zmc().as<ZClip>();
        // A name that is given but not found leaves the point empty, and no ripple is shown. It
        // does not fall back to the actor's middle.
        const Value point = clip ? clip->getCurrPositionByName(*pstr) : Value();
        if (point.isPresent())
            at = Util::getPointByOtherDisplay(clip, {point["x"].toNumber(), point["y"].toNumber()},
                                              world->zwc);
    } else if (const Ref<ZGameSprite> actor = hostActor(); actor && actor->parent()) {
        // Half the height above the actor's y, with the jump offset added: y 500, jumpY -100 and
        // height 120 give 340.
        const Point middle{actor->x(), actor->y() + actor->jumpY() - actor->height() / 2};
        // x and y are in the parent's space, so the conversion starts from the parent and not from
        // the actor.
        at = Util::getPointByOtherDisplay(actor->parent(), middle, world->zwc);
    }
    if (at) world->soundWave(*at, time);
}

void ExecZScript::showDisplayMapEffect(double x, double y, double ts, double time, double size) {
    ZDisplacementMapEffect::getInstance()->show(Point{x, y}, ts, time, size);
}

}  // namespace quorin
