/*
 * Resolves the texts of designer data to records, along three separate paths. A drop list is read
 * from a file, filtered into a DropPool and drawn from until the pool or its count of draws runs
 * out. A soul text either names one monster or gives a quality, for which candidates are gathered
 * and one is picked. A text with a braced placeholder goes through findChoice, which reads the
 * saved choice, and chosenRow, which finds its row in the monster table.
 */
#include "tooles/util/Drops.h"

#include <algorithm>

#include "game/role/RoleInfo.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

constexpr std::string_view kLevelPrefix = "lv:";
constexpr std::string_view kSoulPrefix = "魂石:";
constexpr std::string_view kIdPrefix = "id:";
/// The monster types whose souls anyone can draw, and those that a restricted draw leaves out.
constexpr double kCommonSoulTypes[] = {1, 2};
constexpr double kRestrictedSoulTypes[] = {3, 4, 6};

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("getPropById", getPropById)
                          .staticFunction("getPropByStr", getPropByStr)
                          .staticFunction("getPropData", getPropData)
                          .staticFunction("getRandomPropData", getRandomPropData)
                          .staticFunction("getRandSoulDataArr", getRandSoulDataArr)
                          .staticFunction("getMosterData", getMosterData)
                          .staticFunction("formatModel", formatModel)
                          .staticFunction("formatModelID", formatModelID);

bool isEligible(const Value& row, const Value& otherInfo) {
    // A row passes when there is no checker or no condition. `holds` starts as true, so a
    // condition whose check throws lets the row pass as well.
    if (!checkCon || row["con"].str().empty()) return true;

    bool holds = true;
    guard("UtilCheckConErr:",
          [&] { holds = checkCon(row["con"], nullptr, true, nullptr, otherInfo).truthy(); });
    return holds;
}

/// The eligible rows of a drop list that have not been drawn yet.
class DropPool {
public:
    DropPool(const Value& rows, const Value& otherInfo) {
        // The rows are read from the last to the first, so when several give a `rnum`, the one
        // nearest the top decides. A row with `snum` 0 can't be drawn but still sets the count
        // this way.
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            if (!isEligible(row, otherInfo) || row["snum"].isAbsent()) continue;

            if (const int rnum = row["rnum"].toInt(); rnum != 0) draws_ = rnum;
            if (const int weight = row["snum"].toInt(); weight > 0) entries_.push_back({row, weight});
        }
    }

    bool canDraw() const { return draws_ > 0 && !entries_.empty(); }

    // Needs at least one entry, so canDraw() has to hold. With the weights 5, 3 and 2 in the pool
    // and 0.6 from getRandom, the ticket is 6; the first entry brings it to 1 and the second to
    // -2, so the second row is drawn.
    Value draw() {
        double total = 0;
        for (const Weighted& entry : entries_) total += entry.weight;

        double ticket = getRandom() * total;
        const auto holdsTicket = [&](const Weighted& entry) { return (ticket -= entry.weight) < 0; };
        // The last entry is left out of the search and is the result when no earlier one holds the
        // ticket, so the search can't run past the end.
        Value row = std::find_if(entries_.begin(), entries_.end() - 1, holdsTicket)->row;

        std::erase_if(entries_, [&](const Weighted& entry) { return entry.row.same(row); });
        --draws_;
        return row;
    }

private:
    struct Weighted {
        Value row;
        int weight;
    };

    std::vector<Weighted> entries_;
    int draws_ = 1;
};

/// A number, or "lv:" and a level for the coins that a monster of that level yields.
double formatPropNum(const Value& num) {
    if (num.isAbsent()) return 1;

    const std::string numStr = num.toText();
    double count = toNumber(numStr);
    if (numStr.starts_with(kLevelPrefix)) {
        const int level = toInt(toNumber(numStr.substr(kLevelPrefix.size())));
        guardQuietly([&] { count = callPlugin("getLVOutMoney", level).toNumber(); });
    }
    return givenOr(count, 1);
}

Value unlessEmpty(const Value& list) {
    return list.size() > 0 ? list : nullptr;
}

bool hasTypeAmong(const Value& monster, std::span<const double> types) {
    return std::ranges::count(types, monster["type"].toNumber()) > 0;
}

/// A placeholder that has a monster chosen for it.
struct Choice {
    // Both are views into the text given to findChoice, which has to outlive the Choice.
    std::string_view before;
    std::string_view after;
    std::string monsterKey;
    int index;
};

std::optional<Choice> findChoice(std::string_view model) {
    const size_t open = model.find('{');
    const size_t close = model.find('}');
    // A missing "{" gives npos, the largest value, so `open > close` catches it too. Only the
    // first brace of each sort counts: "a{b}c" splits into "a", "b" and "c", while "}{b}" has no
    // placeholder.
    if (close == std::string_view::npos || open > close) return std::nullopt;

    const std::string_view placeholder = model.substr(open + 1, close - open - 1);
    const Value chosen = SaveLogic::getInstance()->getObject(fmt::format("随机怪物_{}", placeholder));
    if (chosen.opt("i").isAbsent()) return std::nullopt;
    return Choice{model.substr(0, open), model.substr(close + 1), chosen["k"].textOr(placeholder),
                  chosen["i"].toInt()};
}

