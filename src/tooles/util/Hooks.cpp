/*
 * Defines the shared hooks, which start out null and are filled in at run time, so a caller has to
 * test one before calling it, as restart does.
 */
#include "tooles/util/Hooks.h"

namespace quorin::Util {

Function exit;
Function getFileByteArray;
Function getFileByteArraySync;
Function cancelSyncLoad;
Function restartFun;
Function logoutFun;
Function logoutTip;
Function talkStart;
Function talkStop;
Function QRSearch;
Function _vibrate;
Function checkCon;
Function formatTalkContent;
Ref<HttpConnect> httpConnect;
Function addHoldLib;
Function removeHoldLib;
Function checkIsHoldLib;
Function isConnStop;
Function saveTmpLogic;
Function readTmpLogic;
Function addAroundSound;
Function udpSend;

}  // namespace quorin::Util
