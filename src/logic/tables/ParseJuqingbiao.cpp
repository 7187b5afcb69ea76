/*
 * Takes the two group sheets out first, so that the sheets left are those of the jobs, named by
 * job id. `saveJuqing` then rebuilds one folder for each job, and the groups are written last from
 * the sheets set aside.
 */
#include "logic/tables/ParseJuqingbiao.h"

#include "logic/tables/DerivedFiles.h"
#include "platform/storage/SafePath.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/GameData.h"

namespace quorin {

using namespace DerivedFiles;

namespace {

void writeGroups(std::string_view subFolder, const Value& groups) {
    for (const auto& [key, group] : groups.entries()) {
        write(tableFolder(subFolder), PinYinUtil::toPinyin(key) + ".jobj", group);
    }
}

}  // namespace

void ParseJuqingbiao::parse(const Value& o) {
    const Value storyGroups = takeSheet(o, "剧情组");
    const Value missionGroups = takeSheet(o, "任务剧情组");
    for (const auto& [name, stories] : o.entries()) {
        // Sheets without a name or with one such as "Sheet2" are passed over.
        if (!name.empty() && !name.view().starts_with("Sheet")) saveJuqing(name, stories);
    }
    writeGroups("juqing", storyGroups);
    writeGroups("renwujuqing", missionGroups);
}

void ParseJuqingbiao::saveJuqing(std::string_view sheetName, const Value& stories) {
    const std::string job = PinYinUtil::toPinyin(Util::getNameByJobID(sheetName));
    // Cleared first, so that a story no longer in the table leaves no file behind. A job name that
    // would leave the folder is logged here, which is why the return below is silent.
    clear(tableFolder("juqing"), job);
    const MaybeText folder = tryJoinSafely(tableFolder("juqing"), job);
    if (!folder) return;

    for (const auto& [id, rows] : stories.entries()) {
        // Tested before filtering: a story without rows gets no file, one whose rows are all
        // disabled gets an empty list.
        if (rows.size() == 0) continue;
        filterJuqing(rows);
        write(*folder, fmt::format("jq_{}.jobj", PinYinUtil::toPinyin(id)), rows);
    }
}

void ParseJuqingbiao::filterJuqing(const Value& arr) {
    const auto rows = arr.as<List>();
    if (!rows) return;

    std::vector<Value> kept = rows->snapshot();
    std::erase_if(kept, [](const Value& row) { return row["disable"] == 1; });
    // Assigned back into the same list, so the caller's value shows the change.
    rows->assign(std::move(kept));
}

}  // namespace quorin
