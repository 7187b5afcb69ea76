/*
 * Turns a skill table into the text list of skills that a bench gives its fighter, and passes
 * update records to the designer tool. Building the list also completes the table's rows, so the
 * table is changed by being read.
 */
#include "test/SkillList.h"

#include <set>

#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

namespace quorin::SkillList {
namespace {

/// What the designer tool is told to wait between two checks.
constexpr int kUpdateCheckMs = 500;

// A value that is present is left alone; a gap is logged and filled.
void fillIn(const Value& row, Key key, std::string_view id, const Value& value, std::string_view tip) {
    if (row.opt(key).isPresent()) return;
    Log::debug(fmt::format("技能ID:{}{}", id, tip), Log::TIP);
    row.set(key, value);
}

}  // namespace

std::string build(const Value& table, std::string_view job) {
    const Value sheet = table.opt("技能动作").isPresent() ? table["技能动作"] : table.opt("技能");
    std::string list;
    std::set<std::string> seen;
    if (!sheet.isRecord()) return list;
    for (const auto& [key, rows] : sheet.entries()) {
        const std::string id(key.view());
        // Rows run from last to first: a skill 1001 with levels 1 and 2 gives "1001:2;1001:1".
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            fillIn(row, "level", id, "1", " 没有等级，默认生成1级进行测试");
            fillIn(row, "job", id, job,
                   std::string(" 没有职业，默认生成职业") + std::string(job) + "进行测试");
            if (!row["job"].equalsText(job)) continue;

            if (!list.empty()) list += ";";
            list += fmt::format("{}:{}", id, row["level"].toText());
            const std::string once = fmt::format("{}_{}_{}", row.opt("label").toText(), job, id);
            // A repeated label, job and id is only reported; the row is already in the list.
            if (!seen.insert(once).second) Log::debug(fmt::format("技能ID:{} 有重复", id), Log::ERROR);
        }
    }
    return list;
}

void askForUpdates(std::initializer_list<std::string_view> sheets) {
    const Function check = Util::plugin("autoCheckUpdateExcel");
    const Value records = SaveLogic::getInstance()->getObject("updateLocal");
    if (!check || !records.isList()) return;
    for (const Value& record : records.items()) {
        for (const std::string_view sheet : sheets) {
            // Each check is guarded on its own, so one failure does not stop the rest.
            if (record.opt("name").equalsText(sheet)) guardQuietly([&] { check(record, kUpdateCheckMs); });
        }
    }
}

}  // namespace quorin::SkillList
