#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

/// The engine's hub: state and helpers that nearly every class uses. It is spread over the headers of this
/// folder; this one holds the folders, metrics, flags and registries, which live as long as the process.
namespace quorin::Util {

inline constexpr Key EVENT_CLOSE = "close";
inline constexpr Key EVENT_DISPOSE = "EVENT_DISPOSE";
/// A list entry was chosen; the datum is the entry.
inline constexpr Key EVENT_SELECT = "EVENT_SELECT";
/// A chosen quantity reached its maximum, or went back to 1.
inline constexpr Key EVENT_MAX = "EVENT_MAX";
inline constexpr Key EVENT_MIN = "EVENT_MIN";
/// A panel starts to slide in; a panel has finished building.
inline constexpr Key EVENT_INIT = "EVENT_INIT";
inline constexpr Key EVENT_INIT_FIN = "EVENT_INIT_FIN";
inline constexpr Key EVENT_LOGOUT = "EVENT_LOGOUT";

/// Radians in a degree.
inline constexpr double ONER = kPi / 180;
/// The vertical factor of the isometric projection: cos(-30°) × √2.
inline constexpr double Y_CORRECT = 1.2247448713915892;
/// The screen height for which designers give their distances.
inline constexpr double kDesignHeight = 1536;
/// How the placeholder name of a role that has not been named yet begins.
inline constexpr std::string_view emptyName = "z_empty_";

// Folders.

extern std::string applicationDirectoryPath;
/// The writable folder: updated resources, downloads, databases.
extern std::string tmpDirectoryPath;
/// The first value that `tmpDirectoryPath` took.
extern std::string srcTmpDirectoryPath;
/// The folder of the designer tables, below "/res/".
extern std::string vmDir;
extern std::string separator;

/// "/res/" + `vmDir` + "/" + `fileName`.
std::string tablePath(std::string_view fileName);

// Screen metrics; NaN until `setStage` has measured them.

extern double stageW;
extern double stageH;
/// What every designer distance, speed and size is multiplied by.
extern double powerScale;
/// The side margin of full-width panels on very wide screens.
extern int uiPaddingX;
/// The screen is so tall that the viewport is letterboxed.
extern bool isPad;
/// Set by the designer tool, whose stage lies on its side.
extern bool isRotationRoot;

// The build and its modes.

extern bool isDemo;
extern bool isShowStats;
/// The sales channel, which chooses the login, payment and analytics paths.
extern std::string CHANNEL;
/// The version type: the project name of requests and the sub-folder of downloads.
extern MaybeText vtype;
/// 1: the version check may time out. 0: declining a required update ends the application.
extern int connType;
/// Code and font modules are loaded from files.
extern bool isLoadModule;
/// The content variant.
extern MaybeText skewtype;
extern std::string appVer;
extern std::string appBuildNum;
extern MaybeText aspectRatio;
/// The engine runs inside the designer tool.
extern bool isInVandrelkit;
extern bool isAutoShowDebug;
extern bool isStoryDebug;
/// No on-screen pad on desktop systems.
extern bool isAutoHiddenContral;
/// 1: the QR scanner decodes on a worker thread.
extern int localWorkerType;
/// Acts as the per-user store's entry "isConnLocal" does.
extern bool isTmpConnLocal;
extern bool isCtrlEnterDebug;
/// Every hit on an enemy kills.
extern bool isHitkill;
/// The qualified name of a controller class to use for the player in place of the default.
extern MaybeText ContralClass;
/// Of the current fight: 1 normal, 2 hard, 3 legendary.
extern int difficult;
/// Of the current stage: "1" town, "2_…" home, "3" world map, "4" and "5" fights; "" before the first.
extern std::string uiType;
/// What gold and experience are multiplied by in harder fights and dispatches.
extern double getMoneyScale;
extern double getExpScale;
extern std::string defFontName;

/// The toned-down content variant ("hexie", harmonious) is on: no red blood, gentler stories.
bool isHexie();
/// config.txt says "debug:true".
bool isDebugConfig();

// The session.

/// "" while no role is entered.
const std::string& roleId();
/// A role that is entered also opens its analytics account.
void setRoleId(std::string_view roleId);
extern MaybeText username;
/// The account type that the channel's login reported.
extern MaybeText usertype;
/// The channel's login record.
extern Value userObj;
/// The launcher, whose members are reached by name.
extern Value rootObject;
extern bool isConnServerSuccess;
extern bool isSDKStart;
/// A restart has run in this process.
extern bool isRestart;
/// The channel's answer on whether the player may pay: 0 allowed, `kNoPayAnswer` none yet, else refused.
extern int payRet;
inline constexpr int kNoPayAnswer = -100;

// Registries; all but the last are records.

/// The table of named functions through which the engine, its plugins and designer data meet. Any name may
/// be unset.
extern const Value pluginObj;
/// The designers' table of global values.
extern const Value staticObj;
/// The entries of config.txt that the display root does not handle itself.
extern const Value appConfig;
/// Help pages, and the documentation of what scripts may call, for the designer tool.
extern const Value doc;
extern const Value classdoc;
/// The store's products by id.
extern const Value iosProducts;
/// The qualified names of the developer test scenes.
extern const Value testParameterArr;

/// The function published in `pluginObj` under `name`, or null.
Function plugin(Key name);

/// Calls the function published under `name`; undefined when there is none. What it throws is passed on.
template <class... Arguments>
Value callPlugin(Key name, Arguments&&... arguments) {
    const Function function = plugin(name);
    return function ? function(std::forward<Arguments>(arguments)...) : Value();
}

/// The class of that qualified name, or null.
Ref<ClassInfo> getClassByString(std::string_view name);

}  // namespace quorin::Util
