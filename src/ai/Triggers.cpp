/*
 * Rebuilds a fighter's triggers from its AI table and answers the events they wait for. init drops
 * the former lists, timer and listeners, then hands each list-valued key to readKey, which turns
 * its records into ordered rows and passes them to the reader that knows the key. Readers attach
 * the listeners their keys need; those on the target go on and off through listenTarget instead.
 * Handlers later look the rows up and pass them to execArr or execEoArr. They allow for rows that
 * change the AI while running: they test isDispose, and several copy the rows or test an index
 * again.
 */
#include <cmath>
#include <optional>
#include <utility>

#include "ai/ModelAI.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "movie/script/ExecZScript.h"
#include "runtime/Event.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// Reading a table: each key becomes a setting, a list of rows that an event fires, or a group of rows that
// the tick checks by distance or speed. And the handlers with which the AI listens.

namespace quorin {
namespace {

using ai::Row;
using ai::RowPtr;

constexpr double kHeadCountMs = 100;
constexpr double kSpacing = 500;
constexpr double kSpacingShare = 0.7;
constexpr double kFarStyleDistance = 1000;

enum ParamKind { kFoeDistance, kFoeSpeed, kAllyDistance, kSkill };

/// The checks that a key names by a word anywhere in it, the first match first.
constexpr std::pair<std::string_view, ParamKind> kParamWords[] = {
    {"距离敌方", kFoeDistance}, {"敌方速度", kFoeSpeed}, {"距离我方", kAllyDistance}, {"距离敌人", kSkill}};

std::optional<int> paramKindOf(std::string_view key) {
    for (const auto& [word, kind] : kParamWords) {
        if (text::contains(key, word)) return kind;
    }
    return std::nullopt;
}

/// The number of a setting key: the prefix, one character of any kind, then the number.
double settingNumber(std::string_view key, std::string_view prefix) {
    // The separator is skipped as one whole UTF-8 character, its width read from the lead byte.
    // For "最大距离:300" the rest is ":300" and one byte goes; with the full-width "：" the lead byte
    // is 0xEF, so three bytes go. Both give 300.
    std::string_view rest = key.substr(prefix.size());
    if (rest.empty()) return kNaN;
    size_t width = 1;
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead >= 0xF0) {
        width = 4;
    } else if (lead >= 0xE0) {
        width = 3;
    } else if (lead >= 0xC0) {
        width = 2;
    }
    return Value(rest.substr(std::min(width, rest.size()))).toNumber();
}

RowPtr makeRow(const Value& record) {
    auto row = std::make_shared<Row>();
    row->rec = record;
    row->order = record.opt("order").numberOr(kNaN);
    row->cd = record.opt("cd");
    // An empty text counts as no cooldown at all, so later code has just one form of "absent" to
    // test.
    if (row->cd.isText() && row->cd.view().empty()) row->cd = Value();
    row->initCD = record.opt("initCD");
    const Value probability = record.opt("probability");
    row->hasProbability = probability.isPresent() && !(probability.isText() && probability.view().empty());
    const Value num = record.opt("num");
    // -1 marks a row without `num`, which keeps it apart from a row that asks for 0. A negative
    // number in the table is raised to 0 so that it can't be taken for that mark.
    row->num = num.isPresent() ? std::max(0, num.toInt()) : -1;
    row->delay = record.opt("delay").numberOr(kNaN);
    row->isAirRow = record.opt("floatType").toNumber() == 1;
    return row;
}

// An empty text counts as no action, the same as a missing key. Idle rows and rows of parameter
// keys are dropped on this test; the other readers keep such rows.
bool hasAction(const Row& row) {
    const Value action = row.rec.opt("action");
    return action.isPresent() && !(action.isText() && action.view().empty());
}

/// Rows without `order` go last.
bool orderBefore(const RowPtr& a, const RowPtr& b) {
    // A missing order is NaN, for which every `<` is false, so it needs its own tests to sort
    // consistently. Orders 2, none, 1 become 1, 2, none.
    if (isNaN(a->order)) return false;
    return isNaN(b->order) || a->order < b->order;
}

/// A negative distance before a positive one; otherwise the larger first.
bool sortOnPrice(const ai::RowGroup& a, const ai::RowGroup& b) {
    if (a.num < 0 && b.num > 0) return true;
    if (a.num > 0 && b.num < 0) return false;
    return a.num > b.num;
}

// Groups are keyed by number and symbol together. Two keys that both come to 300 with the same
// symbol share one group, while each row still reaches its own key's conditions through cobj.
void addToGroup(std::vector<ai::RowGroup>& groups, double num, char symbol, const RowPtr& row) {
    for (auto& group : groups)
        if (group.num == num && group.symbol == symbol) {
            group.arr.push_back(row);
            return;
        }
    groups.push_back({num, symbol, {row}});
}

// Lowers ASCII letters alone. The bytes of Chinese characters in UTF-8 lie outside 'A' to 'Z' and
// pass through unchanged, so the Chinese names looked up later still match.
std::string lowerLatin(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Any symbol other than '>' and '<' means equality. A threshold that could not be read is NaN and
// fails all three comparisons, so its rows stay silent.
bool holds(char fh, double value, double num) {
    if (fh == '>') return value > num;
    if (fh == '<') return value < num;
    return value == num;
}

}  // namespace

// May run again on the same AI: what an earlier table left behind is cleared before the new one is
// read, or old rows and listeners would mix with the new.
void ModelAI::init() {
    zw = ZWorld::instance;
    const Value property = bp->mcObj().opt("property");
    if (property.isRecord()) ai->type = property.opt("ff").str();
    if (ai->type.empty()) ai->type = "近";

    // NaN stands for "not set by the table". A plain 0 would not do, as it is a distance or time
    // that a table may ask for.
    minFar = maxFar = srcMinFar = srcMaxFar = minJumpY = maxJumpY = freeMinTime = freeExecTime = kNaN;
    minUnderAttackCheck = 3000;
    // Assigning an empty value resets the whole structure, not just its rows, so nothing else it
    // holds outlasts the old table.
    for (auto* list : {&underAttackCatch, &beizhui, &zhui, &jumpLineEndCheck, &sijiaoCheck}) *list = {};
    for (auto* list : {&meDieCheck, &runAway, &targetMoveCheck, &stateChange, &globalStateChange, &targetPJ,
                       &freeRows, &execSkillArr, &execSkillArr2})
        list->clear();
    for (auto* map : {&dieCheck, &hitPropObj, &actionListenerCatch, &targetActionListenerCatch}) map->clear();
    for (auto* list : {&checkHPCatch, &checkMeNumArr, &checkONumArr}) list->clear();
    for (auto* list : {&checkFarArr, &checkMeFarArr, &checkFoeFarArr, &checkFoeSpeedArr}) list->clear();
    currFreeI = 0;
    // A head count still pending would otherwise run against the new lists. 0 means that no timer
    // is waiting.
    if (checkTnum) ZSetTimeout::clearTimeout(checkTnum);
    checkTnum = 0;
    // This has to come before the keys are read, since the readers attach the same handlers again
    // and a later removal would take those away.
    removeListeners();

    aiStartTime = ZSetTimeout::getNow();
    parentJumpBackTime = 0;

    if (aiObj.isRecord()) {
        for (const auto& [key, value] : aiObj.entries()) {
            // isDispose is tested for each key because reading can already run rows: the "初始化" key
            // executes its rows on the spot. Those rows run before later keys are read and before
            // the default minFar and the sorting below.
            if (!value.isList() || isDispose) continue;
            try {
                readKey(std::string_view(key), value);
            } catch (const std::exception&) {
                // A key that cannot be read is passed over, as the designers expect.
            }
        }
    }
    // Catches a missing minimum distance as well as one whose number could not be read. The
    // default goes in as it is, without the scaling that a table value gets.
    if (isNaN(minFar)) minFar = srcMinFar = defaultMinFar;
    // Only these two lists are sorted. The foe distance and foe speed groups stay in the order in
    // which their keys were read.
    stableSort(checkFarArr, sortOnPrice);
    stableSort(checkMeFarArr, sortOnPrice);
    execSkillArr.reserve(16);
    execSkillArr2.reserve(16);
}

// A key of the AI table is a setting, a check of distances or speeds, a moment at which rows run, or an
// event that the AI then listens to. The first kind that knows a key reads it, in this order.

void ModelAI::readKey(std::string_view key, const Value& list) {
    std::vector<RowPtr> rows;
    for (const Value& record : list.items())
        if (record.isRecord()) rows.push_back(makeRow(record));
    // The sort is stable, so rows of equal order, and those without one, keep their table order.
    stableSort(rows, orderBefore);

    // The order of the readers matters. Parameter words match anywhere in a key, so a key that
    // merely begins with "最小距离" has to be taken as a setting before paramKindOf looks at it. A key
    // that no reader knows is dropped without a message.
    if (readDistanceSetting(key)) return;
    if (const auto kind = paramKindOf(key)) return readParamKey(key, rows, *kind);
    if (readMomentKey(key, rows)) return;
    readEventKey(key, rows);
}

bool ModelAI::readDistanceSetting(std::string_view key) {
    const double scale = Util::powerScale;
    const double jScale = bp->jScale();
    // The two ground keys are tested first because "最大距离" and "最小距离" are prefixes of them. Tested
    // later, "最大距离地面:200" would be taken for a maximum distance with "地面:200" as its rest. The
    // ground heights take powerScale only, the distances jScale as well.
    if (key.starts_with("最小距离地面")) {
        minJumpY = settingNumber(key, "最小距离地面") * scale;
    } else if (key.starts_with("最大距离地面")) {
        maxJumpY = settingNumber(key, "最大距离地面") * scale;
    } else if (key.starts_with("最大距离")) {
        maxFar = srcMaxFar = settingNumber(key, "最大距离") * scale * jScale;
    } else if (key.starts_with("最小距离")) {
        const double n = settingNumber(key, "最小距离");
        minFar = srcMinFar = n * scale * jScale;
        // The raw table number is compared, before any scaling, so the style does not depend on
        // the fighter's size. A minimum of 1000 turns "近" into "远"; other styles are left alone.
        if (n >= kFarStyleDistance && ai->type == "近") ai->type = "远";
    } else {
        return false;
    }
    return true;
}

bool ModelAI::readMomentKey(std::string_view key, std::vector<RowPtr>& rows) {
    // Exact comparison leaves "空闲间隔" for readEventKey, although it begins with the same word.
    if (key == "空闲") {
        for (const auto& row : rows) {
            if (!hasAction(*row)) continue;
            // Idle rows play a single label of their "动作": they are not read into label groups.
            row->isParsed = true;
            row->actionObj = Util::formatParams(row->rec["action"]);
            freeRows.push_back(row);
        }
    } else if (key == "剧情可启动") {
        // The rows of this key are ignored; its presence is the setting. isEventLive blocks label
        // and target movement events during a hold only while isStoryStop is true, so clearing it
        // lets them through.
        ai->isStoryStop = false;
    } else if (key == "挨打") {
        underAttackCatch.rows = std::move(rows);
    } else if (key == "被目标追") {
        beizhui.rows = std::move(rows);
    } else if (key == "追目标") {
        zhui.rows = std::move(rows);
    } else if (key == "跳界结束") {
        jumpLineEndCheck.rows = std::move(rows);
    } else if (key == "逼入死角") {
        sijiaoCheck.rows = std::move(rows);
    } else if (key == "逃跑成功") {
        runAway = std::move(rows);
    } else if (key == "初始化") {
        execEoArr(rows);
    } else if (key == "目标移动") {
        targetMoveCheck = std::move(rows);
    } else if (key == "目标破甲") {
        targetPJ = std::move(rows);
    } else if (key == "变量变化") {
        stateChange = std::move(rows);
        bp->addEventListener(ZClip::EVENT_VALUE_CHANGE, bind(&ModelAI::valueChangeHandle));
    } else if (key == "全局变量变化") {
        globalStateChange = std::move(rows);
        // Remembered because this listener is registered with ExecZScript and not on the fighter
        // or the world; removeListeners takes it away only when the flag is set.
        listensGlobals_ = true;
        ExecZScript::addValueChange(bind(&ModelAI::globalValueChange));
    } else {
        return false;
    }
    return true;
}

void ModelAI::readEventKey(std::string_view key, std::vector<RowPtr>& rows) {
    if (key.starts_with("动作:") || key.starts_with("目标动作:")) {
        readLabelKey(key, rows);
    } else if (key.starts_with("空闲间隔")) {
        freeMinTime = settingNumber(key, "空闲间隔");
    } else if (key.starts_with("hp")) {
        // The symbol sits right after the two bytes of "hp". "hp<30" becomes the symbol '<' with
        // threshold 30, a percentage that modifyHpHandle compares; without a symbol the key is
        // ignored.
        if (key.size() < 3 || (key[2] != '<' && key[2] != '>')) return;
        checkHPCatch.push_back({key[2], Value(key.substr(3)).toNumber(), std::move(rows)});
        bp->addEventListener(ZGameSprite::EVENT_MODIFY_HP, bind(&ModelAI::modifyHpHandle));
    } else if (key.starts_with("死亡")) {
        readDeathKey(key, rows);
    } else if (key.starts_with("我方剩余") || key.starts_with("敌方剩余")) {
        readCountKey(key, rows);
    } else if (key.starts_with("武器击回")) {
        readHitPropKey(key, rows);
    }
}

void ModelAI::readLabelKey(std::string_view key, const std::vector<RowPtr>& rows) {
    const bool isOwn = key.starts_with("动作:");
    auto& map = isOwn ? actionListenerCatch : targetActionListenerCatch;
    // Labels store their rows back to front, unlike the death and hit keys, which append them as
    // sorted. In "动作:a|b" both labels get the same shared rows, and rows from another key for the
    // same label are added after them.
    const std::vector<RowPtr> reversed(rows.rbegin(), rows.rend());
    for (const auto& label : text::split(text::after(key, ":"), "|")) {
        auto& mapped = map[label];
        mapped.insert(mapped.end(), reversed.begin(), reversed.end());
    }
    // Several label keys share one listener on the fighter. Target labels need none here, since
    // listenTarget attaches theirs to the target itself.
    if (isOwn && !listensLabels_) {
        listensLabels_ = true;
        bp->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&ModelAI::labelHandle));
    }
}

