/*
 * Reads skill definitions from a shared table and keeps the role's learned skills, keyed by id, in
 * the "skill" part of its record. Learning, equipping and removing edit those entries in place and
 * then go through modifySkill, which stores the map and saves it, changing the points first when
 * asked. Learning and equipping also hand the actor a fresh copy of the usable skills with their
 * effects worked out for the level, and that step may start loading the effect libraries its clip
 * needs.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kDefaultLearningCost = 5;

Value skillTable() {
    return ZAssetManager::getInstance()->getLibObj("jinengbiao.jobj");
}

std::vector<Value> idsLastFirst(std::string_view ids) {
    return lastFirst(text::split(ids, "|"));
}

/// Appends the rows of a skill function; false when there is no such function.
bool appendFunction(const Value& effects, const Value& table, const Value& id) {
    const Value rows = role::lookUp(table["技能功能"], id);
    for (const Value& row : lastFirst(rows)) effects.push(row);
    return rows.isList();
}

void appendSkill(const Value& effects, const Value& table, const Value& id) {
    for (const Value& row : lastFirst(role::lookUp(table["技能"], id))) {
        for (const Value& function : idsLastFirst(row["buffer"].str()))
            appendFunction(effects, table, function);
    }
}

/// The groups {group, type, arr} of a job's skill book.
Value bookOf(int job) {
    // Jobs are matched as text, so the number is converted before the search.
    return role::findLast(skillTable().opt("技能书"), "job", std::to_string(job)).opt("arr");
}

/// "10-60" runs from 10 at level 0 to 60 at the highest level.
Value numberAtLevel(const Value& range, int lv) {
    // With "10-60", a level at half of maxSkillPoint gives 10 + 50 / 2 = 35. Text that does not
    // split into exactly two parts gives its first number at every level.
    if (!range) return nullptr;

    const auto ends = text::split(range.str(), "-");
    const double first = toNumber(ends[0]);
    return ends.size() == 2 ? first + (toNumber(ends[1]) - first) * lv / RoleInfo::maxSkillPoint : first;
}

/// The id of the learned skill in a slot.
MaybeText holderOf(const Value& skills, std::string_view order) {
    for (const auto& [id, skill] : skills.entries()) {
        if (skill.opt("order").maybeText() == order) return std::string(id.view());
    }
    return {};
}

/// Whether an effect of the hero's clip is shown with those skills.
bool isShown(const RoleInfo& role, const Value& showCon, const Value& skills) {
    // The condition comes either as a record or as text with this prefix. Naming no skill means
    // the effect is shown; otherwise the skill must be among those passed in and in use, and an
    // element named in its "con" must equal the actor's dam_type.
    constexpr std::string_view kPrefix = "技能:";
    Value named = showCon.isRecord() ? showCon["技能"] : Value();
    if (showCon.view().starts_with(kPrefix)) named = showCon.view().substr(kPrefix.size());
    if (named.isAbsent() || named == "无技能") return true;

    const Value skill = role::lookUp(skills, named);
    if (!skill || !role.getEquipSkill(named.str())) return false;

    const Value con = skill["con"];
    const Value element = (con.isRecord() ? con : Util::formatParams(con)).opt("属性");
    return element.isAbsent() || (role.user() && element == role.user()->dam_type);
}

void holdEffect(const Value& lib) {
    if (lib && Util::addHoldLib) Util::addHoldLib(lib);
}

}  // namespace

// Takes ids joined by "|". Each is tried as a skill function first, and only when there is no such
// function as a skill, whose rows name functions in "buffer". An empty id or a missing table gives
// null, while ids that match nothing give an empty list.
Value RoleInfo::getSkillContent(std::string_view skillID) {
    const Value table = skillID.empty() ? Value() : skillTable();
    if (!table) return nullptr;

    const Value effects = Value::list();
    for (const Value& id : idsLastFirst(skillID)) {
        const int before = effects.size();
        if (!appendFunction(effects, table, id))
            guard("getSkillContentErr:", [&] { appendSkill(effects, table, id); });
        // An unchanged size means the id added no rows; it is logged and the remaining ids still
        // count.
        if (effects.size() == before) Log::debug(fmt::format("没有找到技能ID为:“{}”的技能", id), Log::ERROR);
    }
    return effects;
}

Value RoleInfo::getSkillContArr(std::string_view skillID) const {
    return role::lookUp(skillTable().opt("技能动作"), skillID);
}

// Searches only the book of the role's current job, and the level argument is ignored.
Value RoleInfo::getSkillContentByBook(std::string_view skillId, int) const {
    for (const Value& group : lastFirst(bookOf(job()))) {
        if (Value entry = role::findLast(group["arr"], "id", skillId)) return entry;
    }
    return nullptr;
}

Value RoleInfo::getSkillEffect(std::string_view id, int lv) const {
    const Value entry = getSkillContentByBook(id);
    if (!entry.opt("skillNum")) return nullptr;
    // The parsed ranges are kept on the book entry, so a later call that gets the same entry skips
    // the parsing.
    if (!entry["skillObj"]) entry.set("skillObj", Util::formatParams(entry["skillNum"]));

    const Value effect = Value::record();
    for (const auto& [key, range] : entry["skillObj"].entries()) {
        // "dps" is passed on as written; the other values are worked out for the level.
        effect.set(key, key.view() == "dps" ? range : numberAtLevel(range, lv));
    }
    return effect;
}

// The empty record returned when nothing is learned is not attached to record_, so changes to it
// are lost unless modifySkill stores it.
Value RoleInfo::getSkill() const {
    const Value skills = record_.opt("skill");
    return skills ? skills : Value::record();
}

Value RoleInfo::getSkillObjById(std::string_view skillID) const {
    return role::lookUp(record_.opt("skill"), skillID);
}

// Empty means not in use. A learned skill whose first action has "无动作" reports its own slot, which
// may be absent; with another action it reports "0" whether or not it has a slot.
MaybeText RoleInfo::getEquipSkill(std::string_view skillID) const {
    const Value skill = getSkillObjById(skillID);
    const Value action = skill ? role::lookUp(getSkillContArr(skillID), 0) : nullptr;
    if (!action) return {};

    return action["con"] == "无动作" ? skill["order"].maybeText() : "0";
}

Value RoleInfo::skillsInUse() const {
    // The copy keeps the removals and the computed "effect" values below out of the record that
    // gets saved.
    const Value skills = getSkill().deepCopy();
    for (const auto& entry : skills.entries()) {
        if (!getEquipSkill(entry.key.view())) {
            skills.remove(entry.key);
            continue;
        }
        guardQuietly([&] {
            const Value effect = getSkillEffect(entry.key.view(), entry.value["lv"].toInt());
            if (effect) entry.value.set("effect", effect);
        });
    }
    return skills;
}

// Points are derived from the stored bonus plus the role level, less what the first skill of each
// book group has used. With 3 stored, level 10 and one such skill at level 4 with the default
// cost, that is 13 - (5 + 4 - 1) = 5. The result never falls below 0.
int RoleInfo::skillPoint() const {
    if (!record_) return 0;

    double points = record_["skillPoint"].numberOr(0) + level();
    for (const Value& group : bookOf(job()).items()) {
        const Value entry = role::lookUp(group["arr"], 0);
        const Value skill = entry ? getSkillObjById(entry["id"].str()) : nullptr;
        if (!skill) continue;

        const int cost = entry["point"].toInt();
        points -= (cost != 0 ? cost : kDefaultLearningCost) + skill["lv"].toInt() - 1;
    }
    return std::max(0, toInt(points));
}

void RoleInfo::refreshActorSkills() {
    if (!user_) return;

    guardQuietly([&] {
        user_->updateSkill(skillsInUse());
        checkSkillEffectLoad();
    });
}

// The skillPoint argument is a change handed to modifySkill, not a total. Learning the level
// already held returns early, so that change is not applied either.
void RoleInfo::learnSkill(std::string_view skillID, int level, int skillPoint, bool isShowTip) {
    if (!record_) return;
    const Value skills = role::branch(record_, "skill");
    if (skills[skillID].opt("lv") == level) return;

    const Value skill = role::branch(skills, skillID);
    skill.set("lv", level);
    const std::string defaultSlot = role::lookUp(getSkillContArr(skillID), 0).opt("order").str();
    // The default slot is taken only when it is free and the skill has none, so learning never
    // pushes another skill out. The entry must exist by now, because equipSkill ignores ids that
    // are not learned.
    if (skill["order"].isAbsent() && !defaultSlot.empty() && !holderOf(skills, defaultSlot)) {
        equipSkill(skillID, defaultSlot);
    }

    guardQuietly([&] {
        const Value name = Util::callPlugin("getSkillObject", skillID).opt("name");
        if (!name || !isShowTip) return;
        Util::showTip(fmt::format("领悟技能:“<font color='#ffffcc'>{} 等级:{}”</font>", name, level));
    });
    refreshActorSkills();
    modifySkill(skills, skillPoint);
}

void RoleInfo::equipSkill(std::string_view skillID, std::string_view order) {
    const Value skill = getSkillObjById(skillID);
    if (!skill || skill["order"].maybeText() == order) return;

    // The old holder is looked up before the new slot is set; afterwards the search could find
    // this skill itself. Only one skill should hold a slot, so the old one loses "order" and "key"
    // but stays learned.
    if (const MaybeText holder = holderOf(getSkill(), order)) {
        getSkillObjById(*holder).remove("order");
        getSkillObjById(*holder).remove("key");
        Util::saveSDK("卸下技能", Value::record({{"id", holder}}));
    }
    skill.set("order", order);
    refreshActorSkills();
    modifySkill(getSkill(), 0);
}

// Either forgets the skill or puts it back to level 1 with its slot kept. The stored points need
// no change, since skillPoint() counts from the levels: going from 4 to 1 frees 3 points for a
// skill it counts.
void RoleInfo::removeSkill(std::string_view skillID, bool isRemove) {
    const Value skill = getSkillObjById(skillID);
    if (!skill) return;

    if (isRemove) {
        getSkill().remove(skillID);
    } else {
        skill.set("lv", 1);
    }
    modifySkill(getSkill(), 0);
    // Needed here because modifySkill with 0 saves without announcing.
    announce(EVENT_MODIFY_SKILL_POINT);
}

void RoleInfo::modifySkill(const Value& skillData, int num) {
    if (!record_) return;

    record_.set("skill", skillData ? skillData : Value::record());
    // modifySkillPoint saves as well, so each path asks for one save.
    num != 0 ? modifySkillPoint(num) : saveSkill();
}

void RoleInfo::modifySkillPoint(int num, bool) {
    if (!record_) return;

    record_.set("skillPoint", role::countAfter(record_["skillPoint"], num));
    saveSkill();
    announce(EVENT_MODIFY_SKILL_POINT);
}

// Without arguments, the clip and skills come from the current actor. List-only calls work even
// with automatic loading off and start no load; other calls return null.
Value RoleInfo::checkSkillEffectLoad(const Value& mcObj, const Value& so, bool isGetListOnly) {
    if (!isAutoSkillEffectLoad && !isGetListOnly) return nullptr;

    const Value clip = mcObj || !user_ ? mcObj : user_->mcObj();
    const Value skills = so || !user_ ? so : user_->fightData().opt("skill");
    const Value libraries = Value::list();
    guardQuietly([&] {
        for (const Value& effects : clip.opt("effects").items()) {
            for (const Value& effect : effects.items()) {
                const std::string name = effect["libName"].str();
                if (name.empty() || name == "daoguang" || name == "effect") continue;
                // Several effects can share a library, which is listed once.
                if (role::findLast(libraries, "model", name)) continue;
                if (!isShown(*this, effect["p"].opt("showCon"), skills)) continue;
                libraries.push(Value::record({{"model", name}, {"dir", "effect"}}));
            }
        }
    });
    if (isGetListOnly) return role::unlessEmpty(libraries);

    const auto assets = ZAssetManager::getInstance();
    for (const Value& library : libraries.items())
        assets->addLoad(library["model"].view(), "effect", holdEffect);
    if (libraries.size() > 0) assets->loadStart();
    return nullptr;
}

}  // namespace quorin
