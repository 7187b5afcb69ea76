#include <algorithm>

#include "runtime/codec/Json.h"
#include "server/GameServer.h"

namespace quorin::server {
namespace {

constexpr std::string_view kEquipRecord = "sv_equip";

Value givenNumber(const Value& value) {
    return value.isAbsent() || isNaN(value.toNumber()) ? Value(nullptr) : Value(value.toNumber());
}

}  // namespace

Value GameServer::storedRecord(int role, std::string_view name) {
    const Value row = firstRow("SELECT data FROM records WHERE role = :role AND name = :name",
                               Value::record({{"role", role}, {"name", name}}));
    return row ? json::parse(row["data"].view()) : Value();
}

void GameServer::getJsonVersion(Call& call) {
    const Value versions = Value::record();
    const auto result =
        db_.execute("SELECT name, version FROM records WHERE role = :role AND version NOT NULL",
                    Value::record({{"role", ownRole(call)}}));
    for (const Value& row : result.rows) versions.put(row["name"], row["version"]);
    call.reply.set("data", versions);
}

void GameServer::getJson(Call& call) {
    call.reply.set("data", storedRecord(ownRole(call), textField(call.request, "name")));
}

void GameServer::saveJson(Call& call) {
    db_.execute("REPLACE INTO records VALUES (:role, :name, :data, :version)",
                Value::record({{"role", ownRole(call)},
                               {"name", textField(call.request, "name")},
                               {"data", json::stringify(call.request["data"])},
                               {"version", givenNumber(call.request["version"])}}));
}

// A set of entries has a version that rises with every save; the game is sent those beyond the one it has.
void GameServer::syncGet(Call& call) {
    double version = givenOr(call.request["version"].toNumber(), 0);
    const auto result = db_.execute(
        "SELECT id, data, version FROM entries WHERE role = :role AND name = :name AND version > :known",
        Value::record(
            {{"role", ownRole(call)}, {"name", textField(call.request, "name")}, {"known", version}}));
    if (result.rows.empty()) return;

    const Value entries = Value::record();
    for (const Value& row : result.rows) {
        const Value entry = json::parse(row["data"].view());
        entry.set("sver", row["version"]);
        entries.put(row["id"], entry);
        version = std::max(version, row["version"].toNumber());
    }
    call.reply.set("version", version);
    call.reply.set("fileData", entries);
}

void GameServer::syncSave(Call& call) {
    if (!call.request["data"].isRecord()) refuse(Refusal::Malformed);
    const Value entry = Value::record({{"role", ownRole(call)},
                                       {"name", textField(call.request, "name")},
                                       {"id", textField(call.request, "dataId")},
                                       {"data", json::stringify(call.request["data"])}});
    const Value newest =
        firstRow("SELECT MAX(version) AS version FROM entries WHERE role = :role AND name = :name", entry);
    entry.set("version", newest["version"].toNumber() + 1);
    db_.execute("REPLACE INTO entries VALUES (:role, :name, :id, :data, :version)", entry);
    call.reply.set("version", entry["version"]);
}

void GameServer::getEquip(Call& call) {
    const Value stored = storedRecord(ownRole(call), kEquipRecord);
    call.reply.set("data", stored.isAbsent() ? Value::list() : stored);
}

// The game has applied the refinement itself, and uploads the equipment that came of it.
void GameServer::updateEquip(Call& call) {
    ownRole(call);
    if (!call.request["data"].opt("arr").isList()) refuse(Refusal::Malformed);
}

}  // namespace quorin::server