void ModelAI::readDeathKey(std::string_view key, const std::vector<RowPtr>& rows) {
    const std::string name = text::contains(key, ":") ? text::after(key, ":") : std::string();
    // "死亡" and "死亡:" both mean the fighter's own death. With a name, as in "死亡:Boss", the rows
    // wait for a person of exactly that name to die in the world.
    if (name.empty()) {
        meDieCheck.insert(meDieCheck.end(), rows.begin(), rows.end());
        bp->addEventListener(ZGameClip::EVENT_DIE, bind(&ModelAI::dieHandle));
        return;
    }
    auto& mapped = dieCheck[name];
    mapped.insert(mapped.end(), rows.begin(), rows.end());
    if (zw) {
        // The world is remembered so that removeListeners can find it. Without a world the rows
        // are kept but no world listener is attached.
        listenedWorld_ = zw;
        zw->addEventListener(ZWorld::EVENT_DIE_PERSON, bind(&ModelAI::worldDieHandle));
    }
}

void ModelAI::readCountKey(std::string_view key, std::vector<RowPtr>& rows) {
    const bool isOwn = key.starts_with("我方剩余");
    // Both prefixes are four Chinese characters of three bytes each, so the length of one serves
    // for the other.
    const std::string_view rest = key.substr(std::string_view("我方剩余").size());
    if (rest.empty() || (rest[0] != '>' && rest[0] != '<' && rest[0] != '=' && rest[0] != ':')) return;
    // ':' is another way to write '='. "敌方剩余:0" is stored as '=' with 0 and holds once no enemy is
    // left.
    const char fh = rest[0] == ':' ? '=' : rest[0];
    (isOwn ? checkMeNumArr : checkONumArr).push_back({fh, Value(rest.substr(1)).toNumber(), std::move(rows)});
    if (zw) {
        listenedWorld_ = zw;
        const auto count = bind(&ModelAI::personCountHandle);
        zw->addEventListener(ZWorld::EVENT_ADD_PERSON, count);
        zw->addEventListener(ZWorld::EVENT_REMOVE_PERSON, count);
        zw->addEventListener(ZWorld::EVENT_DIE_PERSON, count);
    }
}

