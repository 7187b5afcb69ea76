/*
 * Writes the NPCs by stage, together with an index from NPC to stages, and then the daily talks.
 * `parse` empties the talk folder before `writeTalks` fills it row by row, so talks dropped from
 * the table leave no file. The talk index is filled along the way and written last, even when some
 * rows failed. Without the NPC sheet nothing is touched.
 */
#include "logic/tables/ParseChengzhenNPCBiao.h"

#include "logic/tables/DerivedFiles.h"
#include "runtime/Strings.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/GameData.h"

namespace quorin {

using namespace DerivedFiles;

namespace {

// Turns the record round: stage 1 with NPCs a and b and stage 2 with a give a: [1, 2] and b: [1].
Value stagesByNpc(const Value& npcsByStage) {
    const Value index = Value::record();
    for (const auto& [stageId, npcs] : npcsByStage.entries()) {
        for (const Entry& npc : npcs.entries()) {
            if (!index.has(npc.key)) index.set(npc.key, Value::list());
            index[npc.key].push(stageId);
        }
    }
    return index;
}

void writeTalks(const Value& row, const Value& talkIDToNpc) {
    const Value nid = row["nid"];
    // The ids are noted under the whole `nid`, "a|b" included, and before the check for an empty
    // one, so rows without an NPC are indexed too.
    for (const Value& talk : lastToFirst(row["arr"])) talkIDToNpc.put(talk["dId"], nid.maybeText());
    if (nid.str().empty()) return;

    const std::vector<std::string> ids = text::split(nid.str(), "|");
    // Several NPCs sharing a row get a record with `idArr`, a single one the bare rows. A `nid` of
    // "a|b" with two jobs gives four files.
    const Value content = ids.size() > 1 ? Value::record({{"idArr", ids}, {"arr", row["arr"]}}) : row["arr"];
    for (const std::string& id : ids) {
        for (const std::string& job : text::split(row["job"].str(), "|")) {
            const std::string jobId = job.empty() ? "0" : Util::getNameByJobID(job);
            write(tableFolder("talk"), fmt::format("{}_talk_{}.jobj", jobId, PinYinUtil::toPinyin(id)),
                  content);
        }
    }
}

}  // namespace

void ParseChengzhenNPCBiao::parse(const Value& o) {
    const Value npcsByStage = o["NPC"];
    if (npcsByStage.isAbsent()) return;

    // An index already in the sheet would otherwise be counted as a stage.
    npcsByStage.remove("npcIdToStageId");
    npcsByStage.set("npcIdToStageId", stagesByNpc(npcsByStage));
    write(tableFolder(), "chengzhenNPC.jobj", npcsByStage);

    clear(tableFolder(), "talk");
    const Value talkIDToNpc = Value::record();
    // From the bottom up, so that of two rows with one file or talk id the upper wins.
    for (const Value& row : lastToFirst(o["NPC日常对话"])) isolate([&] { writeTalks(row, talkIDToNpc); });
    write(tableFolder("talk"), "talkIDToNpc.jobj", talkIDToNpc);
}

}  // namespace quorin
