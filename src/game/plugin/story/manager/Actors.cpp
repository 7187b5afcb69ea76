#include <cmath>

#include "game/Longzi.h"
#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/tiledmap/TiledMapWorldLogic.h"
#include "game/ui/ZBossUI.h"
#include "game/world/ZWorld.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapIco.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// What story rows do with their actor: lookup, creation, placement, walks, lanes and the creation of
// monsters and followers from their records. The actor keys of the params are in ActorKeys.cpp.

namespace quorin {
namespace {

using story::isSet;
using story::isUnset;
using story::kDone;
using story::numberIn;
using story::present;
using story::splitAtColon;
using story::valueOf;

constexpr std::string_view kDispose = "销毁";
constexpr std::string_view kLibraryExtension = ".zmc";
constexpr std::string_view kPersonFolder = "person";
constexpr std::string_view kPropFolder = "prop";
/// A walk of an actor that is no fighter takes this long without 速度, in seconds.
constexpr double kTweenWalkSeconds = 1;
constexpr std::string_view kTweenWalkTransition = "linear";

bool isHero(std::string_view name) {
    return name == "this" || name == "#this";
}

bool isFightStage() {
    const auto stage = ShowStageLogic::instance;
    return stage && (stage->uiType == "4" || stage->uiType == "5");
}

/// The library of a model once it is loaded, else absent.
Value loadedLibrary(std::string_view model) {
    std::string fileName(model);
    if (!fileName.ends_with(kLibraryExtension)) fileName += kLibraryExtension;
    return ZAssetManager::getInstance()->getLibObj(fileName, false);
}

/// The lane and height that a row's `y` asks of an actor already on stage.
struct Target {
    int line = 0;
    double y = kNaN;
};

Target readTarget(const Value& o, StoryManager& manager) {
    Target target;
    const Value y = o.opt("y");
    if (isUnset(y)) return target;
    const std::string text = y.str();
    if (text == "上界" || text == "下界") {
        target.line = text == "上界" ? 2 : 1;
        o.remove("y");
        return target;
    }
    const auto [first, second] = splitAtColon(text);
    if (first == "上界" || first == "下界") {
        target.line = first == "上界" ? 2 : 1;
    } else if (!numberIn(first)) {
        if (const auto named = manager.getNameDisplay(first).as<ZGameSprite>()) {
            target.line = named->line();
            if (second == "反") target.line = target.line == 2 ? 1 : 2;
        }
    }
    const bool isOpposite = second && *second == "反";
    const std::string yText = second && !isOpposite ? *second : first;
    if (const auto n = numberIn(yText)) target.y = *n;
    return target;
}

void changeLane(const Ref<ZGameSprite>& zgs, int line, bool isWalk) {
    if (line == 0 || zgs->line() == line) return;
    if (isWalk && zgs.as<RMBasicPerson>()) {
        zgs->jumpLine(true);
    } else {
        zgs->setLine(line);
    }
}

void stopAi(const Ref<ZGameSprite>& zgs) {
    guardQuietly([&] {
        const auto ai = zgs->ai;
        if (!ai) return;
        ai->checkMoveObj(Value(nullptr));
        ai->stop();
        ai->isAutoStart = false;
    });
}

/// The row says to stop holding on a first pass.
void stopHolding(StoryManager::RowPass& pass) {
    if (pass.srcIsDelay == 0) pass.isDelay = 0;
}

Value paramsOf(const Value& o) {
    return Util::formatParams(o.opt("params"));
}

/// Takes away all that an actor would give at its death: coin and experience, also those of its level,
/// and its drops, which its fight data may have drawn already.
void removeRewards(ZGameSprite& actor) {
    const Value data = actor.fightData();
    if (data.isRecord()) {
        data.set("coin", 0);
        data.set("exp", 0);
        data.remove("lvcoin");
        data.remove("lvexp");
    }
    actor.money = 0;
    actor.exp = 0;
    actor.propArr = nullptr;
}

/// The monster of the table's row that stands in the world, the last first, and of that name when one is
/// given.
Ref<ZGameSprite> placedMonster(const Value& record, const std::string& name) {
    const auto world = ZWorld::instance;
    if (!world) return nullptr;
    for (auto person = world->persons.rbegin(); person != world->persons.rend(); ++person) {
        const Value data = (*person)->fightData();
        if (!data.opt("id").equals(record.opt("id"))) continue;
        if (!name.empty() && (*person)->name != name) continue;
        return *person;
    }
    return nullptr;
}

/// The library and the AI table of a monster: away from a fight a row may name others, and a row's
/// params may name the AI.
struct MonsterLook {
    std::string library;
    std::string ai;
};

MonsterLook monsterLook(const Value& record, const Value& o) {
    MonsterLook look{record.opt("model").str(), record.opt("ai").str()};
    if (!isFightStage()) {
        if (isSet(record, "czModel")) look.library = record["czModel"].str();
        if (isSet(record, "czAi")) look.ai = record["czAi"].str();
    }
    if (isSet(paramsOf(o), "ai")) look.ai = valueOf(paramsOf(o), "ai");
    return look;
}

/// A new actor of the library, in the place of `old` or added to the world, registered as the stage's NPC
/// of its name and, as a boss, given its bar.
Ref<ZGameSprite> bringOnMonster(const Value& library, const std::string& clip, const Ref<ZGameSprite>& old,
                                const Value& record, const std::string& name) {
    const auto world = ZWorld::instance;
    const auto stage = ShowStageLogic::instance;
    const auto made = Util::newPerson(library, clip);
    if (!made) return nullptr;
    made->isAutoSkip = GameUtil::checkIsHold();
    if (old) {
        made->turnGameSprite(old);
    } else if (world) {
        if (const auto fighter = made.as<BasicPerson>()) {
            world->addPerson(fighter, 1);
        } else {
            world->addGameSprite(made, 1);
        }
        world->flushDepth();
    }
    if (stage) {
        if (const Value npc = stage->getNPCObject(name); npc.isRecord()) npc.set("d", made);
    }
    if (!old && record.opt("boss").equalsText("1") && !record.opt("group").equalsText("-1"))
        ZBossUI::getInstance()->show(made);
    return made;
}

/// Gives the actor its own copy of the row's fight data, the death of the wave row it took or, with none on a
/// stage with a level, no rewards, and its AI table.
void equipMonster(ZGameSprite& actor, const Value& record, const Value& o, const Value& waveRow,
                  const std::string& aiName) {
    const auto stage = ShowStageLogic::instance;
    if (!aiName.empty()) actor.isNoAutoSetAI = true;
    const Value data = record.shallowCopy();
    // A monster that no wave paid for gives nothing on a stage with a level.
    const bool isUnpaid = waveRow.isAbsent() && stage && stage->stageObj.opt("lv").truthy();
    // The level goes onto the actor's own copy: the record is the monster table's shared row.
    if (isSet(paramsOf(o), "lv")) data.set("lv", valueOf(paramsOf(o), "lv"));
    actor.setFightData(data);
    if (waveRow.isPresent()) {
        if (const auto fight = ParseMosterLogic::instance)
            fight->formatDieInfo(Ref<ZGameSprite>(&actor), waveRow);
    } else if (isUnpaid) {
        Log::debug("由剧情调用出来的怪物，但是没有在战场的怪物组中找到此怪物，强制移除掉该怪物的所有收益",
                   Log::TIP);
        removeRewards(actor);
    }
    if (!aiName.empty()) {
        if (const auto ai = actor.getAi()) ai->setAIModel(aiName);
    }
}

}  // namespace

struct StoryManager::ActorSteps {
    using RowPass = StoryManager::RowPass;

