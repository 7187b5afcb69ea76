#include <cmath>

#include "game/role/RoleInfo.h"
#include "main/ZHitNumLogic.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// The levels of the table when the designers' "等级上限" gives none.
constexpr int kDefaultLevelCap = 200;

/// Shares of a level's health.
constexpr double kAttackShare = 0.05;
constexpr double kAttackMinShare = 0.5;
constexpr double kDefenceShare = 0.02;
constexpr double kArmourShare = 0.3;
/// The critical chance in per cent at level 200.
constexpr double kCritAt200 = 30;

/// What is left when a curve divides by a level of 0.
double orZero(double number) {
    return std::isfinite(number) ? number : 0;
}

}  // namespace

int ZHitNumLogic::getLevelHP(int lv) {
    if (const auto known = levelHPCatch.find(lv); known != levelHPCatch.end()) return known->second;

    // The division comes first, so a few levels above 201 come out one lower than 300 × lv − 200.
    const int hp = toInt(std::floor(10000 * ((lv - 1) / 50.0) + 100.0 * lv));
    levelHPCatch.emplace(lv, hp);
    return hp;
}

Value ZHitNumLogic::getLVATK(int lv, const Value& data) {
    double max = getLevelHP(lv) * kAttackShare;
    double min = max * kAttackMinShare;
    if (const Value atk = data.opt("numObj").opt("atk"); atk.isPresent()) {
        max *= atk.toNumber();
        min *= atk.toNumber();
    }
    return Value::record({{"max", max}, {"min", min}});
}

double ZHitNumLogic::getLVDEF(int lv, const Value&) {
    return getLevelHP(lv) * kDefenceShare;
}

double ZHitNumLogic::getLVHJ(int lv) {
    return getLevelHP(lv) * kArmourShare;
}

double ZHitNumLogic::getLVBJ(double lv) {
    return lv / 200 * kCritAt200;
}

int ZHitNumLogic::getLevelExp(int lv, bool isGetOut) {
    const std::pair key{isGetOut, lv};
    if (const auto known = levelExpCatch.find(key); known != levelExpCatch.end()) return known->second;

    double exp = std::floor(1000 * ((lv - 1) / 99.0) + 10) * lv;
    // The level table asks twice as much from level 101 on, three times from 201 on; monsters yield the base.
    if (!isGetOut) exp *= std::ceil(lv / 100.0);
    const int whole = toInt(exp);
    levelExpCatch.emplace(key, whole);
    return whole;
}

double ZHitNumLogic::getLvExp(int lv) {
    double total = 0;
    for (int level = lv; level >= 1; --level) total += getLevelExp(level);
    return total;
}

int ZHitNumLogic::getOExp(int lv) {
    if (const auto known = levelOExpCatch.find(lv); known != levelOExpCatch.end()) return known->second;

    const int exp = toInt(orZero(std::floor(getLevelExp(lv, true) * 0.1 / (lv * 0.6))));
    levelOExpCatch.emplace(lv, exp);
    return exp;
}

double ZHitNumLogic::getEquipLVMoney(double lv) {
    return std::ceil(10 * lv + 2 * std::pow(lv * (lv / 5), 1.5));
}

double ZHitNumLogic::getLVOutMoney(int lv) {
    const int money = toInt(getEquipLVMoney(lv));
    const double coins = money * 0.2 / (lv * 0.5);
    return coins >= 1 ? coins : 1;
}

int ZHitNumLogic::getLVBuyMoney(int lv) {
    return toInt(getLVOutMoney(lv) * 2);
}

Value ZHitNumLogic::formatUserLevelInfo(const Value&, const Value&) {
    if (userInfoObj.isPresent()) return userInfoObj;

    const int given = Util::staticObj.opt("等级上限").toInt();
    const int cap = given > 0 ? given : kDefaultLevelCap;
    userInfoObj = Value::record();
    for (int lv = 1; lv <= cap; ++lv) {
        userInfoObj.set(std::to_string(lv), Value::list({Value::record({{"exp", getLevelExp(lv)}})}));
    }
    return userInfoObj;
}

Value ZHitNumLogic::getSoulLevelInfo(const Value& soul) {
    if (!soul.isRecord() || soul["info"].isAbsent()) return Value::record({{"lv", 1}, {"exp", 0}});
    return RoleInfo::getInstance()->getLevelInfoFromExp(soul["info"].opt("exp").toNumber());
}

int ZHitNumLogic::getLV(const Value& fd) {
    Value given = fd.opt("lv");
    if (given.isAbsent()) given = fd.opt("level");
    if (given.isAbsent()) {
        given = getSoulLevelInfo(fd).opt("lv");
        if (given.isAbsent()) given = "1";
    }

    // A signed text counts from the player's level; a negative number is written with its sign, and so does
    // too.
    const std::string text = given.toText();
    double lv = Value(text).toNumber();
    if (text.starts_with('-') || text.starts_with('+')) lv += RoleInfo::getInstance()->level();
    const int whole = toInt(lv);
    return whole > 0 ? whole : 1;
}

}  // namespace quorin
