/*
 * Reduces each scene with a single row to that row, hangs the portals on scenes and battlefields,
 * and writes one file of battlefields for each scene. Rows are shared, not copied, so what is set
 * on them must be set before the file holding them is written. Without the scene sheet nothing is
 * written, not even the icons.
 */
#include "logic/tables/ParseDitupeizhibiao.h"

#include "logic/tables/DerivedFiles.h"
#include "tooles/text/PinYinUtil.h"

namespace quorin {

using namespace DerivedFiles;

void ParseDitupeizhibiao::parse(const Value& o) {
    const Value scenes = o["地图配置表"];
    if (scenes.isAbsent()) return;

    const Value battlefields = o["战场表"];
    // "csm" is short for 传送门, the portals.
    const auto addPortals = [portals = o["传送门"]](const Value& row, Key id) {
        if (portals.opt(id).isPresent()) row.set("csm", portals[id]);
    };

    for (const auto& [sceneId, rows] : scenes.entries()) {
        if (!rows.isList() || rows.size() != 1) continue;
        scenes.set(sceneId, rows[0]);
        // A scene with battlefields gets no portals itself; each of its battlefields gets those
        // listed under its `warid`.
        if (battlefields.opt(sceneId).isAbsent()) addPortals(rows[0], sceneId);
    }

    const Value waridToSceneid = Value::record();
    // Put in while still empty and filled by the loop below, which must end before `scenes` is
    // written. A `warid` under two scenes keeps the later scene.
    scenes.set("waridToSceneid", waridToSceneid);
    for (const auto& [sceneId, rows] : battlefields.entries()) {
        for (const Value& row : lastToFirst(rows)) {
            addPortals(row, row["warid"].toKey());
            waridToSceneid.put(row["warid"], sceneId);
        }
        write(tableFolder("zhanchangbiao"), fmt::format("stage_{}.jobj", PinYinUtil::toPinyin(sceneId)),
              rows);
    }

    write(tableFolder(), "ditupeizhibiao.jobj", scenes);
    write(tableFolder(), "maptubiao.jobj", o["图标"]);
}

}  // namespace quorin
