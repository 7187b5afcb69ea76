/*
 * Carries a war's monster rows from the table or the save to the field and decides when each part
 * of the fight is over. A load settles the wave list, `init` sorts its rows into sections by
 * camera label, and `start` sets off or arms those sections, so the three must run in that order.
 * A section that begins becomes a running list, and `showCurrMosters` is the hub: releases,
 * deaths, departures, failed loads and the end of a hold lead back to it. Each pass tops the field
 * up or, with nothing running, queued or standing, clears the section, strikes its rows from the
 * saved war and lets `showGo` point onward. Portals stay stopped while foes remain.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/Scenes.h"
#include "logic/rules/UIState.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/fight/FightSteps.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "ui/ShowGoLogic.h"

// Monster waves by camera section: the wave list of a war, its sections, their release a few at a time,
// the cleared sections, the go arrows and the stage clear.

namespace quorin {
namespace {

using C = ParseMosterLogic;

// The section with this label begins as soon as `start` runs, without waiting for a camera.
constexpr std::string_view kOpening = "开场";
/// The labels of a foe that lies dead until it is raised.
constexpr std::string_view kCorpseLabel = "尸体";
// Store key of the encounter, held either as the bare group id or as a record with the id under
// "mosterGroup".
constexpr Key kEncounterKey = "fightMosterGroup";
// What follows this prefix in a monsterId is the "rgroup" that `getRandBoss` draws from.
constexpr std::string_view kRandomBoss = "随机boss:";
constexpr std::string_view kFollowerPrefix = "fid:";
constexpr std::string_view kEmptyModel = "zempty";
/// A section's ceiling on monsters present, when its first row gives none.
constexpr int kDefaultLimit = 3;
// Wait before the field is counted again when a queued row turns out to have no monster data.
constexpr double kRetryMs = 1000;
// Each death restarts this wait, so foes that fall close together cause a single recount.
constexpr double kDebounceMs = 500;
constexpr double kUnlockMoveS = 0.05;
/// The prefix length of a model id: "id:" or "fid".
constexpr size_t kModelPrefix = 3;

/// State that only the waves use.
struct Waves {
    // The logic instance this state belongs to; it is only compared, never used to reach the
    // object.
    const C* owner = nullptr;
    // Kept here with `argas` because the save check in `initLoad` may answer later; `prepare`
    // calls it once the wave list stands.
    Function finRet;
    Value argas;
    // The caller's own list: the models of the waves are pushed into it, and a value that is not a
    // list is left alone.
    Value initModelArr;
    int releaseTimer = 0;
    /// rgroup -> [{id, con}] of the "rand_" rows, for the rest of the run.
    Value randBossIndex;
    bool isListeningToPersons = false;
    // Keeps `showGo`, which can run many times under one story lock, from adding its camera
    // listener twice.
    bool isWaitingForStoryCamera = false;
};

// The state is tied to the current logic instance. When another instance takes its place, the next
// call here starts from a blank struct, so callbacks, flags and the random boss index do not carry
// over.
Waves& waves() {
    static Waves state;
    const C* current = C::instance.get();
    if (state.owner != current) state = Waves{.owner = current};
    return state;
}

C& logic() {
    return *C::getInstance();
}

double numberOr(const Value& v, double fallback) {
    const double n = v.isAbsent() ? kNaN : v.toNumber();
    return std::isnan(n) ? fallback : n;
}

/// A row's count: missing or not a number is 1.
int rowNum(const Value& row) {
    // A count of zero or less passes through unchanged, which `init` relies on to skip rows
    // already used up.
    return toInt(numberOr(row.opt("num"), 1));
}

// Sections with these label prefixes have no camera to trigger them: `start` passes them over, and
// they stay in `checkCamera` until `startMosterByID` is called with their label.
bool isWaiting(std::string_view label) {
    return label.starts_with("脚本") || label.starts_with("剧情");
}

void addModel(const Value& list, const Value& model) {
    if (list.isList()) list.push(Value::record({{"model", model}, {"dir", "person"}}));
}

/// Picks one of the alternatives "a|b|c" of a monster row's model, and keeps the pick in both rows.
Value pickModel(const Value& monster, const Value& row) {
    // The search starts at the second character, so "a|b|c" gives one of three models while a text
    // whose only bar comes first is taken whole. Because the pick is written to the row, a saved
    // wave list brings back the same look on re-entry instead of drawing again.
    const std::string model = monster.opt("model").str();
    std::string picked = model;
    if (model.find('|', 1) != std::string::npos) {
        const std::vector<std::string> parts = text::split(model, "|");
        picked = parts[Random::below(static_cast<int>(parts.size()))];
    }
    monster.set("rmodel", picked);
    row.set("model", picked);
    return Value(picked);
}

/// A met random boss that is not finished stays, whatever the roll.
bool isMetRandomBoss(const Value& row, const Value& list) {
    // The answer spares the row its "chance" roll in `addEncounterRows`: once a boss has been met
    // and not finished, it must not vanish because a later roll fails.
    if (!row.opt("monsterId").str().starts_with(kRandomBoss)) return false;
    const Value boss = GameUtil::getRandBossByID(row.opt("id").str(), list);
    return boss.isPresent() && !boss.opt("isFin").truthy() && boss.opt("meet").isPresent();
}

/// The rows of the war's fresh list that a world-map encounter adds.
void addEncounterRows(C& m, Value& list) {
    const Value encounter = SaveLogic::getInstance()->getObject(kEncounterKey);
    if (encounter.isAbsent()) return;
    const Value groupID = encounter.isText() ? encounter : encounter.opt("mosterGroup");
    const Value parent = ShowStageLogic::getInstance()->parentStageObj;
    // Kept as it stands: an encounter is recorded under the parent stage's war id.
    if (parent.opt("warID").isPresent()) m.warID = parent["warID"].str();
    // The war id may just have become the parent's, and it stays so: `buildWaveList` then files
    // the whole list under that id.
    const Value rows = m.warID ? m.mosterGroup.opt(Key(*m.warID)) : Value();
    if (!rows.isList()) return;
    if (!list.isList()) list = Value::list();
    // Works on a clone, since the later steps write models, counts and boss ids into the rows and
    // the table must stay as it was read.
    for (const Value& row : lastFirst(Util::clone(rows))) {
        if (!row.opt("id").equals(groupID)) continue;
        if (row.opt("chance").isPresent() && !isMetRandomBoss(row, list) &&
            !Util::getChance(row["chance"].str())) {
            continue;
        }
        list.push(row);
    }
}

/// The designer filter of a fresh list, from its last row to its first.
void filterFresh(C& m, const Value& list) {
    List& rows = *list.peek<List>();
    // Runs backwards so that removing a row does not shift the ones still to be looked at. "hcon"
    // drops a row when its condition holds, "con" when its condition does not.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const Value row = rows.at(i);
        const bool isHidden = row.opt("hcon").isPresent() && GameUtil::checkCon(row["hcon"]);
        if (isHidden || !GameUtil::checkCon(row.opt("con"))) {
            rows.removeAt(i);
            continue;
        }
        if (row.opt("monsterId").isAbsent()) {
            Log::debug("怪物表中存在异常数据:" + json::stringify(row), Severity::Error);
            rows.removeAt(i);
            continue;
        }
        const std::string monsterId = row["monsterId"].str();
        if (monsterId.starts_with(kRandomBoss)) {
            const Value boss = GameUtil::getRandBossByID(row.opt("id").str(), list);
            if (boss.opt("isFin").truthy()) {
                rows.removeAt(i);
                continue;
            }
            // An earlier meeting fixes which boss it is; otherwise one is drawn now. The concrete
            // id replaces the "随机boss:" text in the row, so the saved list keeps the outcome of
            // the draw.
            const MaybeText chosen =
                boss.opt("meet").isPresent() ? boss["meet"].maybeText() : m.getRandBoss(monsterId);
            row.set("monsterId", chosen ? Value(*chosen) : Value(monsterId));
        }
        if (std::isnan(row.opt("num").isAbsent() ? kNaN : row["num"].toNumber())) row.set("num", 1);
        const Value monster = fight::monsterRow(row["monsterId"].str());
        if (monster.isAbsent() || monster.opt("model").isAbsent()) {
            rows.removeAt(i);
            continue;
        }
        addModel(waves().initModelArr, pickModel(monster, row));
    }
}

/// Step 2: the wave list of the stage's war, saved or fresh.
void buildWaveList(C& m) {
    const Value stage = m.stageObj;
    const Value parent = ShowStageLogic::getInstance()->parentStageObj;
    // A saved list is sought under the stage's own war id, or else the parent's. Even an empty
    // saved list counts as saved: a war whose sections are all cleared comes back without foes
    // rather than being filled anew.
    m.warID = stage.opt("warID").isPresent() ? stage["warID"].maybeText() : parent.opt("warID").maybeText();
    const Value saved = m.warID ? C::fightInfo.opt(Key(*m.warID)).opt("mosterArr") : Value();
    if (saved.isList()) {
        m.mostersArr = saved;
        List& rows = *saved.peek<List>();
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows.at(i);
            // The model was picked when the list was first made, so it only needs to be announced
            // for loading.
            if (row.opt("model").isPresent()) {
                addModel(waves().initModelArr, row["model"]);
                continue;
            }
            const Value monster = fight::monsterRow(row.opt("monsterId").str());
            if (monster.isAbsent() || monster.opt("model").isAbsent()) {
                rows.removeAt(i);
                continue;
            }
            addModel(waves().initModelArr, pickModel(monster, row));
        }
        return;
    }

    // The fresh path falls back on the scene id, not on the parent's war id as the saved path
    // does, because it looks up the stage's own rows in the group table.
    m.warID = stage.opt("warID").isPresent() ? stage["warID"].maybeText() : stage.opt("sceneID").maybeText();
    const Value rows = m.warID ? m.mosterGroup.opt(Key(*m.warID)) : Value();
    Value list = rows.isList() ? Util::clone(rows) : Value();
    addEncounterRows(m, list);
    // Cleared first, so a stage without rows does not keep the waves of the stage before it.
    m.mostersArr = nullptr;
    if (!list.isList()) return;
    filterFresh(m, list);
    // An empty result is not stored, so the next entry filters and rolls the table's rows again.
    if (list.size() == 0 || !m.warID) return;

    const Value entry = C::fightInfo.opt(Key(*m.warID));
    const Value war = entry.isRecord() ? entry : fight::warEntry(Value(*m.warID));
    // Only a war without an entry gets its budget filled; an existing entry keeps what it has
    // left.
    if (!entry.isRecord()) fight::fillBudget(war, stage);
    war.set("mosterArr", list);
    // `mostersArr` and the war entry share one list and its rows, so a change to a row here is
    // also a change to what the next save writes.
    m.mostersArr = list;
    C::saveFightInfo();
}

/// Step 1.3: the tables, then the stage's wave list, then the caller.
void prepare(C& m, bool isModelRequest) {
    if (!C::fightInfo.isRecord()) C::fightInfo = Value::record();
    Util::difficult = toInt(numberOr(C::fightInfo.opt("difficult"), 1));
    const auto assets = ZAssetManager::getInstance();
    const Value table = assets->readJson(Util::tablePath("guaiwuNPCbiao.jobj"));
    if (table.isPresent()) GameConnect::getInstance()->addHoldLibArr(table);
    const auto role = RoleInfo::getInstance();
    // The follower table is read only while none is loaded; the monster table is read on every
    // call.
    if (role->followerInfo.isAbsent() || role->followerInfo.size() == 0) {
        const Value followers = assets->readJson(Util::tablePath("suicongbiao.jobj")).opt("Sheet1");
        if (followers.isPresent()) role->followerInfo = followers;
    }
    m.mosterGroup = table.opt("怪物组");
    m.mosters = table.opt("怪物表");
    // A model-id request only reads the tables: it leaves the wave list of the last fight alone.
    if (isModelRequest) return;
    if (m.stageObj.isPresent()) buildWaveList(m);
    // Copied out first: a callback that starts another load overwrites the stored pair, and the
    // call in progress must keep its own.
    const Function finRet = waves().finRet;
    const Value argas = waves().argas;
    if (finRet) guardQuietly([&] { finRet(argas); });
}

void autoCameraRet(const Value& area) {
    C& m = logic();
    // One camera section at a time. The listener is removed only after this check, so a label that
    // comes up while another section runs can still trigger later.
    if (m.isExecingCamera) return;
    const std::string label = area.opt("cameraLabel").str();
    // The flag and the label are set before the section begins, because `mosterClear` reads both
    // to announce which camera was cleared and then resets them.
    m.isExecingCamera = true;
    m.currCameraLabel = label;
    if (m.zw) {
        m.zw->removeAutoCameraListener(label);
        m.zw->gotoCamera(Value(label), nullptr, nullptr, kUnlockMoveS);
    }
    m.startMosterByID(label);
    m.checkAllMosterInCamera();
    m.checkShowCurrMosters();
}

const Function& autoCameraFun() {
    // One function object for the whole run, so that adding and removing a listener refer to the
    // same one; the other listener getters here work the same way.
    static const Function fun([](const Value& area) { autoCameraRet(area); });
    return fun;
}

const Function& addPersonFun() {
    static const Function fun([](const Event& event) {
        C& m = logic();
        const auto fighter = event.data.as<ZGameSprite>();
        if (!fighter) return;
        if (!m._hold) {
            guardQuietly([&] { m.mcInitFin(fighter); });
            return;
        }
        // Held: only the listeners now; the rest of the set-up follows at the release.
        fighter->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, fight::hitFun());
        fighter->addEventListener(ZGameSprite::EVENT_DIE, fight::dieFun());
        fighter->addEventListener(ZClip::EVENT_MC_DISPOSE, fight::disposeFun());
    });
    return fun;
}

/// Step 8.4: queues the group's monsters up to the ceiling and starts their loads.
void queueSpawns(C& m, const Value& list) {
    // Queued spawns count in `mosterNum`, so each push brings the ceiling nearer. With limit 3,
    // one foe present and a row of num 5 without "glimit", two are queued and the row stays in the
    // group with num 3 for a later pass. With "glimit" 1 and none of its kind about, the row
    // queues one and the next row gets its turn.
    const int limit = list["limit"].toInt();
    const Value group = list["currGroupArr"];
    // Shuffled again on each pass, so the row that goes next is redrawn every time there is room.
    if (list.opt("isRand").truthy()) Util::randomizeArray(group);
    List& rows = *group.peek<List>();
    for (int i = rows.size() - 1; i >= 0 && m.mosterNum() < limit; --i) {
        const Value row = rows.at(i);
        row.set("num", rowNum(row));
        while (row.opt("glimit").isAbsent() || m.getMosterNum(row) < row["glimit"].toInt()) {
            m.addMosterCatch.push(Value::record({{"mo", row}}));
            row.set("num", row["num"].toInt() - 1);
            if (row["num"].toInt() <= 0) {
                rows.removeAt(i);
                break;
            }
            if (m.mosterNum() >= limit) break;
        }
    }

    bool isQueued = false;
    const auto assets = ZAssetManager::getInstance();
    for (const Value& spawn : lastFirst(m.addMosterCatch)) {
        // An entry stays in the queue until its load comes back, so this flag keeps a later pass
        // from loading it a second time.
        if (spawn.opt("isLoading").truthy()) continue;
        spawn.set("isLoading", true);
        const Value row = spawn["mo"];
        Value monster = row.opt("data");
        if (monster.isAbsent()) {
            monster = RoleInfo::getInstance()->getMosterData(row.opt("monsterId").str());
            if (monster.isPresent()) row.set("data", monster);
        }
        if (monster.isAbsent()) {
            // The count was already taken off the row, so this monster is given up for good. The
            // timed recount is needed because no death will follow to bring the release round
            // again and let the section end.
            m.addMosterCatch.peek<List>()->remove(spawn);
            Log::debug("加载怪物模型异常，没有找到怪物的具体数据:" + row.opt("monsterId").str(),
                       Severity::Error);
            ZSetTimeout::setTimeout(fight::showCurrMostersFun(), kRetryMs);
            continue;
        }
        // The model picked for the row wins over the table's, which may still be a list of
        // alternatives.
        const std::string model =
            row.opt("model").isPresent() ? row["model"].str() : monster.opt("model").str();
        Log::debug(fmt::format("加载怪物ID:{} 加载怪物模型:{}", monster.opt("id").str(), model),
                   Severity::Tip);
        static const Function loaded([](const Value& lib, const Value& cs) { fight::spawnLoaded(lib, cs); });
        assets->addLoad(model + ".zmc", "person", loaded, spawn, nullptr, "/res", false, 1);
        isQueued = true;
    }
    if (isQueued) assets->loadStart();
}

/// Step 8: one running list; true when it is exhausted.
bool checkAddMoster(C& m, const Value& list) {
    Value group = list.opt("currGroupArr");
    const Value arr = list["arr"];
    // The next group is drawn as soon as the current one has no rows left to queue, even if its
    // monsters still stand; only the ceiling holds the new group back.
    if ((!group.isList() || group.size() == 0) && arr.size() > 0) {
        List& rest = *arr.peek<List>();
        // `startMosterByID` sorted the rows by falling group number, so the lowest group sits at
        // the end. Rows of groups 2, 1, 1 give up both 1s here and leave 2 for a later pass.
        const Value first = rest.pop();
        list.set("limit", first.opt("limit"));
        // An empty order counts as 0, a missing one does not.
        const Value order = first.opt("order");
        const bool isRand = order.isPresent() && (order.equalsText("") || order.toNumber() == 0);
        // Shallow copies, because `queueSpawns` counts "num" down on them. The saved rows keep
        // their full count, so leaving in the middle of a section and coming back brings that
        // section again in full.
        group = Value::list({first.shallowCopy()});
        while (rest.size() > 0 &&
               rest.at(rest.size() - 1).opt("group").toNumber() == first.opt("group").toNumber()) {
            group.peek<List>()->insert(0, rest.pop().shallowCopy());
        }
        // Sorted by falling order because `queueSpawns` works from the end: of orders 1 and 2, the
        // row with 1 goes first. A missing order sorts as 0.
        if (!isRand) {
            group.peek<List>()->sort([](const Value& a, const Value& b) {
                return numberOr(a.opt("order"), 0) > numberOr(b.opt("order"), 0);
            });
        }
        list.set("isRand", isRand);
        list.set("currGroupArr", group);
    }
    // Exhausted means that nothing is left to queue, not that the monsters are beaten;
    // `showCurrMosters` still waits for the field to empty.
    if (!group.isList() || group.size() == 0) return true;
    if (list.opt("limit").isAbsent() || std::isnan(list["limit"].toNumber()))
        list.set("limit", kDefaultLimit);
    if (m.mosterNum() < list["limit"].toInt()) queueSpawns(m, list);
    return false;
}

/// Step 11: a section is cleared.
void mosterClear(C& m) {
    // Also reached when `start` finds no foes and no section has begun. `startIDArr` is then no
    // list, so the saved rows stay untouched and the pass serves to open the way through `showGo`.
    if (m.autoLockArea.isList()) {
        for (const Value& area : m.autoLockArea.items()) area.set("disable", false);
    }
    m.autoLockArea = nullptr;
    if (m.zw) m.zw->lockPosition = nullptr;
    m.isClearMoster = true;
    m.isClearSaved = false;
    // This must come before `showGo`, which does nothing while a camera section is marked as
    // running. The label is dropped only after the event that carries it.
    if (m.isExecingCamera) {
        const MaybeText label = m.currCameraLabel;
        m.dispatchEventWith(C::EVENT_CLEAR_CAMERA, false, label ? Value(*label) : Value(nullptr));
        m.currCameraLabel = {};
        m.isExecingCamera = false;
    }
    // The section is won: what its foes dropped is kept from here on, whatever comes next.
    C::dropSectionStart();
    const Value war = m.warID ? C::fightInfo.opt(Key(*m.warID)) : Value();
    const Value rows = war.opt("mosterArr");
    // Sections that overlapped are won together: if B began while A was still being fought,
    // `startIDArr` holds both labels and the rows of both leave the saved list now. Without a
    // removed row there is nothing new to save.
    if (m.startIDArr.isList() && rows.isList()) {
        fight::keepBudgetLeft(war);
        List& list = *rows.peek<List>();
        bool isRemoved = false;
        for (int i = list.size() - 1; i >= 0; --i) {
            if (!m.startIDArr.peek<List>()->contains(list.at(i).opt("camera"))) continue;
            list.removeAt(i);
            isRemoved = true;
        }
        if (isRemoved) {
            m.saveCurrStatus();
            m.isClearSaved = m.isAutoSave;
        }
    }
    // The next section to begin then opens a fresh list and holds a new section start.
    m.startIDArr = nullptr;
    m.showGo();
}

/// A stretch of the world, across.
struct Span {
    double left = 0;
    double right = 0;
};

bool isEdgeExit(const Value& portal) {
    const std::string areaid = portal.opt("areaid").str();
    return areaid == ChuanSongMenLogic::kRightExit || areaid == ChuanSongMenLogic::kLeftExit;
}

void showExitArrow(const Value& portal) {
    const bool isRight = portal.opt("areaid").equalsText(ChuanSongMenLogic::kRightExit);
    ShowGoLogic::getInstance()->show(isRight ? 1 : -1);
}

/// Opens one portal of the list: an exit shows its arrow, any other portal a marker on each of its areas. An
/// exit back to the stage that the hero came from shows none; the answer tells whether the portal pointed.
bool activatePortal(const Value& portal) {
    const auto go = ShowGoLogic::getInstance();
    const Value parent = ShowStageLogic::getInstance()->parentStageObj;
    // This matters for edge exits only: a portal made of areas is marked even when it leads back
    // to the parent stage.
    const bool isBack = parent.opt("warID").isPresent() && portal.opt("arrive").equals(parent["warID"]);
    if (isEdgeExit(portal)) {
        if (!isBack) showExitArrow(portal);
        return !isBack;
    }
    bool hasPointed = false;
    guardQuietly([&] {
        for (const Value& area : portal.opt("obj").items()) {
            // The marker goes to the middle of the area, with the half size rounded down: x 100
            // and w 51 give 125.
            const double x = area.opt("x").toNumber() + std::floor(area.opt("w").toNumber() / 2);
            const double y = area.opt("y").toNumber() + std::floor(area.opt("h").toNumber() / 2);
            go->show(0, Value::record({{"x", x}, {"y", y}}), area);
            area.set("disable", false);
            hasPointed = true;
        }
    });
    return hasPointed;
}

/// Whether every area of a portal that leads through an area, not an edge, stands in one of those spans of
/// the world, across.
bool liesWithin(const Value& portal, const std::vector<Span>& spans) {
    if (spans.empty() || isEdgeExit(portal)) return false;
    const Value areas = portal.opt("obj");
    if (!areas.isList() || areas.size() == 0) return false;
    for (const Value& area : areas.items()) {
        // Only the middle counts, and both ends of a span belong to it. For a span from 800 to
        // 1600, an area at x 1500 with w 300 has its middle at 1650 and lies outside, so its
        // portal is opened.
        const double x = area.opt("x").toNumber() + std::floor(area.opt("w").toNumber() / 2);
        if (std::ranges::none_of(spans, [x](const Span& span) { return x >= span.left && x <= span.right; }))
            return false;
    }
    return true;
}

/// A settled fight whose only exits lead back where the hero came from would leave him on empty ground with
/// no sign of the way out, so the arrow of one of them shows after all: the right one, ahead of him, when
/// there are both.
void pointToWayBack(const Value& portals) {
    Value chosen;
    for (const Value& portal : portals.items()) {
        if (!isEdgeExit(portal)) continue;
        if (chosen.isAbsent() || portal.opt("areaid").equalsText(ChuanSongMenLogic::kRightExit))
            chosen = portal;
    }
    if (chosen.isPresent()) showExitArrow(chosen);
}

/// Whether a portal leads out of the stage's group.
bool leadsOutOfGroup(const C& m, const Value& portal) {
    const Value row =
        ShowStageLogic::getInstance()->getStageObjById(portal.opt("arrive"), m.stageObj.opt("arr"));
    // A target that is not in the stage's own list counts as outside the group.
    return row.isAbsent() || !row.opt("group").equals(m.stageObj.opt("group"));
}

void sendClearStage(C& m) {
    // A listener that throws is logged and stopped here, so `showGo` still reaches `fightFin`
    // afterwards.
    try {
        m.dispatchEventWith(C::EVENT_CLEAR_STAGE);
    } catch (const std::exception& error) {
        Log::debug(std::string("EVENT_CLEAR_STAGE:") + error.what(), Severity::Error);
    }
}

const Function& storyCameraFun() {
    static const Function fun([] {
        C& m = logic();
        // Fires once per wait. The flag is reset before `showGo` runs, so that if the camera is
        // still locked by a story a new wait can be set up.
        waves().isWaitingForStoryCamera = false;
        if (m.zw) m.zw->removeEventListener(ZWorld::EVENT_STORY_LOCK_CAMERA_MODIFY, storyCameraFun());
        m.showGo();
    });
    return fun;
}

Value followerRow(std::string_view id) {
    const Value rows = RoleInfo::getInstance()->followerInfo.opt(Key(std::string(id)));
    return rows.isList() && rows.size() > 0 ? rows[0] : Value(nullptr);
}

/// Whether a person of the world counts as a foe of the fight still to be beaten: alive and active, not of
/// the hero's side, with fight figures and an AI that runs.
bool countsAsFoe(const Ref<ZGameSprite>& person) {
    // A corpse waiting to be raised passes these tests and counts as a foe; only its label tells
    // it apart, which is why `orphanedCorpses` is needed.
    if (!person || !person->isActive || person->isDie || person->isDispose()) return false;
    if (person->group() == ZGameSprite::kPlayerGroup || person->fightData().isAbsent()) return false;
    const Ref<ZAI> ai = person->getAi();
    return ai && !ai->noAI;
}

}  // namespace

namespace fight {

bool isFightUIType(std::string_view uiType) {
    return uiType == "4" || uiType == "5";
}

Value monsterRow(std::string_view monsterId) {
    // Reads the instance pointer directly, so it also works before the logic object exists. The
    // fight's own table comes first and the general monster data is the fallback.
    const Value rows = ParseMosterLogic::instance
                           ? ParseMosterLogic::instance->mosters.opt(Key(std::string(monsterId)))
                           : Value();
    if (rows.isList() && rows.size() > 0) return rows[0];
    return RoleInfo::getInstance()->getMosterData(monsterId);
}

/// The foes still in the fight that lie as corpses waiting to be raised, when no foe is left standing beside
/// them: with nobody left to raise them they would hold the fight open for ever, so they fall as beaten.
std::vector<Ref<ZGameSprite>> orphanedCorpses() {
    std::vector<Ref<ZGameSprite>> corpses;
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return corpses;
    for (const auto& person : world->persons) {
        if (!countsAsFoe(person)) continue;
        if (!person->getCurrLabel().starts_with(kCorpseLabel)) return {};
        corpses.push_back(person);
    }
    return corpses;
}

void showCurrMosters() {
    C& m = logic();
    // Under a hold nothing is released or cleared; the function signs itself up for the change of
    // hold and takes itself off again on the pass that gets through.
    if (GameUtil::checkIsHold()) {
        GameUtil::addHoldStateChangeListener(showCurrMostersFun());
        return;
    }
    GameUtil::removeHoldStateChangeListener(showCurrMostersFun());
    if (Util::fightType() != 0) return;
    if (m.currMoserArr.isList()) {
        for (const Value& list : lastFirst(m.currMoserArr)) {
            if (checkAddMoster(m, list)) m.currMoserArr.peek<List>()->remove(list);
        }
    }
    // The section is over only when three things are empty: the running lists, the spawn queue and
    // the field. `mosterNum` covers the last two, so a foe whose model is still loading keeps the
    // section open.
    const bool isRunning = m.currMoserArr.isList() && m.currMoserArr.size() > 0;
    if (!isRunning && (!m.addMosterCatch.isList() || m.addMosterCatch.size() == 0)) {
        // Each one's fall brings the count here again, and the last one's clears the section.
        for (const auto& corpse : orphanedCorpses()) corpse->modifyHP(-corpse->hp);
    }
    if (!isRunning && m.mosterNum() == 0) {
        mosterClear(m);
        return;
    }
    m.isClearMoster = false;
    m.isClearSaved = false;
    // Foes are present or still to come, so the portals that an earlier clear opened are shut
    // again.
    ChuanSongMenLogic::getInstance()->stop();
}

const Function& showCurrMostersFun() {
    static const Function fun([] { showCurrMosters(); });
    return fun;
}

void delayShowCurrMosters() {
    Waves& state = waves();
    // With deaths at 0 ms and 300 ms, the first timer is dropped and one recount runs at 800 ms.
    if (state.releaseTimer) ZSetTimeout::clearTimeout(state.releaseTimer);
    state.releaseTimer = ZSetTimeout::setTimeout(showCurrMostersFun(), kDebounceMs);
}

void spawnLoaded(const Value& lib, const Value& spawn) {
    C& m = logic();
    // A load that outlived its stage brings nothing into the next one.
    if (!m.isStart || !ZWorld::instance) return;
    // Leaving the queue lowers `mosterNum` by one; from here on the fighter counts through the
    // world's persons, or not at all if it could not be made, which is why the failing paths ask
    // for a recount.
    if (m.addMosterCatch.isList() && m.addMosterCatch.peek<List>()->remove(spawn)) m.currMosterNum += 1;
    const Value row = spawn["mo"];
    if (lib.isAbsent()) {
        // A monster that cannot be had counts as beaten.
        const Value params = Util::formatParams(row.opt("params"));
        if (params.isRecord() && params.has("死亡全员逃跑")) m.runAway(params["死亡全员逃跑"].maybeText());
        delayShowCurrMosters();
        return;
    }
    const Value monster = row.opt("data");
    const auto fighter = Util::newPerson(lib, monster.opt("mcName").str());
    if (!fighter) {
        delayShowCurrMosters();
        return;
    }
    // The parameters and the fight data go on first, since the two calls below are given nothing
    // but the fighter.
    if (row.opt("params").isPresent()) fighter->fightParams = row["params"].str();
    fighter->setFightData(monster);
    m.formatDieInfo(fighter);
    m.mcInitFin(fighter);
}

Value fightParam(const Ref<ZGameSprite>& p, Key key) {
    const Value params = Util::formatParams(Value(p->fightParams));
    if (!params.isRecord() || !params.has(key)) return {};
    // Three answers: absent when the key is missing, an empty text when the key stands without a
    // value, else the value. `dieFun` needs the difference, as the bare key alone already sets off
    // the flight.
    return params[key].isPresent() ? params[key] : Value("");
}

const Function& dieFun() {
    static const Function fun([](const Event& event) {
        C& m = logic();
        const auto p = event.currentTarget.as<ZGameSprite>();
        if (!p) return;
        // Done for every death, before the check below, so a fighter that will rise again also
        // leaves the list.
        if (m.initCatch.isList()) m.initCatch.peek<List>()->remove(Value(p));
        // A fighter that rises again after its death is not beaten yet.
        if (p->dieNum != 0) return;
        const Value flee = fightParam(p, "死亡全员逃跑");
        if (flee.isPresent()) m.runAway(flee.str().empty() ? MaybeText() : MaybeText(flee.str()), p->group());
        // The hero, his props and his group get death info instead of counting as kills for the
        // missions.
        const bool isOwnSide = p == ShowStageLogic::getInstance()->user || p->prop_user ||
                               p->group() == ZGameSprite::kPlayerGroup;
        if (isOwnSide) {
            const bool isRising =
                p->clipProperty("dieNum").isPresent() && p->clipProperty("dieNum").toNumber() > 0;
            if (!isRising && p->fightData().isPresent()) m.setDieInfo(p);
        } else if (p->fightData().opt("id").isPresent()) {
            MissionLogic::getInstance()->addKillMoster(p->fightData()["id"].str());
        }
        delayShowCurrMosters();
    });
    return fun;
}

const Function& disposeFun() {
    static const Function fun([](const Event& event) {
        const auto p = event.currentTarget.as<ZGameSprite>();
        // A dead fighter has already been dealt with by `dieFun`, and one on the hero's side never
        // holds a section open.
        if (!p || p->isDie || p->group() == ZGameSprite::kPlayerGroup) return;
        // A world being taken down lets its living foes go with it: they have not left the fight, which a
        // re-entry of the war, as after a revive by the pit, brings back as it stood.
        const Ref<ZWorld> world = ZWorld::instance;
        if (!world || world->isDispose) return;
        // It left the field alive.
        showCurrMosters();
    });
    return fun;
}

void dropWaveListeners() {
    // Cancels the pending recount and the one waiting for a hold to end, so neither runs waves
    // after the fight has been left.
    Waves& state = waves();
    if (state.releaseTimer) ZSetTimeout::clearTimeout(state.releaseTimer);
    state.releaseTimer = 0;
    GameUtil::removeHoldStateChangeListener(showCurrMostersFun());
    if (state.isListeningToPersons && ZWorld::instance) {
        ZWorld::instance->removeEventListener(ZWorld::EVENT_ADD_PERSON, addPersonFun());
    }
    state.isListeningToPersons = false;
    state.isWaitingForStoryCamera = false;
    watchStoryEnds(false);
}

}  // namespace fight

void ParseMosterLogic::initLoad(const Value& stage, const Value& modelArr, const Function& finRet,
                                const Value& argas) {
    isAutoSave = true;
    isClearMoster = true;
    isClearSaved = false;
    // `init` leaves early while sections exist, so this reset is what makes it sort the rows of
    // the new stage.
    checkCamera = nullptr;
    startIDArr = nullptr;
    stageObj = stage;
    Waves& state = waves();
    state.initModelArr = modelArr;
    state.finRet = finRet;
    state.argas = argas;
    ZFightUI::isStartTime = false;
    // With the fight info in memory, the caller's function runs before this method returns;
    // otherwise it runs when the save check calls back. Callers must cope with both.
    if (fightInfo.isRecord()) {
        prepare(*this, false);
        return;
    }
    const auto save = SaveLogic::getInstance();
    // Held by the callback so that the object outlives the wait for the save check.
    const Ref<ParseMosterLogic> self(this);
    save->checkServerVerFromKey("fightInfo", Function([self] {
                                    const Value stored = SaveLogic::getInstance()->readFromSql("fightInfo");
                                    fightInfo = stored.isRecord() ? stored : Value::record();
                                    prepare(*self, false);
                                }));
}

void ParseMosterLogic::init() {
    ShowStageLogic::maxHurtNum = numberOr(fightInfo.opt("maxHurtNum"), 0);
    Util::setFightType(0);
    // A second build of the same stage keeps what its sections have counted and handed out.
    if (checkCamera.isPresent()) return;

    dropSectionStart();
    totalMosterNum = 0;
    currMosterNum = 0;
    const Value war = warID ? fightInfo.opt(Key(*warID)) : Value();
    // NaN stands for a war without a budget, as distinct from a budget that has run down to 0;
    // both give a share of 0 per foe below.
    infoMoney = war.opt("money").isPresent() ? war["money"].toNumber() : kNaN;
    infoExp = war.opt("exp").isPresent() ? war["exp"].toNumber() : kNaN;
    // A copy, so that taking items off this list leaves the saved war's list as it is.
    infoProp = war.opt("prop").isList() ? war["prop"].shallowCopy() : Value(nullptr);
    if (mostersArr.isList()) {
        checkCamera = Value::record();
        for (const Value& row : lastFirst(mostersArr)) {
            // A row that a story emptied stays taken.
            if (rowNum(row) <= 0) continue;
            totalMosterNum += rowNum(row);
            // A row without a camera belongs to no section and is never released from here, yet it
            // counts in the total that the shares are divided by.
            if (row.opt("camera").isAbsent()) continue;
            const std::string camera = row["camera"].str();
            const Key label{camera};
            if (!checkCamera.has(label)) checkCamera.set(label, Value::list());
            checkCamera[label].push(row);
        }
    }
    // The share of one foe, rounded up: 100 exp over 7 foes gives 15 each. The floor of 1 avoids a
    // division by zero when no foes are counted.
    infoAddExp = std::isnan(infoExp) ? 0 : std::ceil(infoExp / std::max(totalMosterNum, 1));
    infoAddMoney = std::isnan(infoMoney) ? 0 : std::ceil(infoMoney / std::max(totalMosterNum, 1));
}

void ParseMosterLogic::start() {
    isClearMoster = true;
    isClearSaved = false;
    currCameraLabel = {};
    isExecingCamera = false;
    isStart = true;
    // Set only when there is no time yet, so a restart does not reset the clock.
    if (std::isnan(startTime)) startTime = ZSetTimeout::localNow();
    fight::watchStoryEnds(true);
    const Ref<ZGameSprite> hero = ShowStageLogic::getInstance()->user;
    if (hero && !hero->isDispose()) {
        ZFightUI::getInstance()->show(hero);
        hero->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, fight::hitFun());
    }
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;
    zw = world;
    Waves& state = waves();
    world->addEventListener(ZWorld::EVENT_ADD_PERSON, addPersonFun());
    state.isListeningToPersons = true;
    // Must be a list before a section begins, because `queueSpawns` pushes into it.
    addMosterCatch = Value::list();

    if (checkCamera.isRecord()) {
        for (const std::string& label : checkCamera.peek<Record>()->keys()) {
            if (label == kOpening) {
                startMosterByID(label);
            } else if (isWaiting(label)) {
                continue;
            } else if (world->getCameraObj(label).isAbsent()) {
                Log::debug(fmt::format("没有找到镜头:{} 直接让该镜头的敌人出现", label), Severity::Error);
                startMosterByID(label);
            } else {
                world->addAutoCameraListener(label, autoCameraFun());
            }
        }
    }
    // Needed when no section began above: this pass then finds an empty field and, through the
    // clear, shows the way to the first camera or the exit.
    fight::showCurrMosters();
}

void ParseMosterLogic::startMosterByID(std::string_view id) {
    const Key label{id};
    if (!checkCamera.isRecord() || !checkCamera.has(label)) return;
    const Value rows = checkCamera[label];
    // Taken out at once, so a second call with the same label does nothing and `showGo` no longer
    // counts the section as waiting.
    checkCamera.remove(label);
    // Only the first section since the last clear holds the start; one that joins a running fight
    // shares it.
    if (!startIDArr.isList()) {
        holdSectionStart();
        startIDArr = Value::list();
    }
    startIDArr.push(Value(id));
    // Falling group numbers, because `checkAddMoster` takes from the end; a missing group counts
    // as 0 and so comes out among the first.
    rows.peek<List>()->sort([](const Value& a, const Value& b) {
        return numberOr(a.opt("group"), 0) > numberOr(b.opt("group"), 0);
    });
    if (!currMoserArr.isList()) currMoserArr = Value::list();
    currMoserArr.push(Value::record({{"arr", rows}, {"id", Value(id)}}));
    fight::showCurrMosters();
}

int ParseMosterLogic::mosterNum() const {
    // Monsters still loading are included, or a slow load would let further passes queue past the
    // ceiling.
    int count = addMosterCatch.isList() ? addMosterCatch.size() : 0;
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return count;
    for (const auto& person : world->persons) {
        if (!countsAsFoe(person)) continue;
        ++count;
    }
    return count;
}

int ParseMosterLogic::getMosterNum(const Value& row) const {
    int count = 0;
    const Value monsterId = row.opt("monsterId");
    if (const Ref<ZWorld> world = ZWorld::instance) {
        for (const auto& person : world->persons) {
            if (!person || person->isDie || person->isDispose() ||
                person->group() == ZGameSprite::kPlayerGroup) {
                continue;
            }
            // Persons are matched by monster id, so those from another row with the same id count
            // too, while queued spawns below count only for this very row.
            if (person->mo.isPresent() && person->mo.opt("id").equals(monsterId)) ++count;
        }
    }
    for (const Value& spawn : addMosterCatch.items()) {
        if (spawn.opt("mo").same(row)) ++count;
    }
    return count;
}

void ParseMosterLogic::showGo() {
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world || world->isDispose || _hold || isExecingCamera || !isClearMoster) return;

    int pending = 0;
    std::vector<Span> pendingSpans;
    if (checkCamera.isRecord()) {
        for (const std::string& label : checkCamera.peek<Record>()->keys()) {
            const Value area = world->getCameraObj(label);
            // Labels without a camera, such as those waiting for a script or a story, do not count
            // as pending, so the stage can be cleared while they are still unused.
            if (area.isAbsent()) continue;
            ++pending;
            // Turns the camera's own coordinates into world ones: with scale 2 and offset 50, x
            // 100 and w 400 span 250 to 1050.
            const double left = area.opt("x").toNumber() * world->bgScale() + world->positionBgX;
            const double right = left + area.opt("w").toNumber() * world->bgScale();
            pendingSpans.push_back({left, right});
            if (world->storyLockCamera()) continue;
            const Ref<ZGameSprite> hero = ShowStageLogic::getInstance()->user;
            // The arrow points right until the hero has passed the section's right edge, then back
            // to the left.
            const bool isLeftOfIt = hero && hero->x() < right;
            ShowGoLogic::getInstance()->show(isLeftOfIt ? 1 : -1);
        }
    }
    const auto portals = ChuanSongMenLogic::getInstance();
    const Value list = portals->csm;

    // While a story holds the camera only the portals marked "storyStart" open. The clear event
    // can go out already, but the stage is not closed and the fight not finished until the lock
    // changes and this method runs again.
    if (world->storyLockCamera()) {
        Waves& state = waves();
        if (!state.isWaitingForStoryCamera) {
            state.isWaitingForStoryCamera = true;
            world->addEventListener(ZWorld::EVENT_STORY_LOCK_CAMERA_MODIFY, storyCameraFun());
        }
        for (const Value& portal : lastFirst(list)) {
            if (portal.opt("storyStart").truthy()) activatePortal(portal);
        }
        if (pending == 0) sendClearStage(*this);
        return;
    }

    portals->start();
    world->cameraUnlock(nullptr, nullptr, kUnlockMoveS);
    bool isLeadingOut = false;
    bool hasPointed = false;
    for (const Value& portal : lastFirst(list)) {
        // A way out inside a section still to be fought opens with that section's win: marked now, it would
        // show the way until the section's wave, which closes it again, came on as the hero walked up to it.
        if (liesWithin(portal, pendingSpans)) continue;
        if (activatePortal(portal)) hasPointed = true;
        if (leadsOutOfGroup(*this, portal)) isLeadingOut = true;
    }
    // Sections remain to be fought: the arrows are set, but the stage is not clear.
    if (pending > 0) return;
    if (!hasPointed && Util::fightType() != 0) pointToWayBack(list);
    clearStage();
    sendClearStage(*this);
    // The fight ends for good when a way leads out of the group or there are no portals at all;
    // otherwise the hero may walk on to another stage of the same group.
    if (isLeadingOut || !list.isList() || list.size() == 0) fightFin();
}

Value ParseMosterLogic::removeByMosterID(std::string_view id, const Value& model) {
    // The sections must exist first, since the search goes through them and not through
    // `mostersArr`.
    if (!checkCamera.isPresent() && mostersArr.isList()) init();
    const auto matches = [&](const Value& row) {
        if (row.opt("monsterId").equalsText(id)) return true;
        if (model.isAbsent()) return false;
        const Value monster = fight::monsterRow(row.opt("monsterId").str());
        return monster.opt("model").equals(model);
    };
    // Takes one from the first matching row of a list, from its last row to its first.
    Value taken = nullptr;
    const auto take = [&](const Value& rows) -> bool {
        if (!rows.isList()) return false;
        List& list = *rows.peek<List>();
        for (int i = list.size() - 1; i >= 0; --i) {
            const Value row = list.at(i);
            if (!matches(row)) continue;
            // In a waiting section this is the saved row itself. At 0 it leaves the section but
            // stays in the war's list, where `init` skips it, so a foe taken by a story does not
            // return.
            row.set("num", rowNum(row) - 1);
            if (row["num"].toInt() <= 0) list.removeAt(i);
            taken = row;
            return true;
        }
        return false;
    };
    if (checkCamera.isRecord()) {
        // Waiting sections are searched before running ones, and within a running list the groups
        // still to come before the current one, so foes about to appear are taken last.
        for (const auto& [label, rows] : checkCamera.entries()) {
            if (take(rows)) return taken;
        }
    }
    for (const Value& list : lastFirst(currMoserArr)) {
        if (take(list.opt("arr")) || take(list.opt("currGroupArr"))) return taken;
    }
    return nullptr;
}

Value ParseMosterLogic::getModelObj(std::string_view modelID) {
    if (modelID.starts_with(kFollowerPrefix)) {
        // "fid:12" looks up follower 12, while "id:305" further down drops three characters and
        // looks up monster 305. A text no longer than the prefix gives an empty id.
        const std::string id = Util::formatModelID(modelID.substr(kFollowerPrefix.size()));
        return followerRow(id);
    }
    const std::string_view id =
        modelID.size() > kModelPrefix ? modelID.substr(kModelPrefix) : std::string_view();
    const Value row = RoleInfo::getInstance()->getMosterData(id);
    return row.isPresent() ? row : Value(nullptr);
}

void ParseMosterLogic::getModelArrByID(const Value& arr, const Function& finRet, const Value& argas) {
    prepare(*this, true);
    const bool isFight = fight::isFightUIType(ShowStageLogic::getInstance()->uiType);
    for (const Value& entry : lastFirst(arr)) {
        const std::string modelID = entry.opt("model").str();
        const Value row = getModelObj(modelID);
        const bool isFollower = modelID.starts_with(kFollowerPrefix);
        if (row.isAbsent()) {
            // The cut is capped at the text's length, because `substr` throws when it starts
            // beyond the end.
            const std::string id =
                modelID.substr(std::min(modelID.size(), isFollower ? kFollowerPrefix.size() : kModelPrefix));
            Log::debug(isFollower ? "没有在随从表中找到ID为:“" + id + "”的随从"
                                  : "没有在怪物表中找到ID为:“" + id + "”的怪物",
                       Severity::Error);
        }
        Value model = row.opt("model");
        if (isFollower && !isFight && row.opt("czModel").isPresent()) model = row["czModel"];
        // The id in the caller's entry is overwritten with a real model name, or with the empty
        // model when none was found, so each entry can be loaded.
        entry.set("model", model.isPresent() ? model : Value(kEmptyModel));
    }
    if (finRet) guardQuietly([&] { finRet(argas); });
}

MaybeText ParseMosterLogic::getRandBoss(std::string_view mosterID) {
    Waves& state = waves();
    // Built on the first request and reused after that. Only the ids and conditions are indexed;
    // the conditions are tested on each call, as their outcome can change during the run.
    if (state.randBossIndex.isAbsent()) {
        state.randBossIndex = Value::record();
        if (mosters.isRecord()) {
            for (const auto& [id, rows] : mosters.entries()) {
                if (!id.view().starts_with("rand_") || !rows.isList() || rows.size() == 0) continue;
                const Value first = rows[0];
                const std::string groupID = first.opt("rgroup").str();
                const Key group{groupID};
                if (!state.randBossIndex.has(group)) state.randBossIndex.set(group, Value::list());
                state.randBossIndex[group].push(
                    Value::record({{"id", Value(id.view())}, {"con", first.opt("con")}}));
            }
        }
    }
    // "随机boss:7" asks for group "7".
    const std::string group(mosterID.size() > kRandomBoss.size() ? mosterID.substr(kRandomBoss.size()) : "");
    const Value candidates = state.randBossIndex.opt(Key(group));
    std::vector<Value> passing;
    for (const Value& candidate : candidates.items()) {
        if (GameUtil::checkCon(candidate.opt("con"))) passing.push_back(candidate);
    }
    // With no candidate allowed, the text comes back unchanged, and the monster lookup in
    // `filterFresh` decides whether the row stays.
    if (passing.empty()) return std::string(mosterID);
    return passing[Random::below(static_cast<int>(passing.size()))]["id"].str();
}

}  // namespace quorin