void ModelAI::readHitPropKey(std::string_view key, const std::vector<RowPtr>& rows) {
    const std::string_view rest = key.substr(std::string_view("武器击回").size());
    std::string owner;
    // The bare key is filed under "all", the entry that hitPropHandle looks up for every hit,
    // whoever owns the prop.
    if (rest.empty()) {
        owner = "all";
    } else if (rest[0] == ':') {
        owner = std::string(rest.substr(1));
    } else {
        return;
    }
    auto& mapped = hitPropObj[owner];
    mapped.insert(mapped.end(), rows.begin(), rows.end());
    if (zw) {
        listenedWorld_ = zw;
        zw->addEventListener(ZWorld::EVENT_HIT_PROP, bind(&ModelAI::hitPropHandle));
    }
}

void ModelAI::readParamKey(std::string_view key, std::vector<RowPtr>& rows, int kind) {
    // A row without an action is logged and dropped here, before grouping. If none remains, the
    // key is not parsed at all.
    std::erase_if(rows, [](const RowPtr& row) {
        if (hasAction(*row)) return false;
        Log::debug("有空Action:" + json::stringify(row->rec), Log::ERROR);
        return true;
    });
    if (rows.empty()) return;
    const Value parsed = Util::formatParams(Value(key));
    if (!parsed.isRecord()) return;
    const Value raw = Value::record();
    for (const auto& [name, value] : parsed.entries()) raw.set(lowerLatin(std::string_view(name)), value);

    // One KeyParams is shared by all rows of the key through cobj, so a change made through one
    // row shows in the others.
    auto params = std::make_shared<ai::KeyParams>();
    params->raw = raw;
    const double scale = Util::powerScale;
    std::vector<ai::RowGroup>* groups = nullptr;
    switch (kind) {
        case kFoeDistance: {
            const double n = raw.opt("距离敌方").toNumber();
            if (isNaN(n)) return;
            params->num = n * scale;
            raw.set("距离敌方", params->num);
            groups = &checkFoeFarArr;
            break;
        }
        // The sign is required. The fraction is cut before scaling, so ">20.7" at a powerScale of
        // 1.5 gives 20 * 1.5 = 30.
        case kFoeSpeed: {
            const std::string value = raw.opt("敌方速度").str();
            if (value.empty() || (value[0] != '>' && value[0] != '<')) return;
            params->symbol = value[0];
            params->num = std::trunc(Value(value.substr(1)).toNumber()) * scale;
            raw.set("敌方速度",
                    Value::record({{"num", params->num}, {"symbol", std::string(1, params->symbol)}}));
            groups = &checkFoeSpeedArr;
            break;
        }
        // Only this distance takes jScale as well; distances to foes and enemies take powerScale
        // alone.
        case kAllyDistance:
            params->num = raw.opt("距离我方").toNumber() * scale * bp->jScale();
            params->noSelf = raw.has("禁止自己");
            groups = &checkMeFarArr;
            break;
        default: {
            params->num = raw.opt("距离敌人").toNumber() * scale;
            // A key that names none of the three lane conditions gets the same-lane one. It is
            // also written into raw, so the flags below and later readers of raw agree.
            if (!raw.has("与敌人同界") && !raw.has("无视界") && !raw.has("与敌人不同界"))
                raw.set("与敌人同界", nullptr);
            params->sameLane = raw.has("与敌人同界");
            params->ignoreLane = raw.has("无视界");
            params->otherLane = raw.has("与敌人不同界");
            if (raw.has("最小距离")) {
                params->minDist = raw["最小距离"].toNumber() * scale;
                raw.set("最小距离", params->minDist);
            }
            params->isActive = raw.has("主动攻击");
            params->isLauncher = raw.has("上挑") || raw.has("敌人空中");
            params->isGuard = raw.has("格挡");
            params->minHeight = raw.opt("最小距离高度").numberOr(kNaN);
            groups = &checkFarArr;
            break;
        }
    }
    // A missing or unreadable number drops all rows of the key. A NaN group would never equal
    // another, so each row would open a group of its own.
    if (isNaN(params->num)) return;
    // Rows join their group in reverse table order; the checks walk a group from its end.
    for (size_t i = rows.size(); i-- > 0;) {
        rows[i]->cobj = params;
        addToGroup(*groups, params->num, params->symbol, rows[i]);
    }
}

