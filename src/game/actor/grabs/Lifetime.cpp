/*
 * Puts one actor in another's place, carries its timed buffers across, splits copies off an actor
 * at named points of its frames, and takes an actor down. A replacement runs takeIdentity,
 * takeControl and takeLooks in that order and then disposes of the old actor, so whatever is to
 * survive must be read or moved out before. Frame points come in through checkPosition, which
 * hands each split key to splitOff once per frame number and remembers it in catchSeparate.
 * Disposal follows a fixed order, with leaveWorld in the middle, and ends in the base class.
 */
#include <algorithm>
#include <ranges>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/combat/PowerLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/light/ShadowLogic.h"
#include "game/role/RoleInfo.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/world/CheckFloorY.h"
#include "game/world/ZWorld.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Libraries.h"

// The actor: taking another's place, splitting and disposal.

namespace quorin {
namespace {

using C = ZGameSprite;

// A constant at namespace scope, so the members are registered during static initialization,
// before there is a world or an actor.
const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("turnGameSprite", &C::turnGameSprite)
                          .method("getSaveBufferCatchObj", &C::getSaveBufferCatchObj)
                          .method("setSaveBufferCatchObj", &C::setSaveBufferCatchObj)
                          .method("checkPosition", &C::checkPosition)
                          .field("sepLine", &C::sepLine);

/// What a split-off key of a frame's named points says: "name_mc<clip>_lib<library>_标签<label>".
struct SplitKey {
    std::string mcName;
    std::string lib;
    std::string label;
};

// Something must stand before the marker: "a_mcwolf" is a split key, "_mcwolf" is not. A label
// part alone does not make one.
bool isSplitKey(std::string_view key) {
    const size_t mc = key.find("_mc");
    const size_t lib = key.find("_lib");
    return (mc != std::string_view::npos && mc > 0) || (lib != std::string_view::npos && lib > 0);
}

// The key is cut at each underscore, so a clip, library or label name must not hold one itself.
// From "a_mcwolf_标签run" come the clip "wolf" and the label "run", while the library stays empty
// and splitOff falls back to the actor's own. If a part is given twice, the later one wins.
SplitKey readSplitKey(std::string_view key) {
    SplitKey read;
    const std::vector<std::string> segments = text::split(key, "_");
    for (size_t i = 1; i < segments.size(); ++i) {
        const std::string& segment = segments[i];
        if (segment.starts_with("mc")) read.mcName = segment.substr(2);
        if (segment.starts_with("lib")) read.lib = PinYinUtil::toPinyin(segment.substr(3));
        if (segment.starts_with("标签")) read.label = segment.substr(std::string_view("标签").size());
    }
    return read;
}

/// Lane jumps are allowed while `work` runs, as the world's setting stood before.
template <class Work>
void withLaneJumps(const Ref<ZWorld>& scene, Work&& work) {
    if (!scene) return work();
    // The old setting is kept rather than assumed false, since the world may allow lane jumps
    // already.
    const bool before = scene->isJumpLine;
    scene->isJumpLine = true;
    work();
    scene->isJumpLine = before;
}

}  // namespace

// Reaches the actor through `actor`. The list of finished splits lives here, so it lasts as long
// as the actor's facet and not just for one label or frame.
struct ZGameSprite::Lifetime : ActorFacet {
    using ActorFacet::ActorFacet;

    void takeIdentity(const Ref<ZGameSprite>& zg);
    void takeControl(const Ref<ZGameSprite>& zg);
    void takeLooks(const Ref<ZGameSprite>& zg);
    void splitOff(const std::string& key, const Value& point);
    void leaveWorld(const Ref<ZWorld>& scene);

