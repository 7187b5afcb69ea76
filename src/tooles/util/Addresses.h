#pragma once

#include <string>
#include <string_view>

#include "runtime/Function.h"
#include "tooles/ListenerList.h"

/// The addresses of the servers. Each list is null until it is set.
namespace quorin::Util {

/// As configured: the game server, the file server, a further server and the upload server.
extern Ref<List> clientURL;
extern Ref<List> downloadURL;
extern Ref<List> serverURL;
extern Ref<List> uploadURL;

/// In effect: the override that the per-user store holds under the configured list's name, else that very
/// list.
extern Ref<List> clientURLArr;
extern Ref<List> downloadURLArr;
extern Ref<List> serverURLArr;
extern Ref<List> uploadURLArr;

/// Told when `serverURLArr` or `clientURLArr` changes. A restart clears the second.
extern ListenerList serverURLMovifyV;
extern ListenerList clientURLMovifyV;
void addServerURLModifyListener(const Function& fun);
void addClientURLModifyListener(const Function& fun);

/// The addresses of a ";"-separated text, with "http://" before those that name no scheme.
Ref<List> getURLArr(std::string_view str);
/// Works out the lists in effect. Once there is a server or client list, its override is read again only when
/// `updateType` names it. What a listener throws is passed on.
void updateSaveServerURL(std::string_view updateType = {});
/// A download address with the sub-folder of this build's version type.
std::string formatDownloadURL(std::string_view urlStr);

}  // namespace quorin::Util