void ModelAI::removeListeners() {
    if (bp) {
        bp->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&ModelAI::labelHandle));
        bp->removeEventListener(ZGameSprite::EVENT_MODIFY_HP, bind(&ModelAI::modifyHpHandle));
        bp->removeEventListener(ZGameClip::EVENT_DIE, bind(&ModelAI::dieHandle));
        bp->removeEventListener(ZClip::EVENT_VALUE_CHANGE, bind(&ModelAI::valueChangeHandle));
    }
    // Cleared so that the next own label key attaches the label listener again.
    listensLabels_ = false;
    // Removal goes to the world that was listened to, not to zw, because init has already pointed
    // zw at the current world by the time it calls this.
    if (const auto world = listenedWorld_) {
        const auto count = bind(&ModelAI::personCountHandle);
        world->removeEventListener(ZWorld::EVENT_DIE_PERSON, bind(&ModelAI::worldDieHandle));
        world->removeEventListener(ZWorld::EVENT_ADD_PERSON, count);
        world->removeEventListener(ZWorld::EVENT_REMOVE_PERSON, count);
        world->removeEventListener(ZWorld::EVENT_DIE_PERSON, count);
        world->removeEventListener(ZWorld::EVENT_HIT_PROP, bind(&ModelAI::hitPropHandle));
    }
    listenedWorld_ = nullptr;
    if (listensGlobals_) ExecZScript::removeValueChange(bind(&ModelAI::globalValueChange));
    listensGlobals_ = false;
}

