/*
 * Draws, stores and uses up random shop stock held as plain value records. A request runs from
 * getBuyContent through the stored copy to loadItemsRet, which delivers a record still in date or
 * hands over to flush; flush looks up the table, draws the boxes, saves and delivers. Tabs are
 * drawn when first opened, and buyRet takes from a cell and redraws it from its pool once it is
 * empty. The calls share one state with the latest request, record and tab, so getLabelObj, buyRet
 * and flush called without them work on whatever was requested last.
 */
#include "kiv/shop/UIShowBuyLogic.h"

#include <algorithm>

#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "kiv/shop/ShopDraw.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

namespace quorin {
namespace {

constexpr Key kFlushCommand = "flushbuy";
/// The shop type of an equipment shop, found through its per-job table.
constexpr std::string_view kEquipmentShop = "1";
constexpr int kDefaultNum = 99;

/// What the service remembers between calls.
struct State {
    /// {buyName, job, getRet, retArgas}.
    Value currCS;
    // The record last delivered, or null after a failed load; getLabelObj and buyRet fall back on
    // it when they are given none.
    Value currSaveObj;
    // The tab last opened through getLabelObj, on which buyRet falls back. A new request or a
    // flush clears it, so that a purchase does not land in a tab of the previous record.
    Value currLabelObj;
    // Overwritten by each lookUp, even one answered from the cache, so it belongs to the table
    // looked up last. Read it right after the look-up that is meant.
    Value type;
    /// Shop name and job -> {table, type}. A table per job, so that a second job is not sold the first's.
    Value jobjCatch = Value::record();
    bool isCreated = false;
};

// Registers the developer command on first use. The flag is set before the registration and
// survives reset, so the command is registered once per run; it calls flush without a request and
// so redraws the shop asked for last.
State& state() {
    static State held;
    if (!held.isCreated) {
        held.isCreated = true;
        DebugUDP::addCommend(kFlushCommand, Function([] { UIShowBuyLogic::flush(); }), "刷新当前购买菜单");
    }
    return held;
}

// A job named in the request wins. Otherwise the role's current job is read at each call, so a job
// change leads to another cache entry and table.
std::string jobOf(const Value& cs) {
    const Value job = cs.opt("job");
    return job.isPresent() ? job.str() : std::to_string(RoleInfo::getInstance()->job());
}

std::string recordKey(const Value& cs) {
    return cs.opt("buyName").str() + "_prop";
}

Value readTable(const std::string& file) {
    return ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao/" + file + ".jobj"));
}

/// A shop with a table per job has no table under its plain name, which is no fault: that name is only
/// read when it is there.
Value readTableIfThere(const std::string& file) {
    const bool isThere =
        ZAssetManager::getInstance()->hasTable(Util::tablePath("daojubiao/" + file + ".jobj"));
    return isThere ? readTable(file) : Value();
}

/// Sets the shop type of the table found, as a look-up does.
Value lookUp(const Value& cs) {
    State& held = state();
    const std::string name = cs.opt("buyName").str();
    const std::string cacheKey = name + "|" + jobOf(cs);
    // A hit also restores the type, because callers read it from the state after the call. A shop
    // without a table is cached too: its wrapper record holds a null table, so the hit is still
    // recognised and the files are not tried again until reset.
    if (const Value cached = held.jobjCatch.opt(Key(cacheKey)); cached.isRecord()) {
        held.type = cached.opt("type");
        return cached.opt("table");
    }
    const std::string shop = PinYinUtil::toPinyin(name);
    // The plain name is tried first, then name, underscore and job, both parts in pinyin. Finding
    // the second kind of file is what makes this an equipment shop.
    Value table = readTableIfThere(shop);
    held.type = nullptr;
    if (!table.isRecord()) {
        table = readTable(shop + "_" + PinYinUtil::toPinyin(jobOf(cs)));
        if (table.isRecord()) held.type = Value(kEquipmentShop);
    }
    if (!table.isRecord()) table = nullptr;
    held.jobjCatch.set(Key(cacheKey), Value::record({{"table", table}, {"type", held.type}}));
    return table;
}

Value scheduleOf(const Value& cs) {
    const Value rows = readTable("shuaxinshijian").opt(cs.opt("buyName").toKey());
    // The schedule may hold a list of rows or a single row for a shop; of a list, the first row
    // counts.
    const Value row = rows.isList() ? rows[0] : rows;
    return row.isRecord() ? row : Value();
}

// The two writes match the two reads in getBuyContent, which looks without the flag first and with
// it when that finds nothing.
void save(const Value& obj, const Value& cs) {
    const auto store = SaveLogic::getInstance();
    const std::string key = recordKey(cs);
    store->saveObject(Key(key), obj, true);
    store->saveObject(Key(key), obj);
}

void deliver(const Value& obj, const Value& cs) {
    // Stored before the callback runs, so the callback can already call getLabelObj or buyRet
    // without passing the record.
    state().currSaveObj = obj;
    const Function getRet = cs.opt("getRet").asFunction();
    if (!getRet) return;
    // The record comes first, then the request's extra arguments in their order: argas [a, b]
    // gives getRet(record, a, b).
    std::vector<Value> arguments{obj};
    for (const Value& extra : cs.opt("retArgas").items()) arguments.push_back(extra);
    guard("UIShowBuyLogicRetErr:", [&] { getRet.apply(Args(arguments.data(), arguments.size())); });
}

// Box 3 of the table becomes "b_3" in the record, the same key buyRet builds from the box id. A
// box from which nothing can be drawn gets no key.
void drawBoxes(const Value& boxes, const Value& into, const Value& shopType) {
    for (const auto& [box, rows] : boxes.entries()) {
        if (!rows.isList()) continue;
        const std::string key = "b_" + box.str();
        // A box that fails to draw is left out; the others are drawn.
        guardQuietly([&] {
            const Value cell = UIShowBuyLogic::drawCell(rows, rows, shopType);
            if (cell.isPresent()) into.set(Key(key), cell);
        });
    }
}

bool isEquipmentShop(const Value& type) {
    return type.equalsText(kEquipmentShop);
}

void loadItemsRet(bool isOk, const Value& loaded, const Value& cs) {
    // A failed load draws nothing, so stock that could not be read is not overwritten by a new
    // drawing.
    if (!isOk) return deliver(nullptr, cs);
    const Value obj = loaded.isRecord() ? loaded : Value();
    const bool isExpired = UIShowBuyLogic::checkExpiry(obj, scheduleOf(cs));
    // checkExpiry answers false for a record without a timeout, hence the separate test: a shop
    // without a refresh moment is drawn anew each time its record is loaded.
    if (!obj.isRecord() || isExpired || obj.opt("timeout").isAbsent()) return UIShowBuyLogic::flush(cs);
    deliver(obj, cs);
}

}  // namespace

// With a local copy at hand the callback runs before this method returns; otherwise it is left to
// the fetch. Callers must cope with both.
void UIShowBuyLogic::getBuyContent(const Value& buyName, const Function& getRet, const Value& argas,
                                   bool isFlush, const Value& job) {
    State& held = state();
    const Value cs =
        Value::record({{"buyName", buyName}, {"job", job}, {"getRet", getRet}, {"retArgas", argas}});
    held.currCS = cs;
    held.currLabelObj = nullptr;
    if (isFlush) return flush(cs);

    const auto store = SaveLogic::getInstance();
    const std::string name = recordKey(cs);
    const Key key(name);
    const Value local = store->getObject(key);
    if (local.isPresent()) return loadItemsRet(true, local, cs);
    // A fetch still pending delivers to its own request.
    store->getObject(key, true, Function([](const Value& status, const Value& data, const Value& request) {
                         loadItemsRet(status.truthy(), data, request);
                     }),
                     cs);
}

void UIShowBuyLogic::flush(const Value& given) {
    State& held = state();
    const Value cs = given.isPresent() ? given : held.currCS;
    // With no request given or remembered the call ends without delivering anything.
    if (cs.isAbsent()) return;
    held.currLabelObj = nullptr;
    const Value schedule = scheduleOf(cs);
    const Value table = lookUp(cs);
    // Must follow lookUp, which sets the type. The record keeps it so that buyRet can redraw a
    // cell with the type it was first drawn with.
    const Value record = Value::record({{"type", held.type}});

    std::vector<std::string> tabs;
    if (table.isRecord()) {
        // A table may mix both kinds of entry: a list is a box of the shop itself, anything else
        // names a tab whose boxes wait for getLabelObj.
        const Value flat = Value::record();
        for (const auto& [key, entry] : table.entries()) {
            if (entry.isList())
                flat.set(key, entry);
            else
                tabs.push_back(key.str());
        }
        drawBoxes(flat, record, held.type);
    }
    // The timeout is kept beside the time and cycle it was computed from, so that checkExpiry can
    // notice a changed schedule.
    if (schedule.isPresent() && schedule.opt("time").isPresent()) {
        record.set("timeout",
                   Util::getTimeout(schedule.opt("time").str(), schedule.opt("cycle").numberOr(kNaN)));
        if (schedule.has("cycle")) record.set("cycle", schedule.opt("cycle"));
        record.set("time", schedule.opt("time"));
    }
    // Marks this drawing: getLabelObj takes a tab with another timestamp, or none, as not drawn
    // yet.
    record.set("timestamp", Util::timestamp());

    if (!tabs.empty()) {
        // Sorted as text, so the tab opened first does not depend on the table's order; "10" comes
        // before "2".
        std::ranges::sort(tabs);
        const Value labels = Value::record();
        for (const std::string& tab : tabs) labels.set(Key(tab), Value::record());
        record.set("labelObj", labels);
        // Draws the first tab and saves the whole record on the way, which is why save is called
        // directly just for shops without tabs. A shop with no table is delivered but not stored.
        getLabelObj(Value(tabs.front()), record, cs);
    } else if (table.isRecord()) {
        save(record, cs);
    }
    deliver(record, cs);
}

Value UIShowBuyLogic::getLabelObj(const Value& label, const Value& given, const Value& givenCs) {
    State& held = state();
    const Value obj = given.isPresent() ? given : held.currSaveObj;
    const Value cs = givenCs.isPresent() ? givenCs : held.currCS;
    if (cs.isAbsent() || !obj.isRecord()) return nullptr;
    // Besides finding the boxes, the look-up sets held.type for the drawBoxes call below.
    const Value boxes = lookUp(cs).opt(label.toKey());
    if (!boxes.isRecord()) return nullptr;
    const Value tab = obj.opt("labelObj").opt(label.toKey());
    if (!tab.isRecord()) return nullptr;
    // A new tab is empty and has no timestamp, so it is drawn on first opening. After that it
    // bears the record's timestamp, and later openings show the same cells, less what was bought.
    if (!tab.opt("timestamp").equals(obj.opt("timestamp"))) {
        drawBoxes(boxes, tab, held.type);
        tab.set("timestamp", obj.opt("timestamp"));
        save(obj, cs);
    }
    held.currLabelObj = tab;
    return tab;
}

Value UIShowBuyLogic::buyRet(const Value& boxID, int num, const Value& labelObj, const Value& given,
                             const Value& buyName, const Value& givenCs) {
    State& held = state();
    const Value obj = given.isPresent() ? given : held.currSaveObj;
    Value cs = givenCs.isPresent() ? givenCs : held.currCS;
    if (!obj.isRecord() || cs.isAbsent()) return nullptr;
    if (buyName.isPresent()) {
        // Copied before the name is replaced, because cs may be the shared request, which a later
        // flush would then run under the wrong shop.
        cs = cs.shallowCopy();
        cs.set("buyName", buyName);
    }
    const Value tab = labelObj.isPresent() ? labelObj : held.currLabelObj;
    // Cells of an open tab live in the tab's record, others in the shop's record itself; the whole
    // record is saved in both cases.
    const Value holder = tab.isRecord() ? tab : obj;
    const std::string key = "b_" + boxID.str();
    const Value cell = holder.opt(Key(key));
    if (!cell.isRecord()) return nullptr;

    // A cell without num holds a single item, so buying 1 leaves 0. With num 99, buying 1 leaves
    // 98.
    const int left = (cell.has("num") ? cell.opt("num").toInt() : 1) - num;
    cell.set("num", left);
    Value fresh;
    // Only a cell with a pool is replaced; one without stays in the record with its used-up num.
    if (left <= 0 && cell.opt("arr").isList()) {
        const Value table = lookUp(cs);
        const Value tabName = tab.isRecord() ? getCurrLabel(obj, tab) : Value();
        const Value boxes = tabName.isPresent() ? table.opt(tabName.toKey()) : table;
        fresh = drawCell(cell.opt("arr"), boxes.opt(boxID.toKey()), obj.opt("type"));
        // An exhausted pool leaves null in the box, and a later purchase from it ends at the
        // isRecord test above.
        holder.set(Key(key), fresh.isPresent() ? fresh : Value(nullptr));
    }
    save(obj, cs);
    return fresh.isPresent() ? fresh : Value(nullptr);
}

// Tabs are compared by identity, since two tabs may hold equal cells. A copy of a tab's record
// therefore gives null.
Value UIShowBuyLogic::getCurrLabel(const Value& obj, const Value& labelObj) {
    for (const auto& [name, tab] : obj.opt("labelObj").entries()) {
        if (tab.same(labelObj)) return Value(name.str());
    }
    return nullptr;
}

bool UIShowBuyLogic::checkExpiry(const Value& obj, const Value& schedule) {
    if (!obj.isRecord() || obj.opt("timeout").isAbsent()) return false;
    // A changed schedule moves the timeout of stock already drawn, in place; writing it to the
    // store is left to the next save of the record.
    if (schedule.isPresent() &&
        (!schedule.opt("cycle").equals(obj.opt("cycle")) || !schedule.opt("time").equals(obj.opt("time")))) {
        obj.set("timeout",
                Util::getTimeout(schedule.opt("time").str(), schedule.opt("cycle").numberOr(kNaN)));
        if (schedule.has("cycle")) obj.set("cycle", schedule.opt("cycle"));
        obj.set("time", schedule.opt("time"));
    }
    // Reaching the moment is enough: with a timeout of 1000, a record is valid at 999 and expired
    // at 1000.
    return Util::timestamp() >= obj.opt("timeout").toNumber();
}

Value UIShowBuyLogic::findTable(const Value& buyName, const Value& job, Value& type) {
    const Value table = lookUp(Value::record({{"buyName", buyName}, {"job", job}}));
    type = state().type;
    return table;
}

Value UIShowBuyLogic::scheduleRow(const Value& buyName) {
    return scheduleOf(Value::record({{"buyName", buyName}}));
}

Value UIShowBuyLogic::drawCell(const Value& list, const Value& boxRows, const Value& shopType,
                               bool setsDefaultNum) {
    if (!list.isList() || list.size() == 0) return nullptr;

    // Each entry is completed from the box's rows as they stand now; a pool entry keeps its `type`, so typed
    // rows are found again (stored entries without one read as before).
    std::vector<Value> restored;
    const auto rows = boxRows.isList() ? boxRows.as<List>()->snapshot() : std::vector<Value>();
    for (const Value& each : list.items()) {
        // Copied because the list may be the table's own rows, as in drawBoxes, and filling in
        // keys must not alter the table.
        const Value entry = each.shallowCopy();
        // Searched from the end, so of several matching rows the last wins. An entry whose row has
        // left the table is dropped and no longer sold.
        const auto match = std::find_if(rows.rbegin(), rows.rend(),
                                        [&](const Value& row) { return shop::sameRow(entry, row); });
        if (match == rows.rend()) continue;
        for (const auto& [key, value] : match->entries()) {
            if (!entry.has(key)) entry.set(key, value);
        }
        restored.push_back(entry);
    }
    // The conditions narrow this draw but not the pool, which is built from restored: a row that
    // fails them now can still come up in a later draw.
    std::vector<Value> candidates;
    for (const Value& entry : restored) {
        if (shop::passes(entry)) candidates.push_back(entry);
    }
    const Value drawn = shop::drawByTickets(candidates, shop::MissingChance::evensAll);
    if (drawn.isAbsent()) return nullptr;

    const Value cell = drawn.shallowCopy();
    if (cell.opt("buyType").isPresent()) {
        // A cyclic buyType keeps the drawn row in the pool, so the box never runs dry through
        // buying alone. Otherwise rows with the drawn id leave it: from ids 1, 2, 3, drawing 2
        // leaves 1 and 3, drawing 1 then leaves 3, and after 3 the pool is empty and the next
        // drawCell gives null.
        const bool keepsDrawn = shop::isCyclic(cell.opt("buyType"));
        const Value pool = Value::list();
        for (const Value& entry : restored) {
            if (!keepsDrawn && entry.opt("id").equals(cell.opt("id"))) continue;
            pool.push(shop::poolEntry(entry));
        }
        cell.set("arr", pool);
    }
    // A row of type 1 gets its item details even in an ordinary shop; in an equipment shop each
    // cell does.
    const bool isEquipment = cell.opt("type").equals(Value(1)) || isEquipmentShop(shopType);
    if (isEquipment) cell.set("info", RoleInfo::getInstance()->getPropInfo(cell.opt("id").str()));
    if (setsDefaultNum && cell.opt("num").isAbsent() && !isEquipmentShop(shopType))
        cell.set("num", kDefaultNum);
    return cell;
}

// A fetch still pending carries its own request, so it delivers even after a reset and sets the
// current record again.
void UIShowBuyLogic::reset() {
    State& held = state();
    held.currCS = Value();
    held.currSaveObj = Value();
    held.currLabelObj = Value();
    held.type = Value();
    held.jobjCatch = Value::record();
}

}  // namespace quorin