    static void walk(StoryManager& m, RowPass& pass, double x, int line, double y);
    static void place(StoryManager& m, RowPass& pass, double x, int line, double y);
    static bool createProp(StoryManager& m, RowPass& pass);
    static bool createPerson(StoryManager& m, RowPass& pass);
    /// Loads a row's library and runs the row again when it is there; always true.
    static bool loadRowLibrary(StoryManager& m, const Value& o, std::string_view model,
                               std::string_view folder = kPersonFolder);
    static void moveMapIcon(StoryManager& m, RowPass& pass, ShowMapLogic& map);
};

void StoryManager::ActorSteps::moveMapIcon(StoryManager& m, RowPass& pass, ShowMapLogic& map) {
    const Value& o = pass.o;
    const auto ico = map.getPersonIco(o.opt("name").str());
    if (!ico) return;
    pass.mico = ico;
    if (isUnset(o.opt("x")) || isUnset(o.opt("y"))) return;
    const double x = story::mapPlace(map, o["x"], true);
    const double y = story::mapPlace(map, o["y"], false);
    if (isNaN(x) || isNaN(y)) return;
    const bool isDone = pass.delayAction == kDone;
    if (present(pass.p, "瞬移")) {
        // A teleport has arrived when the call returns: a row waiting for it goes on at once.
        ico->moveTo(x, y, true);
        if (isDone && pass.srcIsDelay == 0) pass.isDelay = 0;
        return;
    }
    // A walk that finds no way never arrives, so only a walk with a way holds the story.
    // The way's first point is the cell the icon stands in.
    const bool hasWay = map.tmwl && map.tmwl->search({ico->x(), ico->y()}, {x, y}).size() > 1;
    if (isDone && hasWay) {
        m.touchNext = false;
        pass.isDelay = 1;
        ico->moveTo(x, y, false, Function([self = Ref<StoryManager>(&m)] { self->nextCG(); }));
        return;
    }
    if (isDone && pass.srcIsDelay == 0) pass.isDelay = 0;
    ico->moveTo(x, y, false);
}

void StoryManager::execNameRow(RowPass& pass) {
    const Value& o = pass.o;
    const std::string name = o.opt("name").str();
    const bool isInstant = present(pass.p, "瞬移");
    if (o.opt("alias").isPresent()) GameUtil::getPersonName(o);

    pass.zgs = getNameDisplay(name).as<ZGameSprite>();
    const auto zgs = pass.zgs;
    if (!zgs) {
        if (const auto map = story::shownMap()) ActorSteps::moveMapIcon(*this, pass, *map);
        return;
    }
    const bool hasX = !isUnset(o.opt("x"));
    if (!hasX && isUnset(o.opt("y"))) {
        if (!isUnset(o.opt("jy"))) zgs->setJumpY(o["jy"].toNumber() * Util::powerScale - zgs->y());
        return;
    }

    const Target target = readTarget(o, *this);
    const double x = hasX ? getZgsX(o["x"], zgs, false) : kNaN;
    const bool isDone = pass.delayAction == kDone;

    if (present(pass.p, "法术瞬移")) {
        const bool started =
            zgs->magicMove(x, zgs->line(), isDone ? bind(&StoryManager::nextCG) : Function());
        if (started && isDone) {
            touchNext = false;
            pass.isDelay = 1;
        }
        return;
    }

    const bool isWalk = !isInstant && zgs->visible() && !isSkip && !isInit && isUnset(o.opt("model"));
    if (isWalk) {
        ActorSteps::walk(*this, pass, x, target.line, target.y);
    } else if (!(isInit && isEffectFin && !isInstant)) {
        ActorSteps::place(*this, pass, x, target.line, target.y);
    }
    if (!isUnset(o.opt("jy"))) zgs->setJumpY(o["jy"].toNumber() * Util::powerScale - zgs->y());
}

void StoryManager::ActorSteps::walk(StoryManager& m, RowPass& pass, double x, int line, double y) {
    const Value& o = pass.o;
    const auto zgs = pass.zgs;
    const auto world = ZWorld::instance;
    const bool isDone = pass.delayAction == kDone;
    const bool isLeaving = text::contains(o.opt("x").str(), kDispose);

    m.moveingCatch.push_back({zgs, o});
    if (!isNaN(x)) o.set("delaySetX", x);
    if (present(pass.p, "最快") && world) {
        const double w = zgs->width();
        if (zgs->x() + w < world->getCameraLeft()) zgs->setX(world->getCameraLeft() - w);
        if (zgs->x() - w > world->getCameraRight()) zgs->setX(world->getCameraRight() + w);
    }
    changeLane(zgs, line, true);

    const double targetY = isNaN(y) ? kNaN : y * Util::powerScale;
    if (const auto fighter = zgs.as<BasicPerson>()) {
        zgs->isCheckWorldBorder = false;
        if (isDone) m.touchNext = false;
        if (isDone) pass.isDelay = 1;
        if (isLeaving) {
            zgs->stopFollow();
            fighter->getAi()->moveToXY(x, targetY, Function(&m, &StoryManager::moveFinDispose),
                                       isDone ? Value(kDone) : Value(), true);
        } else {
            fighter->getAi()->moveToXY(x, targetY, Function(&m, &StoryManager::moveFin), isDone ? o : Value(),
                                       true);
        }
        return;
    }

    const double seconds = story::numberOf(pass.p, "速度", kTweenWalkSeconds);
    const std::string transition =
        isSet(pass.p, "速度类型") ? valueOf(pass.p, "速度类型") : std::string(kTweenWalkTransition);
    const Ref<StoryManager> self(&m);
    const Function arrived([self, zgs, isDone] {
        std::erase_if(self->moveingCatch, [&](const Moving& moving) { return moving.mover == zgs; });
        if (isDone) self->nextCG();
    });
    Tween::to(zgs, seconds, {{"x", x}}, {.transition = transition, .onComplete = arrived});
    if (isDone) {
        m.touchNext = false;
        pass.isDelay = 1;
        pass.isPassTaken = true;
    }
}

void StoryManager::ActorSteps::place(StoryManager& m, RowPass& pass, double x, int line, double y) {
    const Value& o = pass.o;
    const auto zgs = pass.zgs;
    if (text::contains(o.opt("x").str(), kDispose)) {
        zgs->dispose();
        return;
    }

    stopAi(zgs);
    changeLane(zgs, line, false);
    if (!isNaN(x)) {
        if (!present(pass.p, "瞬移") && isUnset(o.opt("dir"))) {
            if (zgs->x() > x) {
                zgs->turnLeft(true);
            } else {
                zgs->turnRight(true);
            }
        }
        if (zgs->zml) zgs->zml->stop();
        zgs->setX(x);
        if (const auto stage = ShowStageLogic::instance; stage && zgs == stage->user)
            m.modifySoulX(x, zgs->gameDirection());
    }
    if (!isNaN(y)) zgs->setY(y * Util::powerScale);
    if (pass.delayAction == kDone) stopHolding(pass);
}

bool StoryManager::execCreateRow(RowPass& pass) {
    const Value& o = pass.o;
    const std::string type = o.opt("type").str();
    const std::string name = o.opt("name").str();
    if (type == "道具") return ActorSteps::createProp(*this, pass);
    if (!(type.empty() || type == "人物")) return false;

    const std::string model = o.opt("model").str();
    if (model.empty()) return false;
    if (name.empty()) {
        // A person row with a model and no name only loads the library.
        return type == "人物" && loadedLibrary(model).isAbsent() &&
               ActorSteps::loadRowLibrary(*this, o, model);
    }
    return ActorSteps::createPerson(*this, pass);
}

bool StoryManager::ActorSteps::createProp(StoryManager& m, RowPass& pass) {
    const Value& o = pass.o;
    if (pass.zgs) return false;
    const std::string model = o.opt("model").str();
    const auto world = ZWorld::instance;
    if (model.empty() || !world) return false;
    const Value library = loadedLibrary(model);
    if (library.isAbsent()) return loadRowLibrary(m, o, model, kPropFolder);

    const auto prop = make<ZGameSprite>(library, o.opt("mcName").str());
    prop->name = o.opt("name").str();
    world->addGameSprite(prop, 1);
    world->flushDepth();
    prop->isAutoSkip = GameUtil::checkIsHold();
    if (const double x = m.getZgsX(o.opt("x"), prop, true); !isNaN(x)) prop->setX(x);
    m.initZGSY(o.opt("y"), prop);
    pass.zgs = prop;
    return false;
}

bool StoryManager::ActorSteps::createPerson(StoryManager& m, RowPass& pass) {
    const Value& o = pass.o;
    const auto world = ZWorld::instance;
    const auto stage = ShowStageLogic::instance;
    if (!world) return false;
    const std::string name = o.opt("name").str();
    const std::string model = o.opt("model").str();
    const bool isRecord = model.starts_with("id:") || model.starts_with("fid:");
    const Ref<ZGameSprite> found = pass.zgs;
    Ref<ZGameSprite> actor;

    if (isRecord) {
        actor = m.getMosterZGS(o, pass.zgs);
        if (m.isLoading) return true;
    } else {
        Ref<ZGameSprite> old = pass.zgs;
        if (old && loadedLibrary(model).same(old->libObj())) {
            actor = old;
        } else if (isHero(name)) {
            if (!stage) return false;
            actor = stage->getUser(model, o.opt("mcName").isPresent() ? o["mcName"].str() : "root");
        } else {
            const Value library = loadedLibrary(model);
            if (library.isAbsent()) return loadRowLibrary(m, o, model);
            actor = Util::newPerson(library, o.opt("mcName").str());
            if (!actor) return false;
            actor->isAutoSkip = GameUtil::checkIsHold();
            if (old) {
                actor->turnGameSprite(old);
            } else if (const auto fighter = actor.as<BasicPerson>()) {
                world->addPerson(fighter, 1);
            } else {
                world->addGameSprite(actor, 1);
            }
            world->flushDepth();
            if (stage) {
                if (const Value record = stage->getNPCObject(name); record.isRecord()) record.set("d", actor);
            }
        }
    }
    if (!actor) return false;
    pass.zgs = actor;

    if (GameUtil::checkIsHold()) {
        actor->setIsCheckBorder(false);
        actor->isCheckWorldBorder = false;
    }
    if (isSet(o, "wqModel")) {
        if (const Value weapon = loadedLibrary(o["wqModel"].str()); weapon.isPresent())
            actor->addMergeTextureLib(weapon);
    }
    const bool created = actor != found;
    const bool isEntering = !ShowCurrScriptLogic::instance || !ShowCurrScriptLogic::instance->isEffectFin;
    const bool hasWalked = std::any_of(m.moveingCatch.begin(), m.moveingCatch.end(),
                                       [&](const Moving& moving) { return moving.mover == actor; });
    if ((created || isEntering) && !hasWalked) {
        const Value x = o.opt("x");
        const auto cage = actor.as<Longzi>();
        const auto captive = cage && !isUnset(x) ? m.getNameDisplay(x.str()).as<ZGameSprite>() : nullptr;
        if (captive && captive != actor) {
            cage->setPerson(captive);
        } else if (!isUnset(x)) {
            const double placeX = m.getZgsX(x, actor, true);
            if (!isNaN(placeX)) actor->setX(placeX);
        }
        m.initZGSY(o.opt("y"), actor);
        if (!isUnset(o.opt("jy"))) actor->setJumpY(o["jy"].toNumber() * Util::powerScale - actor->y());
    }
    if (!isHero(name) && name != "召唤兽") actor->name = name;
    if (stage && stage->stageObj.isRecord() && stage->stageObj.has("shadowType"))
        m.shadowType = stage->stageObj["shadowType"].toInt();
    actor->setShadowType(isSet(pass.p, "影子类型") ? toInt(story::numberOf(pass.p, "影子类型", 0))
                                                   : m.shadowType);
    stopHolding(pass);
    return false;
}

bool StoryManager::ActorSteps::loadRowLibrary(StoryManager& m, const Value& o, std::string_view model,
                                              std::string_view folder) {
    std::string fileName(model);
    if (!fileName.ends_with(kLibraryExtension)) fileName += kLibraryExtension;
    m.isLoading = true;
    ZAssetManager::load(fileName, folder, Function(&m, &StoryManager::loadMosterRet), o);
    // A library that was there already has run the row again inside the call.
    return true;
}

void StoryManager::loadMosterRet(const Value& libObj, const Value& o) {
    isLoading = false;
    if (libObj.isAbsent()) {
        // Nothing can be placed; the story goes on without the row rather than stand still.
        Log::debug("剧情模型加载失败:" + o.opt("model").str(), Log::ERROR);
        nextCG();
        return;
    }
    execData(o);
}

// A monster row: the actor that stands in the world already, or a new one of the monster table's library,
// given the row's fight data and AI.

Ref<ZGameSprite> StoryManager::getMosterZGS(const Value& o, const Value& modelObj) {
    Ref<ZGameSprite> actor = modelObj.as<ZGameSprite>();
    const auto fight = ParseMosterLogic::instance;
    std::string model = o.opt("model").str();
    if (text::contains(model, "{") && isSet(o, "srcmodel")) model = o["srcmodel"].str();
    const bool isFollower = model.starts_with("fid:");
    const std::string id = text::after(model, ":");
    // The table look-up needs no fight: a town story may bring on a monster before the first one.
    const Value record = ParseMosterLogic::getInstance()->getModelObj(model);
    if (!record.isRecord()) {
        Log::debug("没有从配置文件中找到模型:" + model, Log::ERROR);
        return actor;
    }
    const std::string name = o.opt("name").str();
    if (!actor) actor = placedMonster(record, name);

    const MonsterLook look = monsterLook(record, o);
    Log::debug("加载ID:" + id + " 加载模型:" + look.library, Log::TIP);
    const Value library = loadedLibrary(look.library);
    if (library.isAbsent()) {
        ActorSteps::loadRowLibrary(*this, o, look.library);
        return actor;
    }

    Value waveRow;
    if (!actor && fight && !isFollower) waveRow = fight->removeByMosterID(id, Value(look.library));
    const bool tookWave = waveRow.isPresent() && !waveRow.isNull();
    const Ref<ZGameSprite> old = actor;
    if (!old || !library.same(old->libObj())) {
        const std::string clip = isSet(o, "mcName") ? o["mcName"].str() : record.opt("mcName").str();
        actor = bringOnMonster(library, clip, old, record, name);
        if (!actor) return old;
    }
    equipMonster(*actor, record, o, tookWave ? waveRow : Value(), look.ai);
    return actor;
}

}  // namespace quorin
