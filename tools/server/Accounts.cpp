/*
 * Answers the requests about accounts, sessions and roles. A session is a random token that the
 * client keeps, while the database holds only its hash, and each account has room for one.
 * Password hashes can be worked out ahead in Passwords, and login falls back to hashing by itself
 * when nothing there fits. The handlers run inside the transaction of answerRequest, so a refusal,
 * which throws, also undoes what they have written.
 */
#include <algorithm>

#include "runtime/codec/Json.h"
#include "server/GameServer.h"
#include "server/Secrets.h"

namespace quorin::server {
namespace {

constexpr int kFirstJob = 1;
constexpr int kLastJob = 3;
// Ends inside the WHERE clause, so callers append AND or ORDER BY. The join drops roles without an
// account, such as the one the schema inserts to reserve the low ids.
constexpr std::string_view kRolesOfAccount =
    "SELECT roleId, roleName, job, username FROM roles JOIN accounts ON accounts.id = roles.account"
    " WHERE account = :id";

}  // namespace

Value GameServer::accountOf(std::string_view sid) {
    return firstRow("SELECT id FROM accounts WHERE sessionHash = :hash",
                    Value::record({{"hash", hashToken(sid)}}));
}

// The folder is named by the account's id, so it stays the same from one session to the next.
std::optional<File> GameServer::uploadFolder(std::string_view sid) {
    const Value account = accountOf(sid);
    if (!account) return std::nullopt;
    return options_.dataDir.child("uploads").child(account["id"].str());
}

// Works on the logins alone and needs no database. They must be in batch order: when a new name
// logs in twice, login 0 gets its newHash here, and login 1, whose opener is 0, is then matched
// against it.
void GameServer::Passwords::check() {
    for (Login& login : logins) {
        const std::string& hash = login.opener ? logins[*login.opener].newHash : login.storedHash;
        if (hash.empty()) {
            login.newHash = hashPassword(login.password);
        } else {
            login.matches = matchesPassword(hash, login.password);
        }
        login.isChecked = true;
    }
}

const GameServer::Passwords::Login* GameServer::Passwords::find(std::string_view password,
                                                                std::string_view storedHash) const {
    // Another login may have opened the account or changed its hash since this one was prepared: then
    // nothing is found, and the password is checked afresh.
    const auto found = std::ranges::find_if(logins, [&](const Login& login) {
        const std::string& hash = login.opener ? logins[*login.opener].newHash : login.storedHash;
        return login.isChecked && login.password == password && hash == storedHash;
    });
    return found == logins.end() ? nullptr : &*found;
}

// Compares only what was read and not what check found, so a checked batch still equals a fresh
// reading of the same envelope if the stored hashes have not changed.
bool GameServer::Passwords::isReadAs(const Passwords& other) const {
    return std::ranges::equal(logins, other.logins, [](const Login& a, const Login& b) {
        return a.password == b.password && a.storedHash == b.storedHash && a.opener == b.opener;
    });
}

// The first login under a name opens the account. Each login ends the session before it.
void GameServer::login(Call& call) {
    // Both fields are read before the database is touched, so a login without a name or password
    // leaves no trace.
    const std::string password = textField(call.request, "password");
    const std::string sid = randomToken();
    const Value row =
        Value::record({{"username", textField(call.request, "username")}, {"session", hashToken(sid)}});

    if (const Value known = firstRow("SELECT passwordHash FROM accounts WHERE username = :username", row)) {
        const std::string hash = known["passwordHash"].str();
        const auto* checked = call.passwords.find(password, hash);
        // A mismatch throws before the session is replaced, so a wrong password does not end the
        // session that is running.
        if (!(checked ? checked->matches : matchesPassword(hash, password))) refuse(Refusal::Mismatch);
    } else {
        const auto* hashed = call.passwords.find(password, "");
        row.set("hash", hashed ? hashed->newHash : hashPassword(password));
        db_.execute("INSERT INTO accounts (username, passwordHash) VALUES (:username, :hash)", row);
    }
    // Runs for old and new accounts alike. Overwriting the hash is what ends the earlier session,
    // because accountOf no longer finds its token.
    db_.execute("UPDATE accounts SET sessionHash = :session WHERE username = :username", row);
    call.reply.set("sid", sid);
}

// No sales channel stands behind this server, so it gives the answer of one that accepts every code.
void GameServer::oauth(Call& call) {
    textField(call.request, "code");
    const Value type = call.request["type"];
    Value verdict = Value::record({{"data", Value::record({{"access_token", randomToken()}})}});
    if (type == "oauth_qv") verdict = Value::record({{"errcode", "200"}});
    if (type == "oauth_wendo") {
        verdict = Value::record(
            {{"retcode", "0"}, {"data", Value::record({{"openid", textField(call.request, "uid")}})}});
    }
    // The verdict is sent as JSON text inside the reply, not as a nested record.
    call.reply.set("data", json::stringify(verdict));
}

// Refuses a role of another account and returns the id as a number. It also writes: currentRole is
// updated unless it already is this role. IS NOT makes that work for an account whose currentRole
// is still NULL, where <> would match no row.
int GameServer::ownRole(const Call& call, const Value& roleId) {
    const Value ids = Value::record({{"account", call.account["id"]}, {"role", roleId.toInt()}});
    if (!firstRow("SELECT 1 FROM roles WHERE roleId = :role AND account = :account", ids))
        refuse(Refusal::NotYours);
    // Some orders name no role: they are for the one that the session last asked about.
    db_.execute("UPDATE accounts SET currentRole = :role WHERE id = :account AND currentRole IS NOT :role",
                ids);
    return roleId.toInt();
}

void GameServer::getRoleList(Call& call) {
    call.reply.set("data",
                   db_.execute(fmt::format("{} ORDER BY roleId", kRolesOfAccount), call.account).rows);
}

void GameServer::registerRole(Call& call) {
    const int job = call.request["job"].toInt();
    if (job < kFirstJob || job > kLastJob) refuse(Refusal::Malformed);

    const Value role = Value::record(
        {{"id", call.account["id"]}, {"name", textField(call.request, "roleName")}, {"job", job}});
    // A request that is sent again finds its own role; a name that another account holds finds none.
    db_.execute("INSERT OR IGNORE INTO roles (account, roleName, job) VALUES (:id, :name, :job)", role);
    // The job is compared too, so asking again for one's own role name with another job is
    // refused.
    const Value registered =
        firstRow(fmt::format("{} AND roleName = :name AND job = :job", kRolesOfAccount), role);
    if (!registered) refuse(Refusal::Mismatch);
    call.reply.set("data", registered);
}

// Role names are unique across accounts. If the new name is taken, OR IGNORE skips the update, no
// row is affected and the request is refused.
void GameServer::modifyRole(Call& call) {
    const Value change =
        Value::record({{"role", ownRole(call)}, {"name", textField(call.request["data"], "roleName")}});
    const auto result =
        db_.execute("UPDATE OR IGNORE roles SET roleName = :name WHERE roleId = :role", change);
    if (result.rowsAffected == 0) refuse(Refusal::Mismatch);
}

// Removes the role with its ranks, records and entries, but leaves its orders. The id is not given
// out again, since the roles table uses AUTOINCREMENT.
void GameServer::deleteRole(Call& call) {
    const Value role = Value::record({{"role", ownRole(call)}});
    for (const char* rows :
         {"roles WHERE roleId", "ranks WHERE roleId", "records WHERE role", "entries WHERE role"}) {
        db_.execute(fmt::format("DELETE FROM {} = :role", rows), role);
    }
}

}  // namespace quorin::server