// ---- Entry points ----

void ModelAI::runAwaySuccess() {
    execEoArr(runAway);
}

void ModelAI::beizhuiFun() {
    execArr(beizhui);
}

void ModelAI::zhuiganFun() {
    execArr(zhui);
}

// ---- Handlers ----

void ModelAI::underAttackHandle(const Event& event) {
    if (isDispose) return;
    try {
        ++underAttackNum;
        bp->key_up(false);
        bp->key_down(false);
        execArr(underAttackCatch, minUnderAttackCheck);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("ModelAI err:{}", error.what()), Log::ERROR);
    }
    // Tested again because the rows just run may have disposed or stopped the AI. Retargeting has
    // its own try block, so a failing row does not prevent it.
    if (isDispose || !ai->isStart) return;
    const auto role = RoleInfo::instance;
    if (role && role->user() == bp) return;
    if (ai->type != "近" && ai->type != "中") return;
    try {
        Ref<ZGameSprite> attacker = event.data.opt("gs").as<ZGameSprite>();
        // A hit by a prop is charged to the fighter who used it, so the AI turns on that fighter
        // and not on the prop.
        if (attacker && attacker->prop_user) attacker = attacker->prop_user;
        if (!attacker || !attacker->isFighter()) return;
        const auto target = ai->target;
        // The attacker becomes the target when there is none, or when it is strictly nearer: an
        // attacker at 200 replaces a target at 350, one at 400 does not.
        if (!target || getJuli(*attacker, *bp) < getJuli(*target, *bp)) setTarget(attacker);
    } catch (const std::exception&) {
        // A failed retarget keeps the target it had.
    }
}

