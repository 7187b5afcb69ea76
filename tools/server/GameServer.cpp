/*
 * Takes a batch of requests as scrambled text and gives back a scrambled reply. The envelope's
 * session decides both the account and the shift; the requests inside are sorted by id and
 * answered one by one, each through the handler for its type and in a transaction of its own. A
 * failure therefore costs only its own request, while an unreadable batch or an unknown session
 * gets a single error. Before that, passwordsOf can collect the logins of the same envelope so
 * that their hashes are ready when answer runs.
 */
#include "server/GameServer.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "platform/storage/Settings.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
#include "tooles/assets/TableFile.h"

namespace quorin::server {
namespace {

// Run at every start, so each statement must do no harm when repeated. CREATE TABLE IF NOT EXISTS
// leaves an existing table as it is: a column added here does not reach an old database. The row
// with id 1000 makes AUTOINCREMENT start real roles at 1001.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, username TEXT UNIQUE, passwordHash TEXT,"
    " sessionHash TEXT, currentRole INTEGER)",
    // Role 1 is what the game calls itself while it has none, so no real role gets that id.
    "CREATE TABLE IF NOT EXISTS roles (roleId INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER,"
    " roleName TEXT UNIQUE, job INTEGER)",
    "INSERT OR IGNORE INTO roles (roleId) VALUES (1000)",
    "CREATE TABLE IF NOT EXISTS records (role INTEGER, name TEXT, data TEXT, version REAL,"
    " PRIMARY KEY (role, name))",
    "CREATE TABLE IF NOT EXISTS entries (role INTEGER, name TEXT, id TEXT, data TEXT, version REAL,"
    " PRIMARY KEY (role, name, id))",
    "CREATE TABLE IF NOT EXISTS orders (orderId TEXT PRIMARY KEY, account INTEGER, role INTEGER, type "
    "INTEGER,"
    " info TEXT, amount REAL, createtime REAL, receipt TEXT UNIQUE)",
    "CREATE TABLE IF NOT EXISTS ranks (name TEXT, roleId INTEGER, score REAL, rankData TEXT,"
    " PRIMARY KEY (name, roleId))",
};

// A type of its own lets answerRequest tell a deliberate refusal, which has a code for the client,
// from any other failure.
struct Refused : Error {
    explicit Refused(Refusal why) : Error("refused"), why(why) {}
    Refusal why;
};

Value errorRecord(Refusal why) {
    return Value::record({{"type", "error"}, {"code", static_cast<int>(why)}});
}

// Text that cannot be parsed gives an empty value, and the callers go on with that.
Value parseEnvelope(std::string_view text) {
    Value envelope;
    guardQuietly([&] { envelope = json::parse(text); });
    return envelope;
}

// Without a session, as before the first login, both sides fall back on the default key.
int shiftOf(const Value& envelope) {
    const std::string sid = envelope.opt("sid").str();
    return scramble::shiftOf(sid.empty() ? Settings::current().defKey : sid);
}

// Milliseconds since the epoch.
double machineDate() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

struct GameServer::Handler {
    std::string_view type;
    void (GameServer::*answer)(Call&);
    // True unless an entry says otherwise, so a handler added without the flag is closed to
    // callers who are not logged in.
    bool needsLogin = true;
};

const GameServer::Handler* GameServer::handlerFor(std::string_view type) {
    static constexpr Handler kHandlers[] = {
        {"version", &GameServer::version, false},    {"login", &GameServer::login, false},
        {"oauth", &GameServer::oauth, false},        {"oauth_qv", &GameServer::oauth, false},
        {"oauth_wendo", &GameServer::oauth, false},  {"getRoleList", &GameServer::getRoleList},
        {"registerRole", &GameServer::registerRole}, {"modifyRole", &GameServer::modifyRole},
        {"deleteRole", &GameServer::deleteRole},     {"getJsonVersion", &GameServer::getJsonVersion},
        {"getJson", &GameServer::getJson},           {"saveJson", &GameServer::saveJson},
        {"syncGet", &GameServer::syncGet},           {"syncSave", &GameServer::syncSave},
        {"getEquip", &GameServer::getEquip},         {"updateEquip", &GameServer::updateEquip},
        {"addOrder", &GameServer::addOrder},         {"addOrderWendo", &GameServer::addOrder},
        {"getOrder", &GameServer::getOrder},         {"editOrder", &GameServer::editOrder},
        {"getRank", &GameServer::getRank},           {"saveRank", &GameServer::saveRank},
    };
    const auto found = std::ranges::find(kHandlers, type, &Handler::type);
    return found == std::end(kHandlers) ? nullptr : found;
}

GameServer::GameServer(const Options& options)
    : options_(options),
      db_(options.dataDir.child("server.db"), options.databaseKey),
      updates_(options.updatesDir) {
    // The tables must exist before the rivals are entered.
    for (const char* statement : kSchema) db_.execute(statement);
    enterRivals();
}

std::string GameServer::answer(std::string_view envelopeText, std::string_view host,
                               const Passwords& passwords) {
    const Value envelope = parseEnvelope(envelopeText);
    const int shift = shiftOf(envelope);

    // Stands until the batch is answered, so that anything thrown on the way still leaves a proper
    // error to send.
    Value reply = errorRecord(Refusal::Malformed);
    guardQuietly([&] { reply = answerBatch(envelope, shift, host, passwords); });
    reply.set("rid", envelope.opt("rid"));
    // Uses the shift the request came with, even if a login in the batch has just made a new
    // session.
    return scramble::shift(scramble::jsonFor(reply, shift), shift);
}

// Only reads, and hashes nothing itself: Passwords::check does that, and answer then takes the
// result. Logins are collected in the order in which answerBatch will meet them, which is what
// makes an opener come before those that refer to it.
GameServer::Passwords GameServer::passwordsOf(std::string_view envelopeText) {
    const Value envelope = parseEnvelope(envelopeText);
    Passwords passwords;
    // The first login under a new name in the batch opens the account that those after it find.
    std::unordered_map<std::string, size_t> openers;
    // What cannot be read here is refused by `answer`, which reads it again.
    guardQuietly([&] {
        for (const Value& request : requestsOf(envelope, shiftOf(envelope))) {
            if (request.opt("type") != "login") continue;
            std::string username;
            std::string password;
            // A login that is refused for its fields hashes nothing.
            if (!guardQuietly([&] {
                    username = textField(request, "username");
                    password = textField(request, "password");
                })) {
                continue;
            }
            const Value known = firstRow("SELECT passwordHash FROM accounts WHERE username = :username",
                                         Value::record({{"username", username}}));
            Passwords::Login login{password, known ? known["passwordHash"].str() : std::string()};
            if (!known) {
                // The index is where this login is about to be pushed. If the new names a, b, a
                // log in, the third login gets opener 0.
                const auto [opener, isFirst] = openers.try_emplace(username, passwords.logins.size());
                if (!isFirst) login.opener = opener->second;
            }
            passwords.logins.push_back(std::move(login));
        }
    });
    return passwords;
}

std::vector<Value> GameServer::requestsOf(const Value& envelope, int shift) {
    // A batch lists its requests newest first, or oldest first when it was built again.
    auto requests = json::parse(scramble::shift(envelope["data"].str(), -shift)).as<List>()->snapshot();
    // Ids are compared as numbers, so 9 comes before 10, and the sort is stable, so equal ids keep
    // their order.
    stableSort(requests, [](const Value& a, const Value& b) {
        return a.opt("id").toNumber() < b.opt("id").toNumber();
    });
    return requests;
}

Value GameServer::answerBatch(const Value& envelope, int shift, std::string_view host,
                              const Passwords& passwords) {
    // Looked up once for the whole batch: a login within it does not log in the requests that
    // follow.
    const Value account = accountOf(envelope["sid"].str());
    // A session that is given but unknown ends the batch before any request runs. With no session
    // at all the batch goes on, and only handlers that need no login will answer.
    if (envelope["sid"] && !account) return errorRecord(Refusal::SessionOver);

    const Value items = Value::list();
    for (const Value& request : requestsOf(envelope, shift))
        items.push(answerRequest(request, account, host, passwords));
    return Value::record({{"type", "result"}, {"data", items}});
}

Value GameServer::answerRequest(const Value& request, const Value& account, std::string_view host,
                                const Passwords& passwords) {
    Call call{request, Value::record({{"type", "result"}}), account, host, passwords};
    // One transaction per request, so a refused one takes back its own writes and leaves those of
    // its neighbours.
    db_.execute("BEGIN");
    try {
        const Handler* handler = handlerFor(textField(request, "type"));
        if (!handler) refuse(Refusal::Unknown);
        if (handler->needsLogin && !account) refuse(Refusal::NotLoggedIn);
        (this->*handler->answer)(call);
        db_.execute("COMMIT");
    } catch (const std::exception& error) {
        // The rollback may itself fail, for instance when SQLite has already ended the
        // transaction; that must not keep the client from getting its error.
        guardQuietly([&] { db_.execute("ROLLBACK"); });
        const auto* refused = dynamic_cast<const Refused*>(&error);
        // Refusals are ordinary answers and are not traced. Other errors are, while the client is
        // told only that the request is malformed.
        if (!refused) trace(fmt::format("{}: {}", request.opt("type"), error.what()));
        call.reply = errorRecord(refused ? refused->why : Refusal::Malformed);
    }
    // Set last, since an error replaces the whole reply and needs the id as well.
    call.reply.set("id", request.opt("id"));
    return call.reply;
}

// Always throws, so code after a call to it may rely on the condition that was tested.
void GameServer::refuse(Refusal why) {
    throw Refused(why);
}

std::string GameServer::textField(const Value& record, Key field) {
    const Value value = record.opt(field);
    // Numbers are let through and come back as text: 0 gives "0", while a missing field or an
    // empty text is refused.
    if (value.view().empty() && !value.isNumber()) refuse(Refusal::Malformed);
    return value.str();
}

// Gives an empty value when there is no row, which callers test as false.
Value GameServer::firstRow(std::string_view sql, const Value& parameters) {
    const auto rows = db_.execute(sql, parameters).rows;
    return rows.empty() ? Value() : rows.front();
}

// A table that is not there gives an empty value instead of an error.
Value GameServer::table(std::string_view fileName) const {
    const auto bytes = options_.tablesDir.child(fileName).readIfExists();
    return bytes ? TableFile::decode(*bytes) : Value();
}

double GameServer::date() const {
    return machineDate() + clockOffset_;
}

void GameServer::setDate(double date) {
    // Keeps the distance and not the date, so the clock runs on: set to 5000 when the machine says
    // 1000, it says 5500 when the machine says 1500.
    clockOffset_ = date - machineDate();
}

void GameServer::version(Call& call) {
    updates_.describe(call.request["version"].str(), call.reply);
    // Comes from date(), so the client sees a clock that was moved by setDate.
    call.reply.set("serverDate", date());
}

}  // namespace quorin::server
