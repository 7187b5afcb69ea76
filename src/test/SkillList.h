#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace quorin::SkillList {

/// The skill table of both benches, and the update that brings its action sheets.
inline constexpr std::string_view kTable = "jinengbiao.jobj";
inline constexpr std::string_view kActionTable = "jinengdongzuobiao.jobj";

/// "id:level;id:level…" of every row of the job in the skill table's action sheet (else its skill sheet),
/// each skill's rows from the last. A row without a level or a job is given one, in the table itself.
std::string build(const Value& table, std::string_view job);

/// Hands the designer tool's records of these sheets to its update check, when it is there.
void askForUpdates(std::initializer_list<std::string_view> sheets);

}  // namespace quorin::SkillList