Value chosenRow(const Choice& choice) {
    const Value table = ZAssetManager::getInstance()->readJson(tablePath("guaiwuNPCbiao.jobj"));
    const Value rows = table.opt("怪物表").opt(choice.monsterKey);
    if (rows.size() == 0) return nullptr;
    // The table may have lost rows since the choice was saved.
    return rows[choice.index >= 0 && choice.index < rows.size() ? choice.index : 0];
}

}  // namespace

Value getPropById(std::string_view id, const Value& otherInfo) {
    // The list lives outside the guard, so the rows drawn before a failure are still returned.
    const Value drawn = Value::list();
    guard("getPropById:", [&] {
        const std::string path = fmt::format("res/{}/wpdlb/{}.jobj", vmDir, PinYinUtil::toPinyin(id));
        const Value rows = ZAssetManager::getInstance()->readJson(path);
        if (!rows.isList()) return;

        for (DropPool pool(rows, otherInfo); pool.canDraw();) {
            const Value row = pool.draw();
            // A row without a `pid` has used up its draw, which lets a list yield nothing: with
            // one draw, a weight of 7 for such a row and 3 for an item, the item comes 3 times in
            // 10.
            if (row["pid"].str().empty()) continue;

            row.set("num", formatPropNum(row["num"]));
            drawn.push(row);
        }
    });
    return unlessEmpty(drawn);
}

Value getPropByStr(std::string_view str, const Value& otherInfo) {
    const std::vector<std::string> ids = text::split(str, "|");
    Value all = nullptr;
    // The ids are taken from the last to the first, and each further list is appended backwards.
    // For "a|b" the rows of b come in the order drawn, then those of a in reverse.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        if (text::trimmedView(*id).empty()) continue;

        const Value drawn = getPropById(*id, otherInfo);
        if (!all) {
            all = drawn;
        } else {
            for (int i = drawn.size() - 1; i >= 0; --i) all.push(drawn[i]);
        }
    }
    return all;
}

Value getPropData(const Value& obj) {
    const auto role = RoleInfo::getInstance();
    const Value table = obj["type"].toNumber() == 1 ? role->wuqi() : role->prop;
    const Value record = table.opt(obj["id"].toText());
    return record.isPresent() ? record : nullptr;
}

Value getRandomPropData(std::string_view id, int type) {
    if (!id.starts_with(kSoulPrefix)) return nullptr;

    const auto role = RoleInfo::getInstance();
    const std::string_view soul = id.substr(kSoulPrefix.size());
    // This has to be tested before the "id:" prefix, which it also bears.
    if (soul == "id:主角") return role->getGidDataFramoModel(std::to_string(role->job()));
    if (soul.starts_with(kIdPrefix)) return role->getMosterData(soul.substr(kIdPrefix.size()));

    // A text that gives no positive number, such as a name, is looked up as a monster.
    const int quality = toInt(toNumber(soul));
    return quality > 0 ? getRandomObj(getRandSoulDataArr(quality, type)) : role->getMosterData(soul);
}

Value getRandSoulDataArr(int q, int type) {
    const Value candidates = Value::list();
    const auto offer = [&](const Value& monster) {
        if (monster.opt("quality").toNumber() != q) return;
        if (type != 1 || !hasTypeAmong(monster, kRestrictedSoulTypes)) candidates.push(monster);
    };

    // Owned souls are offered whatever their type, the others only with the types 1 and 2, so the
    // restriction of `type` 1 can only strike out owned ones.
    const auto role = RoleInfo::getInstance();
    for (const Value& owned : role->soulObj.opt("soulArr").items())
        offer(role->getMosterData(owned["id"].str()));
    for (const Value& entry : role->getAllSoulArr().items()) {
        if (hasTypeAmong(entry, kCommonSoulTypes)) offer(entry);
    }
    return unlessEmpty(candidates);
}

Value getMosterData(std::string_view model) {
    const auto choice = findChoice(model);
    return choice ? chosenRow(*choice) : nullptr;
}

std::string formatModel(std::string_view model) {
    const auto choice = findChoice(model);
    // A chosen row without a model leaves the text as it is, braces included. With the model "m",
    // "a{b}c" becomes "amc".
    const Value chosen = choice ? chosenRow(*choice).opt("model") : Value();
    return chosen.isPresent() ? fmt::format("{}{}{}", choice->before, chosen, choice->after)
                              : std::string(model);
}

std::string formatModelID(std::string_view model) {
    const auto choice = findChoice(model);
    return choice ? choice->monsterKey : std::string(model);
}

}  // namespace quorin::Util
