/*
 * Answers whether a piece of equipment, or anything that the hero or a partner wears, can be
 * levelled or advanced now. Each question builds a `Wearer`, which gathers level, job and worn
 * pieces for the given id, and then tests the pieces against gold and materials. Nothing is kept
 * between calls, so the answers follow the current state of the role.
 */
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kBestQuality = 5;
/// A partner wears no accessory.
constexpr int kPartnerPositions = 5;

double levellingPrice(int level) {
    return Util::callPlugin("getEquipLVMoney", level).toNumber();
}

double advancingPrice(int quality) {
    // Advancing costs the levelling price of a fixed level times the quality: to quality 3 it is
    // three times the price of level 60.
    const int pricedAsLevel = quality == 2 ? 20 : quality == 3 ? 60 : quality == 4 ? 80 : 100;
    return levellingPrice(pricedAsLevel) * quality;
}

/// The hero or a partner, as the owner of equipment.
class Wearer {
public:
    Wearer(const RoleInfo& role, std::string_view sid) : role_(role) {
        // An empty id means the hero, whose job stays empty in the lookups below.
        if (sid.empty()) {
            exists_ = true;
            level_ = role.level();
            worn_ = role.equipObj;
            return;
        }
        const Value soul = role.getSoul(sid);
        // A partner that is not shown keeps level 0 and no worn pieces, and `canAdvance` turns it
        // down.
        if (!soul.opt("isShow")) return;

        exists_ = true;
        level_ = Util::callPlugin("getSoulLevelInfo", soul).opt("lv").toInt();
        job_ = role.getMosterData(sid).opt("job").str();
        worn_ = soul["info"].opt("eo");
        if (worn_) return;

        worn_ = Value::record();
        for (int position = 1; position <= kPartnerPositions; ++position) {
            worn_.put(position, Value::record({{"position", position}}));
        }
    }

    /// Position to item or reference.
    const Value& worn() const { return worn_; }

    bool canLevel(const Value& eo) const {
        const int level = role_.getEquipLevel(eo, job_);
        // The piece has to be below its wearer's level, and gold equal to the price is enough. A
        // wearer of level 10 can raise a piece from 9 to 10, but no further.
        return level_ > level && levellingPrice(level + 1) <= role_.gold();
    }

    /// Position 0 stands for the item's own.
    bool canAdvance(const Value& eo, int position = 0) const {
        if (!exists_ || !eo) return false;
        const int next = role_.getEquipQuality(eo, job_) + 1;
        // The negated comparison also refuses when the price is NaN, which a plain "greater than"
        // would let through.
        if (next > kBestQuality || !(advancingPrice(next) <= role_.gold())) return false;

        if (position == 0) position = eo["position"].toInt();
        // The position comes from the caller, else from the piece, else from its table row.
        if (position == 0) position = role_.getEquipData(eo, job_).opt("position").toInt();
        const Value materials = role_.getEquipProp2(position, job_, next);
        for (const auto& [itemId, count] : materials.entries()) {
            if (role_.getItemNum(itemId.view()) < count.toNumber()) return false;
        }
        // Without a materials record the loop has nothing to refuse, so this test has to say no.
        return materials.isPresent();
    }

private:
    // Held by reference, so a `Wearer` must not outlive its role; here it lives only within one
    // call.
    const RoleInfo& role_;
    bool exists_ = false;
    int level_ = 0;
    std::string job_;
    Value worn_;
};

}  // namespace

bool RoleInfo::getIsUPEo(const Value& eo, std::string_view sid) const {
    return Wearer(*this, sid).canLevel(eo);
}

bool RoleInfo::getIsJJEo(const Value& eo, std::string_view sid) const {
    return Wearer(*this, sid).canAdvance(eo);
}

bool RoleInfo::getIsNewEo(const Value& eo, std::string_view sid) const {
    bool isNew = false;
    // The result starts as false, so a check that fails inside the guard shows no badge.
    guard("getIsNewEoErr:", [&] { isNew = getIsUPEo(eo, sid) || getIsJJEo(eo, sid); });
    return isNew;
}

bool RoleInfo::isNewUpEquip(std::string_view sid) const {
    const Wearer wearer(*this, sid);
    for (const Value& eo : wearer.worn().items()) {
        if (wearer.canLevel(eo)) return true;
    }
    return false;
}

bool RoleInfo::isNewJinjie(std::string_view sid) const {
    const Wearer wearer(*this, sid);
    for (const auto& [position, eo] : wearer.worn().entries()) {
        // The key is handed over as the position, since the worn value may be a mere reference to
        // an item.
        if (wearer.canAdvance(eo, Value(position).toInt())) return true;
    }
    return false;
}

bool RoleInfo::getIsNew(std::string_view sid) const {
    return isNewUpEquip(sid) || isNewJinjie(sid) || isUpStar(sid);
}

}  // namespace quorin
