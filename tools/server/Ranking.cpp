#include <algorithm>
#include <cmath>

#include "runtime/codec/Json.h"
#include "server/GameServer.h"

namespace quorin::server {
namespace {

constexpr std::string_view kPartnerArena = "伙伴竞技场";
constexpr int kLongestRange = 100;
/// Weakest first.
constexpr std::string_view kRivals[] = {"拾炭人阿灰", "渡口的小满", "守林人青禾", "铁砧老周",
                                        "提灯的阿萤", "北坡猎手",   "雾谷游侠",   "烬羽",
                                        "钟楼守夜人", "赤岩队长",   "白鸦",       "余烬之王"};
constexpr int kRivalScoreStep = 50;
constexpr int kRivalExpStep = 200;
/// Rivals get a further partner, and a further star, at every third place.
constexpr int kPlacesPerStep = 3;

Value rivalTeam(const std::vector<std::string>& partners, int strength) {
    const int steps = 1 + strength / kPlacesPerStep;
    const Value team = Value::record();
    for (int slot = 1; slot <= std::min<int>(steps, std::ssize(partners)); ++slot) {
        team.put(slot, Value::record({{"id", partners[(strength + slot) % partners.size()]},
                                      {"isShow", true},
                                      {"star", steps},
                                      {"info", Value::record({{"exp", strength * kRivalExpStep}})}}));
    }
    return team;
}

}  // namespace

// Rivals have ids below 0, which no role has.
void GameServer::enterRivals() {
    std::vector<std::string> partners;
    for (const Entry& monster : table("guaiwuNPCbiao.jobj").opt("怪物表").entries()) {
        if (monster.key.view().starts_with("b_")) partners.push_back(monster.key.str());
    }
    for (int strength = 0; strength < std::ssize(kRivals); ++strength) {
        const Value rankData =
            Value::record({{"name", kRivals[strength]}, {"team", rivalTeam(partners, strength)}});
        db_.execute("REPLACE INTO ranks VALUES (:name, :role, :score, :data)",
                    Value::record({{"name", kPartnerArena},
                                   {"role", -1 - strength},
                                   {"score", (strength + 1) * kRivalScoreStep},
                                   {"data", json::stringify(rankData)}}));
    }
}

void GameServer::getRank(Call& call) {
    const Value query = Value::record({{"name", textField(call.request, "name")}});
    if (call.request["roleId"].isAbsent()) {
        // Both ends of the range belong to it.
        const double start = std::max(call.request["start"].toInt(), 0);
        query.set("start", start);
        query.set("count", std::clamp<double>(call.request["stop"].toInt() - start + 1, 0, kLongestRange));
        const auto range = db_.execute(
            "SELECT roleId, score, rankData FROM ranks WHERE name = :name ORDER BY score DESC, roleId"
            " LIMIT :count OFFSET :start",
            query);
        return call.reply.set("data", range.rows);
    }

    query.set("role", ownRole(call));
    const Value own =
        firstRow("SELECT score, rankData FROM ranks WHERE name = :name AND roleId = :role", query);
    query.set("score", own.opt("score").numberOr(0));
    const Value ahead = firstRow(
        "SELECT COUNT(*) AS count FROM ranks WHERE name = :name AND (score > :score OR score = :score AND "
        "roleId < :role)",
        query);
    call.reply.set("rank", ahead["count"]);
    call.reply.set("score", query["score"]);
    call.reply.set("rankData", own.opt("rankData"));
}

void GameServer::saveRank(Call& call) {
    const double score = call.request["score"].toNumber();
    if (!std::isfinite(score) || !call.request["rankData"].isRecord()) refuse(Refusal::Malformed);
    db_.execute("REPLACE INTO ranks VALUES (:name, :role, :score, :data)",
                Value::record({{"name", textField(call.request, "name")},
                               {"role", ownRole(call)},
                               {"score", score},
                               {"data", json::stringify(call.request["rankData"])}}));
}

}  // namespace quorin::server
