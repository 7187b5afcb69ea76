#pragma once

#include "runtime/Function.h"

namespace quorin {
class HttpConnect;
}

/// How the engine reaches the launcher, the file system and what is created later. Each is null until its
/// owner sets it.
namespace quorin::Util {

// Set by the bootstrap.

/// (isRestart = false): ends the application, relaunching it first when asked.
extern Function exit;
/// (path): the whole file as bytes, or null.
extern Function getFileByteArray;
/// (path, callback, args): despite its name, a background read. False when it cannot start.
extern Function getFileByteArraySync;
/// Drops the pending background reads.
extern Function cancelSyncLoad;
/// Builds the screen and the display root anew.
extern Function restartFun;
extern Function logoutFun;
/// Asks the player whether to log out.
extern Function logoutTip;
extern Function talkStart;
extern Function talkStop;
extern Function QRSearch;
/// (ms)
extern Function _vibrate;

// Set by the core library.

/// (condition, checkStr, defaultRet, startMO, otherInfo): whether a designer's condition holds.
extern Function checkCon;
/// (text, replace): a dialogue text with each #name# filled in.
extern Function formatTalkContent;

// Set by the session.

extern Ref<HttpConnect> httpConnect;
/// The libraries that are held across scene changes: (library), (name or names), (library).
extern Function addHoldLib;
extern Function removeHoldLib;
extern Function checkIsHoldLib;
/// (flag): the connection's stop switch.
extern Function isConnStop;

/// (key, value) and (key), on the bookkeeping file.
extern Function saveTmpLogic;
extern Function readTmpLogic;
/// (points, clip): hands a clip's ambient sound points to the live world.
extern Function addAroundSound;
/// (bytes, address, port), through the debug link; port 0 is the link's own.
extern Function udpSend;

}  // namespace quorin::Util
