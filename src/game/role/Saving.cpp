#include "game/role/RecordSync.h"
#include "game/role/RoleInfo.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"

namespace quorin {
namespace {

/// What the role's own record keeps. Its id, job and name come with the server's role list.
constexpr Key kSavedFields[] = {"diamond", "gold",      "totalExp", "reputation", "startTime", "soulNum",
                                "star",    "expendObj", "team",     "power",      "powerTime"};
constexpr Key kLocalMapWrite = "mapObj.local";

/// What has not been loaded is not written: that would wipe the stored record.
void write(Key key, const Value& value, bool isUploaded = true) {
    if (value.isPresent()) SaveLogic::getInstance()->saveToSql(key.view(), value, isUploaded);
}

void copyFields(const Value& from, const Value& to) {
    if (!from.isRecord() || !to) return;
    for (const auto& [key, value] : from.entries()) to.set(key, value);
}

/// An install step followed by a load's completion.
Function thenFinish(const Function& install, const Function& finRet, const std::vector<Value>& finArgas) {
    return [install, finRet, finArgas](const Value& data) {
        install(data);
        if (finRet) finRet.apply(finArgas);
    };
}

/// A list that was once removed comes back from the server as an empty record.
Value asList(const Value& data) {
    return data.isList() ? data : Value::list();
}

}  // namespace

// The steps below are kept by `recordSync_`, which holds this record and drops them when it is disposed.

void RoleInfo::saveRoleInfo(double delay) {
    recordSync_->save(saveKey, delay, [this] {
        if (!record_) return;

        const Value copy = Value::record();
        for (const Key field : kSavedFields) {
            if (record_[field].isPresent()) copy.set(field, record_[field].deepCopy());
        }
        Util::showLoadingLabel("正在保存用户数据到服务器");
        write(saveKey, copy);
    });
}

void RoleInfo::saveSkill(double delay, const Function& finRet, const std::vector<Value>& finArgas) {
    recordSync_->save(saveSkillKey, delay, [this, finRet, finArgas] {
        if (record_)
            write(saveSkillKey,
                  Value::record({{"skillPoint", record_["skillPoint"]}, {"skill", getSkill()}}));
        if (finRet) finRet.apply(finArgas);
    });
}

void RoleInfo::saveProp(double delay) {
    recordSync_->save(propKey, delay, [this] { write(propKey, item_); });
}

void RoleInfo::saveEquip(double delay) {
    recordSync_->save(equipKey, delay, [this] { write(equipKey, equip_); });
}

void RoleInfo::saveMission(double delay) {
    recordSync_->save(missionKey, delay, [this] { write(missionKey, tagObj_); });
}

void RoleInfo::saveCurrStageInfo(double delay, const Value& data) {
    // Here, saving nothing is how the record is removed.
    recordSync_->save(stageInfoKey, delay,
                      [data] { SaveLogic::getInstance()->saveToSql(stageInfoKey.view(), data); });
}

void RoleInfo::saveMapObj(double delay, const Value& data, bool isSend) {
    if (data.isPresent()) mapObj = data;
    // A local write waits apart: in the place of a waiting upload it would keep that change from the server.
    recordSync_->save(isSend ? mapKey : kLocalMapWrite, delay,
                      [this, isSend] { write(mapKey, mapObj, isSend); });
}

void RoleInfo::flushSaves() {
    recordSync_->flush();
}

void RoleInfo::loadRecord(Key key, const Function& finRet) {
    recordSync_->load(std::string(key.view()), finRet);
}

void RoleInfo::checkRoleInfoFromServer(const Function& finRet, const std::vector<Value>& finArgas) {
    const auto install = [this](const Value& data) {
        const Value record = record_ ? record_ : Value::record();
        copyFields(data, record);
        setValue(record);
    };
    loadRecord(saveKey, thenFinish(install, finRet, finArgas));
}

void RoleInfo::checkSkillFormServer(const Function& finRet, const std::vector<Value>& finArgas) {
    loadRecord(saveSkillKey,
               thenFinish([this](const Value& data) { copyFields(data, record_); }, finRet, finArgas));
}

void RoleInfo::syncMission(const Function& finRet, const std::vector<Value>& finArgas) {
    loadRecord(missionKey, thenFinish(bind(&RoleInfo::setTagObj), finRet, finArgas));
}

void RoleInfo::syncProp(const Function& finRet, const std::vector<Value>& finArgas) {
    loadRecord(propKey, thenFinish([this](const Value& data) { setItem(asList(data)); }, finRet, finArgas));
}

void RoleInfo::syncEquip(const Function& finRet, const std::vector<Value>& finArgas) {
    loadRecord(equipKey,
               thenFinish([this](const Value& data) { setEquipList(asList(data)); }, finRet, finArgas));
}

void RoleInfo::syncMapData(const Function& finRet, const std::vector<Value>& finArgas) {
    loadRecord(mapKey, thenFinish([this](const Value& data) { mapObj = data; }, finRet, finArgas));
}

void RoleInfo::downloadRoleInfoFromServer(double, const Function& finRet, const std::vector<Value>& finArgas,
                                          Key sKey) {
    const auto install = [this, isRole = sKey == saveKey](const Value& data) {
        copyFields(data, record_);
        if (!isRole) return announce(EVENT_MODIFY_SKILL_POINT);

        saveRoleInfo(0);
        if (record_) setValue(record_);
    };
    recordSync_->download(std::string(sKey.view()), thenFinish(install, finRet, finArgas));
}

}  // namespace quorin
