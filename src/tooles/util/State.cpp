/*
 * Defines the state that lives as long as the process, gives it its starting values, and publishes
 * part of it to scripts under "tooles.Util". The functions at the end are thin readers of that
 * state, which other code fills in. Setting the role is the exception, as it also opens the
 * analytics account.
 */
#include "tooles/util/State.h"

#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/util/Analytics.h"

namespace quorin::Util {

std::string applicationDirectoryPath;
std::string tmpDirectoryPath;
std::string srcTmpDirectoryPath;
std::string vmDir = "vmserver";
std::string separator = "/";

// NaN marks a metric as not measured. `measure` fills both sizes when `stageH` is NaN, and the
// scale when `powerScale` is, so a height or scale set earlier survives, while a `stageW` set
// alone is overwritten.
double stageW = kNaN;
double stageH = kNaN;
double powerScale = kNaN;
int uiPaddingX = 0;
bool isPad = false;
bool isRotationRoot = false;

bool isDemo = false;
bool isShowStats = false;
std::string CHANNEL;
MaybeText vtype;
int connType = 0;
bool isLoadModule = true;
MaybeText skewtype;
std::string appVer;
std::string appBuildNum;
MaybeText aspectRatio;
bool isInVandrelkit = false;
bool isAutoShowDebug = false;
bool isStoryDebug = false;
bool isAutoHiddenContral = false;
int localWorkerType = 0;
bool isTmpConnLocal = false;
bool isCtrlEnterDebug = false;
bool isHitkill = false;
MaybeText ContralClass;
int difficult = 1;
std::string uiType;
double getMoneyScale = 30;
double getExpScale = 10;
std::string defFontName = "微软雅黑";

MaybeText username;
MaybeText usertype;
Value userObj;
Value rootObject;
bool isConnServerSuccess = false;
bool isSDKStart = false;
bool isRestart = false;
// It can't start at 0, since 0 means that paying is allowed.
int payRet = kNoPayAnswer;

// The const fixes which record or list each name holds, not the entries, which are filled in while
// the program runs. The ones that `kMembers` publishes must be defined above it, because the
// variables of one source file are initialised from top to bottom.
const Value pluginObj = Value::record();
const Value staticObj = Value::record();
const Value appConfig = Value::record();
const Value doc = Value::record();
const Value classdoc = Value::record();
const Value iosProducts = Value::record();
const Value testParameterArr = Value::list();

namespace {

// Written by `setRoleId` alone, so no role can be entered without its analytics account being
// opened.
std::string currentRoleId;

// Folders and the launcher are left out: they are no business of a script.
const auto kMembers = defineStatics("tooles.Util")
                          .constant("ONER", ONER)
                          .constant("EVENT_CLOSE", EVENT_CLOSE)
                          .constant("EVENT_DISPOSE", EVENT_DISPOSE)
                          .constant("EVENT_SELECT", EVENT_SELECT)
                          .constant("pluginObj", pluginObj)
                          .constant("staticObj", staticObj)
                          .constant("appConfig", appConfig)
                          .staticField("stageW", &stageW)
                          .staticField("stageH", &stageH)
                          .staticField("powerScale", &powerScale)
                          .staticField("uiPaddingX", &uiPaddingX)
                          .staticField("isPad", &isPad)
                          .staticField("isDemo", &isDemo)
                          .staticField("CHANNEL", &CHANNEL)
                          .staticField("payRet", &payRet)
                          .staticField("skewtype", &skewtype)
                          .staticField("appVer", &appVer)
                          .staticField("isStoryDebug", &isStoryDebug)
                          .staticField("isHitkill", &isHitkill)
                          .staticField("difficult", &difficult)
                          .staticField("uiType", &uiType)
                          .staticProperty("roleId", roleId)
                          .staticFunction("getClassByString", getClassByString);

}  // namespace

// With the starting `vmDir`, "a.txt" becomes "/res/vmserver/a.txt". The folder is read on each
// call, so a change of `vmDir` affects later paths but not those already built.
std::string tablePath(std::string_view fileName) {
    return fmt::format("/res/{}/{}", vmDir, fileName);
}

bool isHexie() {
    return skewtype == "hexie";
}

bool isDebugConfig() {
    // Compared as text: "1" or "TRUE" does not switch it on.
    return appConfig["debug"].view() == "true";
}

const std::string& roleId() {
    return currentRoleId;
}

// The id is stored before the account is opened, so code that runs from there already sees the new
// role. An empty id leaves the role and opens nothing; a repeated id opens the account again.
void setRoleId(std::string_view roleId) {
    currentRoleId = roleId;
    if (!currentRoleId.empty()) openAnalyticsAccount();
}

// Looked up afresh on each call, so a function that is published or replaced later is found
// without registering anything here.
Function plugin(Key name) {
    return pluginObj[name].asFunction();
}

// The name is logged before the lookup and again on a miss. A miss gives null, which the caller
// has to check.
Ref<ClassInfo> getClassByString(std::string_view name) {
    Log::debug(fmt::format("正在尝试生成类:{}", name));
    auto found = ClassInfo::find(name);
    if (!found) Log::debug(fmt::format("没有找到类:{}", name));
    return found;
}

}  // namespace quorin::Util
