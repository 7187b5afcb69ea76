#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SqlDatabase.h"
#include "server/Updates.h"

namespace quorin::server {

/// The numbers of a reply of the type "error". The first two are the ones that the game knows.
enum class Refusal {
    /// A wrong password, or a role name that is taken.
    Mismatch = 0,
    SessionOver = -2,
    Malformed = 400,
    NotLoggedIn = 401,
    NotYours = 403,
    Unknown = 404,
};

/// Answers the game's batches of requests out of an SQL file. It is for one thread at a time, but for
/// `Passwords::check`.
class GameServer {
public:
    /// The password work of a batch's logins. Hashing a password takes long and needs no database, so a
    /// caller that serves several clients takes its lock for `passwordsOf` and `answer` only, and checks
    /// the passwords between the two, so that a login holds up no other request.
    struct Passwords {
        struct Login {
            std::string password;
            /// The account's hash as it was read; empty for a name that had no account yet.
            std::string storedHash;
            /// The earlier login of the batch that opens the account under this one's name, whose new hash
            /// this one is checked against.
            std::optional<size_t> opener;
            /// The stored hash matched the password.
            bool matches = false;
            /// The hash to keep for a new account.
            std::string newHash;
            bool isChecked = false;
        };

        /// Hashes or checks each password. Safe on any thread, and with the server in use.
        void check();
        /// The login of that password and hash, once it has been checked.
        const Login* find(std::string_view password, std::string_view storedHash) const;
        /// Both were read from the same accounts, so that the logins checked for one serve the other.
        bool isReadAs(const Passwords& other) const;

        std::vector<Login> logins;
    };

    struct Options {
        File dataDir;
        std::string databaseKey;
        /// The designer tables, which price the products and name the partners of the rival teams.
        File tablesDir;
        File updatesDir;
    };

    explicit GameServer(const Options& options);

    /// The scrambled reply to an envelope, whatever it holds. `host` is the name that the game asked for.
    /// A login whose password is not among `passwords` is hashed here.
    std::string answer(std::string_view envelope, std::string_view host, const Passwords& passwords = {});
    /// What the logins in an envelope need hashed, without the hashing itself.
    Passwords passwordsOf(std::string_view envelope);

    /// The sales channel's word that an order has been paid. False for an unknown one.
    bool markPaid(std::string_view orderId);
    /// The folder of the uploads of the account that holds this session; none without one.
    std::optional<File> uploadFolder(std::string_view sid);

    double date() const;
    /// Sets the server's clock, which runs on from there.
    void setDate(double date);

    const Updates& updates() const { return updates_; }

private:
    /// One request, and the reply item that is being filled in for it.
    struct Call {
        Value request;
        Value reply;
        /// Absent before the login.
        Value account;
        std::string_view host;
        const Passwords& passwords;
    };
    struct Handler;

    static const Handler* handlerFor(std::string_view type);
    [[noreturn]] static void refuse(Refusal why);
    /// A field that must be a text that is not empty.
    static std::string textField(const Value& record, Key field);

    /// The requests of an envelope, oldest first.
    static std::vector<Value> requestsOf(const Value& envelope, int shift);
    Value answerBatch(const Value& envelope, int shift, std::string_view host, const Passwords& passwords);
    Value answerRequest(const Value& request, const Value& account, std::string_view host,
                        const Passwords& passwords);
    Value firstRow(std::string_view sql, const Value& parameters);
    Value accountOf(std::string_view sid);
    Value table(std::string_view fileName) const;

    // Accounts and roles.
    void version(Call& call);
    void login(Call& call);
    void oauth(Call& call);
    void getRoleList(Call& call);
    void registerRole(Call& call);
    void modifyRole(Call& call);
    void deleteRole(Call& call);
    /// The id of the request's role, which must be the account's own.
    int ownRole(const Call& call, const Value& roleId);
    int ownRole(const Call& call) { return ownRole(call, call.request["roleId"]); }

    // Saves.
    void getJsonVersion(Call& call);
    void getJson(Call& call);
    void saveJson(Call& call);
    void syncGet(Call& call);
    void syncSave(Call& call);
    void getEquip(Call& call);
    void updateEquip(Call& call);
    Value storedRecord(int role, std::string_view name);

    // Orders.
    void addOrder(Call& call);
    void getOrder(Call& call);
    void editOrder(Call& call);
    double priceOf(std::string_view productId) const;

    // The ranking.
    void getRank(Call& call);
    void saveRank(Call& call);
    void enterRivals();

    const Options options_;
    SqlDatabase db_;
    Updates updates_;
    double clockOffset_ = 0;
};

}  // namespace quorin::server