void ModelAI::jumpLineEndHandle(const Event&) {
    if (!isDispose) execArr(jumpLineEndCheck);
}

void ModelAI::modifyHpHandle(const Event&) {
    if (isDispose) return;
    const double percent = bp->hp / bp->maxHP * 100;
    for (size_t i = checkHPCatch.size(); i-- > 0;) {
        // A row run in an earlier round may have shortened the list, so the index is tested again
        // before use.
        if (i >= checkHPCatch.size()) continue;
        const ai::Threshold& threshold = checkHPCatch[i];
        if (threshold.fh == '>' ? percent > threshold.num : percent < threshold.num) {
            // Copied first, so the rows stay alive and in place even if running them rebuilds
            // checkHPCatch. Other handlers that copy rows do it for the same reason.
            const auto rows = threshold.arr;
            execEoArr(rows);
        }
    }
}

void ModelAI::dieHandle(const Event&) {
    if (!isDispose) execEoArr(meDieCheck);
}

void ModelAI::worldDieHandle(const Event& event) {
    if (isDispose) return;
    const auto actor = event.data.as<ZGameSprite>();
    if (!actor) return;
    const auto found = dieCheck.find(actor->name);
    if (found == dieCheck.end()) return;
    const auto rows = found->second;
    execEoArr(rows);
}

