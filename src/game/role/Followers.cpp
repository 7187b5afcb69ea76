/*
 * Fills showFollowerArr, the list of followers on display, from ids in a text such as "3|5" or
 * from the stored followers whose status is "1".
 */
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

void show(RoleInfo& role, std::string_view followerId) {
    const Value row = role::firstRow(role.followerInfo, followerId);
    if (!row) return;

    if (!role.showFollowerArr) role.showFollowerArr = Value::list();
    for (const Value& shown : role.showFollowerArr.items()) {
        // A follower already in the list is neither added nor announced again, which lets
        // getShowFollowerArr be called repeatedly.
        if (shown["id"] == row["id"]) return;
    }
    role.showFollowerArr.push(row);
    role.announce(RoleInfo::EVENT_ADD_FOLLOWER, row);
}

}  // namespace

void RoleInfo::addFollower(std::string_view str) {
    for (const Value& id : lastFirst(text::split(str, "|"))) show(*this, id.view());
}

Value RoleInfo::getShowFollowerArr() {
    for (const Value& follower : lastFirst(followerArr_)) {
        if (follower["status"] == "1") show(*this, follower["followerId"].str());
    }
    return role::unlessEmpty(showFollowerArr);
}

}  // namespace quorin
