/*
 * Registers the text commands by which a developer inspects and switches a running game through
 * `DebugUDP`. `showmosterinfo` answers in the log, while `modifyskewtype` and `showstatus` change
 * the running state and also store the choice.
 */
#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "logic/boot/MainLogic.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

std::string describeMonster(const std::string& id) {
    // The plugin and the lines below write into the row, so they get a copy and the shared table
    // stays as it was.
    const Value row = Util::clone(RoleInfo::getInstance()->getMosterData(id));
    if (!row) return fmt::format("没有找到ID为“{}”的怪物数据", id);

    guard("formatFightDataErr:", [&] { Util::callPlugin("formatFightData", row); });
    if (row["armor"].isAbsent()) {
        if (row["maxHP"].isAbsent()) row.set("maxHP", row["hp"]);
        const Value library = ZAssetManager::getInstance()->readLibObj(row["model"].str(), "person");
        const Value bati = Util::getMcObject(library, "root").opt("property").opt("bati");
        // A maxHP of 5000 with a bati of 20 gives an armor of 1000.
        row.set("armor", row["maxHP"].toNumber() / 100 * bati.toNumber());
    }
    return json::stringify(row);
}

void modifySkewtype(const std::string& variant) {
    Util::skewtype = variant.empty() ? MaybeText() : variant;
    SaveLogic::getInstance()->saveObjectToLocal("skewtype", Util::skewtype);
}

}  // namespace

void MainLogic::addDebugCommands() {
    DebugUDP::addCommend(
        "isStartDebug", [](const std::string& parameter) { ZGameSprite::isDebugArea = parameter == "true"; });
    DebugUDP::addCommend("showmosterinfo", [](const std::string& id, const MaybeText& name) {
        DebugUDP::getInstance()->showlog(describeMonster(id), name);
    });
    DebugUDP::addCommend("modifyskewtype", modifySkewtype);
    DebugUDP::addCommend("showstatus", [self = Ref(this)](const std::string& parameter) {
        const bool isOn = parameter != "false";
        // Off is stored as an empty value, not as false, because `MainLogic::restart` only asks
        // whether the key is present.
        SaveGlobalLogic::getInstance()->saveObject("showStatus", isOn ? Value(true) : Value());
        self->refreshStats(isOn);
    });
}

}  // namespace quorin