void ModelAI::valueChangeHandle(const Event&) {
    if (!isDispose) execEoArr(stateChange);
}

void ModelAI::globalValueChange() {
    if (!isDispose) execEoArr(globalStateChange);
}

void ModelAI::personCountHandle(const Event&) {
    if (isDispose) return;
    // Each arrival, departure or death restarts the wait, so a burst of them leads to one count,
    // 100 ms after the last.
    if (checkTnum) ZSetTimeout::clearTimeout(checkTnum);
    checkTnum = ZSetTimeout::setTimeout(bind(&ModelAI::countPersons), kHeadCountMs);
}

void ModelAI::countPersons() {
    checkTnum = 0;
    if (isDispose || !zw) return;
    int own = 0;
    int enemies = 0;
    for (const auto& p : zw->persons) {
        // Only active, living persons with fight data count. The fighter itself is not left out,
        // so it adds one to its own side when it is among them.
        if (!p || !p->isActive || p->isDie || !p->fightData().isPresent()) continue;
        if (p->group() == bp->group()) {
            ++own;
        } else {
            ++enemies;
        }
    }
    for (size_t i = checkONumArr.size(); i-- > 0;)
        if (i < checkONumArr.size() && holds(checkONumArr[i].fh, enemies, checkONumArr[i].num)) {
            const auto rows = checkONumArr[i].arr;
            execEoArr(rows);
        }
    for (size_t i = checkMeNumArr.size(); i-- > 0;)
        if (i < checkMeNumArr.size() && holds(checkMeNumArr[i].fh, own, checkMeNumArr[i].num)) {
            const auto rows = checkMeNumArr[i].arr;
            execEoArr(rows);
        }
}