    /// The keys split off already, as "frame_key".
    std::vector<std::string> catchSeparate;
};

// Taking another's place.

void ZGameSprite::turnGameSprite(const Ref<ZGameSprite>& zg) {
    // Taking its own place would end in this actor disposing of itself.
    if (!zg || zg.get() == this) return;
    const bool wasFollowed = zg->isCameraFollow;
    // The user role changes hands first, so code reached from the steps below already finds this
    // actor as the user.
    if (const auto role = RoleInfo::instance; role && role->user() == zg) role->setUser(Ref(this));

    lifetime_->takeIdentity(zg);
    lifetime_->takeControl(zg);
    // Follows after takeControl, when a fighter already stands in the scene and in its lane. The
    // old actor must still be alive here, as its main-follow flag is read.
    if (wasFollowed) follow(0.2, 2, zg->isMainFollow());
    lifetime_->takeLooks(zg);

    // The old actor's listeners learn of their new actor while the old one still exists. The
    // frame-complete event after it closes the label that was playing, which will now never run to
    // its end.
    zg->dispatchEventWith(EVENT_TURN_GAME_SPRITE, false, Ref(this));
    zg->setVisible(false);
    zg->dispatchEventWith(EVENT_FRAME_COMPLETE, false, zg->currPlayLabel());
    zg->dispose();
    // Sent last, so that it also reaches listeners for this event which takeLooks has carried
    // over.
    dispatchEventWith(EVENT_GOTOPLAYLABEL, false, currPlayLabel());
}

void ZGameSprite::Lifetime::takeIdentity(const Ref<ZGameSprite>& zg) {
    actor.obj = zg->obj;
    actor.setShadowType(zg->shadowType());
    actor.setScale(zg->scale());
    actor.assignLine(zg->line());
    actor.setDirection(zg->direction());
    // The facing is set apart from the direction and goes by its sign: below zero turns left, zero
    // and above turn right.
    if (zg->gameDirection() < 0) {
        actor.turnLeft(true);
    } else {
        actor.turnRight(true);
    }
    actor.delayDirection = zg->delayDirection;
    actor.setBatiDisableNum(zg->batiDisableNum());
    // The old actor's `mo` record is preferred, and its fight data serves when it has none.
    actor.setFightData(zg->mo.isPresent() ? zg->mo : zg->fightData());
    // An old actor without a name leaves this one the name it has.
    if (!zg->name.empty()) actor.name = zg->name;
    actor.setMissionObj(zg->missionObj());

    const auto scene = actor.world();
    // The world finds a touch entry by its actor, so the callback and its arguments are registered
    // again for this one. Without an entry nothing is added.
    if (const Value touch = scene ? scene->getTouchDisplay(zg) : Value(); touch.isPresent())
        scene->addTouchDisplay(&actor, touch["retFun"].asFunction(), touch["argas"]);

    // The height goes first because setX does more than store a number: it moves the shadow and
    // may check the floor, and both should meet the final height.
    actor.setY(zg->y());
    actor.setX(zg->x());
    if (actor.followTipD() && zg->followTipD()) actor.followTipD()->setVisible(zg->followTipD()->visible());
    actor.setVisible(zg->visible());
    actor.setIsCheckBorder(zg->isCheckBorder());
    actor.isCheckWorldBorder = zg->isCheckWorldBorder;
    actor.setIsCheckSkillIco(zg->isCheckSkillIco());
}

void ZGameSprite::Lifetime::takeControl(const Ref<ZGameSprite>& zg) {
    // With no AI on the old actor, getAi is not called here at all, so this step does not bring up
    // one for the new actor.
    if (const auto old = zg->ai) {
        const auto own = actor.getAi();
        if (own) {
            own->isAutoStart = old->isAutoStart;
            if (old->isStart) own->start();
            if (old->moveObj.isPresent()) own->checkMoveObj(old->moveObj);
        }
    }

    // The scene's list of persons and the player's controls take fighters; for a plain actor the
    // hand-over of control ends here.
    const auto fighter = Ref(dynamic_cast<BasicPerson*>(&actor));
    if (!fighter) return;
    const auto scene = actor.world();
    if (scene) withLaneJumps(scene, [&] { scene->addPerson(fighter, zg->line()); });

    const auto* old = dynamic_cast<BasicPerson*>(zg.get());
    if (old && old->zc) {
        // Noted before the controls start on the new fighter, so that a stop which held on the old
        // one holds again afterwards.
        const bool wasStopped = old->isContralStop();
        fighter->contralStart(old->zc->libObj);
        if (wasStopped) fighter->contralStop();
    }
}

void ZGameSprite::Lifetime::takeLooks(const Ref<ZGameSprite>& zg) {
    // The loop walks a copy of the list, so changes to the old actor's list cannot disturb it, and
    // it begins with the entry recorded last.
    for (const RecordedListener& record : std::vector(zg->listenerCatch) | std::views::reverse)
        actor.addEventListener2(record.type, record.listener);
    for (const Value& lib : std::vector(zg->mergeLibV) | std::views::reverse) actor.addMergeTextureLib(lib);
    // A library that this actor already has is kept.
    if (actor.aliasEffectLib.isAbsent()) actor.aliasEffectLib = zg->aliasEffectLib;

    // The bubble is moved, not shared: the old actor is left with null, so its disposal cannot
    // reach a bubble that now belongs here.
    if (const auto bubble = std::exchange(zg->tbl, nullptr)) {
        actor.tbl = bubble;
        bubble->setZG(&actor);
    }
    actor.talkObj = std::exchange(zg->talkObj, nullptr);
    if (actor.pl && zg->pl) {
        // Emptied first, so that the old gauge's value is applied from nothing and not on top of
        // what this gauge held.
        actor.pl->powerBL = 0;
        actor.pl->modifyPower(zg->pl->powerBL);
    }

    actor.isAutoSkip = zg->isAutoSkip;
    actor.dLabelCatch = zg->dLabelCatch;
    // Each replacement is carried out again by name, as copying the records alone would leave this
    // clip's display unchanged. The visibility of links below is repeated in the same way.
    for (const auto& [name, rule] : zg->replaceLinkCatch.entries())
        actor.replaceLinkDisplay(name, rule.opt("linkName").str(), rule.opt("libObj"));
    for (const auto& [name, shown] : zg->visibleLink.entries())
        actor.visibleLinkDisplay(name, shown.truthy());
    actor.isNoDie = zg->isNoDie;
    actor.isNoHiddenDie = zg->isNoHiddenDie;
    actor.maxEffectScale = zg->maxEffectScale;
    actor.setVolumeScale(zg->volumeScale());
    // Buffers travel as ids with start times, not as running objects. The setter starts them again
    // here with the time they have left.
    actor.setSaveBufferCatchObj(zg->getSaveBufferCatchObj());
    actor.defaultDepth = zg->defaultDepth;
}

// Carried buffers.

Value ZGameSprite::getSaveBufferCatchObj() const {
    const Value running = getBufferCatchObj();
    // Null stands for nothing to carry, and setSaveBufferCatchObj ignores whatever is not a
    // record.
    if (!running.isRecord() || running.size() == 0) return nullptr;

    const Value table = Value::record();
    for (const Value& row : running.items()) {
        if (!row.isRecord() || row["id"].isAbsent()) continue;
        // A buffer that was carried before counts from its first start, not from its restart.
        const Value start = row.has("srcStartTime") ? row["srcStartTime"] : row["startTime"];
        // The start time is all that is kept, since the setter reads the rest from the skill
        // content again by id.
        table.put(row["id"], Value::record({{"st", start}}));
    }
    return table.size() > 0 ? table : Value(nullptr);
}

void ZGameSprite::setSaveBufferCatchObj(const Value& buffer) {
    if (!buffer.isRecord()) return;
    guardQuietly([&] {
        for (const auto& [id, saved] : buffer.entries()) {
            // Only the row "0" of a skill is restored; an id whose content has no such record is
            // passed over.
            const Value row = RoleInfo::getSkillContent(id.view()).opt("0");
            if (!row.isRecord()) continue;

            const Value st = saved.opt("st");
            // A missing start time, or one ahead of the clock, counts as no time passed, so a
            // buffer never gets longer than its row says.
            const double elapsed = st.isPresent() ? std::max(0.0, ZSetTimeout::getNow() - st.toNumber()) : 0;
            // A row with `num` does not count as timed even if it has `numTime` as well, and
            // starts again whole.
            const bool isTimed = row["num"].isAbsent() && row["numTime"].isPresent();
            // A buffer whose time is just used up counts as over and is not started.
            if (isTimed && row["numTime"].toNumber() <= elapsed) continue;

            // The row belongs to the skill content. Shortening `numTime` in it directly would
            // shorten later uses of the same skill too.
            const Value copy = row.deepCopy();
            if (isTimed) {
                copy.set("srcNumTime", row["numTime"]);
                // Keeps repeated hand-overs exact. With `numTime` 5000, a start at 12000 and a
                // hand-over at 14000, 3000 remain. At a second one at 15000 the getter gives 12000
                // again, so 2000 remain; counted from the restart it would be 4000.
                copy.set("srcStartTime", st);
                copy.set("numTime", row["numTime"].toNumber() - elapsed);
            }
            execBuffer(copy, false);
        }
    });
}

// Split-off copies.

Value ZGameSprite::checkPosition(const Value& points) {
    const Value parsed = points.isText() ? json::parse(points.view()) : points;
    // The parsed value is returned in each case, so frameCamera can store it in place of the text.
    if (!parsed.isRecord()) return parsed;
    for (const auto& [key, point] : parsed.entries()) {
        if (!isSplitKey(key.view())) continue;
        const std::string once = fmt::format("{}_{}", currentFrame(), key.view());
        auto& done = lifetime_->catchSeparate;
        if (std::ranges::count(done, once) > 0) continue;
        // Marked before the split runs: a key that yields no copy is not tried again, and a pass
        // that re-enters from within the split does not repeat it.
        done.push_back(once);
        lifetime_->splitOff(key.str(), point);
        if (isDispose()) break;
    }
    return parsed;
}

void ZGameSprite::Lifetime::splitOff(const std::string& key, const Value& point) {
    const SplitKey split = readSplitKey(key);
    const auto assets = ZAssetManager::getInstance();
    const Value lib = split.lib.empty() ? actor.libObj() : assets->getLibObj(split.lib);
    // Nothing is made unless the library and the clip are there and the actor has the label 待机.
    if (lib.isAbsent() || assets->getMCObject(lib, split.mcName).isAbsent() || !actor.getIsExistLabel("待机"))
        return;

    const auto made = Util::newPerson(lib, split.mcName);
    const auto copy = Ref(dynamic_cast<BasicPerson*>(made.get()));
    // What was made but is no fighter has no other owner here, so it is disposed of at once.
    if (!copy) {
        if (made) made->dispose();
        return;
    }
    copy->sepLine = actor.line();

    auto* const source = dynamic_cast<BasicPerson*>(&actor);
    // The copy carries the same `soulId`, and its death is reported to the role through a listener
    // of its own.
    if (source && !source->soulId.empty()) {
        copy->soulId = source->soulId;
        if (const auto role = RoleInfo::instance)
            copy->addEventListener(EVENT_DIE, Function(role.get(), &RoleInfo::zhaohuanDie));
    }

    const auto scene = actor.world();
    const auto layer = actor.parent();
    // The point is given in the actor's own space and is brought into the layer's. Without a layer
    // it is taken as it stands.
    const Point at = layer ? actor.localTo(layer, {point["x"].toNumber(), point["y"].toNumber()})
                           : Point{point["x"].toNumber(), point["y"].toNumber()};
    withLaneJumps(scene, [&] {
        copy->setGroup(actor.group());
        if (scene) scene->flushDepth();
        // The ground height is the actor's own. The point's height comes in later as jump height:
        // with the actor at 400 and the point at 340, the copy starts at -60, in the air.
        copy->setY(actor.y());
        copy->setX(at.x);
        copy->setShadowType(actor.shadowType());
        copy->name = actor.name;

        copy->setFightData(actor.mo.opt("fightInit").isPresent() ? actor.fightData() : actor.mo);
        // Set after the fight data, from the maximum then in force: the copy starts with full
        // health whatever the actor has left.
        copy->hp = copy->maxHP;
        copy->setPropArr(actor.propArr);
        // The list passes to the copy, so that the two actors do not both hold it.
        actor.propArr = nullptr;
        // The copy joins the scene once its group, place, name and fight data are set.
        if (scene) scene->addPerson(copy, actor.line());
    });

    copy->setDirection(actor.direction());
    if (actor.isCameraFollow) copy->follow();
    copy->setIsCheckBorder(actor.isCheckBorder());
    copy->isCheckWorldBorder = actor.isCheckWorldBorder;
    if (!split.label.empty()) copy->gotoPlayLabel(split.label);
    copy->setJumpY(at.y - actor.y());

    if (source && source->zc) {
        // Read before the source is stopped below, since afterwards it would be true in every
        // case. The copy inherits a stop that held before the split.
        const bool wasStopped = source->isContralStop();
        copy->contralStart(source->zc->libObj);
        if (wasStopped) copy->contralStop();
        source->contralStop();
    } else if (const auto brain = copy->getAi()) {
        // The AI starts only when no player controls were handed over, so the two do not steer the
        // copy together.
        brain->start();
    }
}

// Disposal.

void ZGameSprite::Lifetime::leaveWorld(const Ref<ZWorld>& scene) {
    if (!scene) return;
    // Guarded apart, so that an error in the shadow records does not keep the actor in the world's
    // lists below.
    guardQuietly([&] {
        const std::string key = ShadowLogic::shadowKey(actor);
        for (const Value& light : scene->lightShadowV.items()) {
            const Value shadows = light.opt("sd");
            const Value mine = shadows.opt(key);
            // The image comes off the display before its record is removed, because the record is
            // where it is found.
            if (const auto image = mine.opt("si").as<DisplayObject>()) image->removeFromParent(true);
            if (shadows.isRecord()) shadows.remove(key);
        }
    });
    scene->removeFollowCameraDisplay(&actor);
    if (actor.isCameraFollow) actor.stopFollow();
    scene->removeProp(&actor);
    scene->removeGameSprite(&actor);
}

void ZGameSprite::dispose() {
    if (isDispose()) return;

    turnBackZGS = nullptr;
    // Held from the start, because the music, the light shadows and the scene's lists are released
    // at different stages below.
    const Ref<ZWorld> scene = ZWorld::instance ? ZWorld::instance : world();
    // The pull, the pending placement and those that it holds go first: they would read it.
    disposeGrabs();
    setStopObj = nullptr;
    hel = nullptr;
    disposeHitState();
    disposeTarget();
    disposeAttacks();
    disposeSpawns();
    // The music must go while `mo` can still be read, with the same actor that setWorld registered
    // it for.
    if (const Value music = mo.opt("music"); scene && music.isPresent())
        scene->removeBGMusic(music.str(), this);
    disposeBoxes();
    disposeVoices();
    disposeMoves();

    // An error in this group is caught and ends the group, yet the base class is still disposed of
    // below. A step that must run in any case belongs outside.
    guard("ZGameSpriteDisposeErr:", [&] {
        disposePresentation();
        disposeCore();
        disposeBinding();
        ZSetTimeout::clearTimeout(std::exchange(delayDispose, 0));
        disposeCommands();
        disposeBuffers();
        // The member is emptied before its object is disposed of, here and in the like lines
        // below, so code reached on the way finds null and not a half-ended object.
        if (const auto runner = std::exchange(ebl, nullptr)) runner->dispose();
        disposeEffectStrings();
        disposeEffectClips();
        // The actor leaves the world's lists before its lanes, shadows, labels and position are
        // taken down.
        lifetime_->leaveWorld(scene);
        disposeLanes();
        disposeShadows();
        disposeSkills();
        disposeDeath();
        disposeSetUp();
        disposeFrameStep();
        disposeLabels();
        disposePosition();
        disposeHealth();
        if (const auto floors = std::exchange(cfy, nullptr)) floors->dispose();
        if (const auto motion = std::exchange(zml, nullptr)) motion->dispose();
        if (const auto gauge = std::exchange(pl, nullptr)) gauge->dispose();
    });
    isSetWorld = false;
    ZGameClip::dispose();
}

}  // namespace quorin
