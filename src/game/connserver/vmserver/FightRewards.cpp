/*
 * Rolls the rewards of monsters, by weighted draws from drop tables, and writes them into the
 * monster entries before the answer is sent. Both handlers look up the monster rows, gather a work
 * list of packages, and pass it to `GetFightPropLogic`, which works through it from the back.
 * Loading is asynchronous, so the roll is a loop of callbacks: `rollNext` asks for a table,
 * `propGroupRet` draws from it and calls `rollNext` again, until the list is empty and `finish`
 * runs the continuation. The entries are shared between the work list and the answer, which is how
 * the drops reach the client.
 */
#include "game/connserver/vmserver/FightRewards.h"

#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::vmserver {
namespace {

constexpr int kFightIds = 1000;

using WorkList = GetFightPropLogic::WorkList;

int weightOf(const Value& row) {
    return row.opt("snum").toInt();
}

/// The first row that gives a number of draws gives it for the whole package.
int drawsOf(const Value& table) {
    for (const Value& row : table.items()) {
        if (const int draws = row.opt("rnum").toInt()) return draws;
    }
    return 1;
}

/// Takes a row out of the pool, each with the chance of its weight.
Value takeFrom(std::vector<Value>& pool) {
    // The pool must not be empty. With weights 1 and 3 the total is 4; a ticket of 2.5 passes the
    // first row, leaving 1.5, which is below 3, so the second row is drawn. The last row is never
    // passed, so rounding cannot run off the end.
    double total = 0;
    for (const Value& row : pool) total += weightOf(row);

    double ticket = Random::next() * total;
    auto drawn = pool.begin();
    while (drawn + 1 != pool.end() && ticket >= weightOf(*drawn)) ticket -= weightOf(*drawn++);

    const Value row = *drawn;
    pool.erase(drawn);
    return row;
}

/// What one monster drops of a package; null for nothing.
Value drawDrops(const Value& table) {
    std::vector<Value> pool = lastFirst(table);
    // Rows without a positive weight can never be drawn. Removing them also means that a pool that
    // is not empty has a positive total.
    std::erase_if(pool, [](const Value& row) { return weightOf(row) <= 0; });

    const Value drops = Value::list();
    // Drawn rows leave the pool, so one monster gets no row twice, and more draws than rows simply
    // empty it. A blank uses up its draw.
    for (int draws = drawsOf(table); draws > 0 && !pool.empty(); --draws) {
        const Value row = takeFrom(pool);
        // A row without an id is a blank.
        if (row["pid"].isAbsent()) continue;
        if (row["num"].isAbsent()) row.set("num", 1);
        drops.push(row);
    }
    return role::unlessEmpty(drops);
}

/// Gives each entry its monster row as `data`, and lists what is to roll.
WorkList lookUpMonsters(const Value& entries, const Value& sheet) {
    WorkList work;
    for (const Value& entry : lastFirst(entries)) {
        const Value row = role::firstRow(sheet, entry["monsterId"].str());
        if (row) entry.set("data", row);
        GetFightJsonLogic::addPropArr(row, work, entry);
    }
    return work;
}

/// Calls `next(table, its monster sheet)`, or refuses the request when there is none.
void withMonsters(const Continuation& cs, const Function& next) {
    loadTable(kMonsterTable, [cs, next](const Value& table) {
        if (!table.opt("怪物表")) return VMServer::refuse(cs);
        next(table, table["怪物表"]);
    });
}

}  // namespace

void GetFightPropLogic::parse(WorkList work, const Function& finRet) {
    const auto roll = make<GetFightPropLogic>();
    roll->work_ = std::move(work);
    roll->finRet_ = finRet;
    roll->rollNext();
}

void GetFightPropLogic::rollNext() {
    while (!work_.empty() && work_.back().arr.empty()) work_.pop_back();
    if (work_.empty()) return finish();

    const std::string package = work_.back().arr.back();
    // Only the name is taken off. The work item stays at the back even when this was its last
    // package, because `propGroupRet` still needs its entry; the loop above removes it on the next
    // turn.
    work_.back().arr.pop_back();
    RoleInfo::getInstance()->getPropGroup(package, bind(&GetFightPropLogic::propGroupRet), package);
}

void GetFightPropLogic::propGroupRet(const Value& table, const std::string& package) {
    if (table) loadedTables_.push_back(table);

    const Value entry = work_.back().mo;
    const Value drops = role::listAt(role::branch(entry, "propObj"), package);
    // A `num` of 0 counts as one monster. A `num` of 3 appends three elements, each drawn from a
    // fresh pool, so the monsters do not affect each other's chances.
    const int num = entry["num"].toInt();
    for (int copies = num == 0 ? 1 : num; copies > 0; --copies) drops.push(drawDrops(table));
    rollNext();
}

void GetFightPropLogic::finish() {
    // A package that several entries share was loaded and listed once for each, and is released as
    // many times.
    for (const Value& table : std::exchange(loadedTables_, {}))
        ZAssetManager::getInstance()->disposeLib(table);
    guardQuietly(std::exchange(finRet_, nullptr));
}

void GetMosterData::parse(const Continuation& cs) {
    const Value entries = Value::list();
    for (const Value& group : lastFirst(cs.o["mosters"])) {
        // The roll writes `data` and `propObj` into the entries, so it works on copies and leaves
        // the request as it was.
        for (const Value& entry : lastFirst(group["arr"])) entries.push(entry.deepCopy());
    }

    withMonsters(cs, [entries, cs](const Value&, const Value& sheet) {
        WorkList work = lookUpMonsters(entries, sheet);
        // Without a single package to roll, the answer is an empty list, not the bare entries.
        if (work.empty()) return VMServer::sendToClient(Value::list(), cs);

        GetFightPropLogic::parse(std::move(work), [entries, cs] {
            // The monster row was only needed for the roll, and is not sent.
            for (const Value& entry : entries.items()) entry.remove("data");
            VMServer::sendToClient(entries, cs);
        });
    });
}

void GetFightJsonLogic::start(const Value& script, const Continuation& cs) {
    withMonsters(cs, [script, cs](const Value& table, const Value& sheet) {
        const Value stage = script["stage"];
        script.set("fightID", fmt::format("r_{}", Random::below(kFightIds)));
        if (stage["uiType"].isAbsent()) stage.set("uiType", kFightUIType);

        // A copy, or the table would keep the drops of every earlier fight.
        const Value group = table["怪物组"].opt(stage["warid"].str()).deepCopy();
        // A war without a monster group gets a script without `mosterGroup`.
        if (group) script.set("mosterGroup", group);
        GetFightPropLogic::parse(lookUpMonsters(group, sheet),
                                 [script, cs] { VMServer::sendToClient(script, cs); });
    });
}

void GetFightJsonLogic::addPropArr(const Value& data, WorkList& work, const Value& mo) {
    std::vector<std::string> packages;
    const std::string jobColumn = fmt::format("rewardpa_{}", RoleInfo::getInstance()->job());
    // The common column comes first, then the one for the hero's job. For job 2, "a|b" in
    // `rewardpa_g` and "c" in `rewardpa_2` give a, b, c, which are rolled as c, b, a.
    for (const Value& cell : {data.opt("rewardpa_g"), data.opt(jobColumn)}) {
        const std::string names = text::trim(cell.str());
        if (names.empty()) continue;
        for (std::string& name : text::split(names, "|")) packages.push_back(std::move(name));
    }
    if (!packages.empty()) work.push_back({std::move(packages), mo});
}

}  // namespace quorin::vmserver
