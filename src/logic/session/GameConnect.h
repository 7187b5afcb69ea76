#pragma once

#include "game/connserver/HttpConnect.h"

namespace quorin {

class LoadChain;

/// The session driver. It owns the transport and takes the game through the version check, the login and the
/// choice of a role; `LoadChain` goes on from there to the first scene. It also keeps the libraries that
/// outlast scenes. Its source files are in connect/.
class GameConnect : public EventDispatcher {
public:
    /// The datum is the reply to a login, on which the driver has not acted yet.
    static constexpr Key EVENT_LOGIN = "event_login";
    /// The address of local mode.
    static constexpr std::string_view kLoopback = "http://localhost";
    static constexpr double kStepTimeoutMs = 5000;
    /// As a job: that of the role.
    static constexpr int kOwnJob = -1;

    /// The letter that tells what is new may still be shown in this run.
    static inline bool isShowUpdateLog = true;
    static inline std::string updateLogName = "gengxinrizhi";
    /// A test build, which asks a new local player for the content variant.
    static inline bool isDemo = true;
    /// From the hand-over to the stage switcher until the next login.
    static inline bool isLoginFin = false;
    /// Entries of config.txt that are kept for developers.
    static inline MaybeText debugFightID;
    static inline MaybeText debugFightStage;
    static inline MaybeText debugXML;

    static Ref<GameConnect> instance;
    static Ref<GameConnect> getInstance();

    void construct();
    void dispose() override;

    // The transport (GameConnect.cpp).

    /// Creates the transport over these addresses, or points it at them.
    void start(const Ref<List>& urlList);
    /// These two are remembered until there is a transport.
    void startVMServer();
    void setIsStop(bool isStop);
    bool isStop() const { return isStop_; }
    /// `receFun` takes (reply item, cs, request).
    void send(const Value& json, const Function& receFun = {}, const Value& cs = {},
              bool isClearParentCatch = true);

    /// Null before `start`.
    Ref<HttpConnect> hc;

    // The version check (Version.cpp).

    /// Updates the resources and loads the plugins, then calls `checkFinRet(argas...)`.
    void checkVersion(const MaybeText& version, const Function& checkFinRet, const Value& argas = {});
    /// The same without the update; `cs` is {checkFinRet, argas}.
    void versionNext(const Value& cs);
    static Value versionRequest(const MaybeText& version);

    // The login (Login.cpp).

    /// The password that is sent follows from the user name. Without one here, no overlay is put up first.
    void login(const std::string& username, const MaybeText& password);
    /// Calls `retFun(level table, cs)`, and then asks for the role list.
    void getUserLevelInfo(const Function& retFun, const Value& cs = {}, int job = kOwnJob);

    // The role (Roles.cpp).

    /// Asks for the account's roles, and enters one or lets the player choose.
    void clickErrGetRoleList();
    /// Enters a role of the server's list.
    void setLocalData(const Value& data);
    /// Opens the character choice.
    void autoRegisterRole();
    void registerRole(int job, const std::string& roleName);

    /// The device's own role, while the server is asked to take it on.
    Value currRegisterRoleData;
    /// The stage record with which the role came back.
    Value stageData;

    // What plugins do between the login and the first scene.

    /// `fun` is called with a continuation, to which it passes itself when it is done. A `timeout` of 0 or
    /// NaN waits for ever. Adding a step again changes its label and time-out, but not its place.
    static void addGameInitConnFun(const Function& fun, const MaybeText& label = {},
                                   double timeout = kStepTimeoutMs);
    static void removeGameInitConnFun(const Function& fun);

    // The hold list (HoldList.cpp). `lib` is a library or its name; those it relies on come and go with it.

    void addHoldLibArr(const Value& lib);
    /// A name must be the file's own.
    void removeHoldLibArr(const Value& lib);
    /// The entry that `lib` would get; null when it is held already.
    Value checkHoldLib(const Value& lib) const;
    bool checkIsHoldLib(const Value& lib) const { return checkHoldLib(lib).isAbsent(); }
    /// By file name, where a module's name also stands for its clip library.
    bool checkIsHodLib(std::string_view name) const;
    void clearHoldLib() { holdLibArr->clear(); }
    /// With a `uiType`, every scene of that type loads the library too.
    void addHoldLib(const Value& libObj, const MaybeText& uiType = {}, bool autoRemove = false,
                    const MaybeText& dir = {});

    /// The libraries held across scene changes, each as its library object or its file name.
    Ref<List> holdLibArr = make<List>();

private:
    /// Marks a request for the server, unless the player has chosen to play locally.
    static Value forServer(const Value& request);
    static void showLabel(std::string_view text);

    // GameConnect.cpp
    void receErrorHandle(const Event& event);
    void netStatus(std::string_view kind, const Value& message);

    // Version.cpp
    void processPendingTables(const MaybeText& version, const Function& checkFinRet, const Value& argas);
    void versionRet(const Value& reply, const Value& cs);
    void versionTimeout(const Value& cs);
    void pluginFin(const Value& cs);
    void holdResidentModels();

    // Login.cpp
    bool showUpdateLog();
    void letterClosing(const Event& event);
    void loginAgain();
    void loginRet(const Value& reply, const Value& cs, const Value& request);
    void openAccount(const std::string& username);

    // Roles.cpp
    void roleListRet(const Value& reply);
    void clickRet(int answer);
    void checkLocal(const Value& roles);
    void getLocalRoleListRet(const Value& localRole, const Value& roles);
    void registerRoleRet(const Value& reply);
    void registrationRefused(const Value& code);
    void clickErrRegisterContinue();
    void chooseAgain();
    void getOtherUserData(const Value& data);
    void dataVersionRet(const Value& reply, const Value& role);

    bool isStartVMServer_ = false;
    bool isStop_ = false;
    bool versonTimeout_ = false;
    Timer::Id tid_ = 0;
    /// The user name and password of the login that is under way.
    std::string tun_;
    MaybeText tpw_;
    Ref<LoadChain> chain_;
};

}  // namespace quorin