void ModelAI::hitPropHandle(const Event& event) {
    if (isDispose) return;
    const auto prop = event.data.opt("prop").as<ZGameSprite>();
    const auto owner = prop ? prop->prop_user : nullptr;
    // A prop with a named owner can fire twice: first the rows for that name, then those under
    // "all". A prop without an owner fires only the latter.
    if (owner && !owner->name.empty()) {
        const auto found = hitPropObj.find(owner->name);
        if (found != hitPropObj.end()) {
            const auto rows = found->second;
            execEoArr(rows);
        }
    }
    const auto all = hitPropObj.find("all");
    if (all != hitPropObj.end()) {
        const auto rows = all->second;
        execEoArr(rows);
    }
}

bool ModelAI::isEventLive() const {
    // Stricter than isDispose alone: the AI must have started, must not be held by the story, and
    // must not be in the "逃跑" style.
    return !isDispose && ai->isStart && !(Util::checkIsHold() && ai->isStoryStop) && ai->type != "逃跑";
}

void ModelAI::labelHandle(const Event& event) {
    if (!isEventLive()) return;
    const auto found = actionListenerCatch.find(event.data.view());
    if (found == actionListenerCatch.end()) return;
    const auto rows = found->second;
    execEoArr(rows);
}

void ModelAI::targetLabelHandle(const Event& event) {
    if (!isEventLive()) return;
    const auto found = targetActionListenerCatch.find(event.data.view());
    if (found == targetActionListenerCatch.end()) return;
    const auto rows = found->second;
    execEoArr(rows);
}

void ModelAI::targetMoveHandle(const Event&) {
    if (targetMoveCheck.empty() || !isEventLive()) return;
    for (size_t i = targetMoveCheck.size(); i-- > 0;) {
        if (i >= targetMoveCheck.size() || isDispose) continue;
        const RowPtr row = targetMoveCheck[i];
        // actionObj is filled when a row is parsed, so a row not yet parsed goes through
        // checkIsEnable before its "间隔" is read.
        if (!row->isParsed) checkIsEnable(*row);
        const Value spacing = row->actionObj.opt("间隔");
        if (spacing.isPresent()) spacingMove(spacing.view());
    }
}

void ModelAI::targetBatiHandle(const Event&) {
    if (!isDispose) execEoArr(targetPJ);
}

// Keeps the named actor between the fighter and the target. With both scales at 1, an actor at
// 1000 and a target at 1400, a fighter at 1200 is sent to 1000 - 0.7 * 500 = 650. On the far side
// already, it moves only when more than 500 from the actor.
void ModelAI::spacingMove(std::string_view name) {
    if (bp->isHoleMovie || !zw) return;
    const auto actor = Ref(dynamic_cast<ZGameSprite*>(zw->getChildByGameSpriteName(name).get()));
    const auto target = ai->target;
    if (!actor || !target) return;
    const double d = kSpacing * Util::powerScale * bp->jScale();
    const bool isFar = getJuli(*bp, *actor) > d;
    if (target->x() > actor->x()) {
        if (bp->x() > actor->x() || isFar) {
            ai->moveToXY(actor->x() - kSpacingShare * d, kNaN);
            moveCheckLogic = true;
        }
    } else if (bp->x() < actor->x() || isFar) {
        ai->moveToXY(actor->x() + kSpacingShare * d, kNaN);
        moveCheckLogic = true;
    }
}

void ModelAI::listenTarget(const Ref<ZGameSprite>& zg, bool isOn) {
    if (!zg) return;
    // One table serves both directions, so whatever is attached to a target is also what gets
    // removed. Call it with false for the old target, or its events keep reaching this AI.
    const std::pair<Key, Function> listeners[] = {
        {ZClip::EVENT_GOTOPLAYLABEL, bind(&ModelAI::targetLabelHandle)},
        {ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&ModelAI::targetMoveHandle)},
        {ZGameSprite::EVENT_BATI_DISABLE, bind(&ModelAI::targetBatiHandle)},
    };
    for (const auto& [type, listener] : listeners) {
        if (isOn) {
            zg->addEventListener(type, listener);
        } else {
            zg->removeEventListener(type, listener);
        }
    }
}

}  // namespace quorin
