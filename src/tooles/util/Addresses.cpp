/*
 * Works out which server addresses are in effect: an address text in the store replaces a
 * configured list, and without one the configured list itself is used. `updateSaveServerURL` goes
 * through the four kinds in turn. For the server and client lists it tells the listeners only when
 * `refresh` has assigned a list; the upload and download lists are simply assigned anew.
 */
#include "tooles/util/Addresses.h"

#include "game/connserver/HttpConnect.h"
#include "runtime/Strings.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

namespace quorin::Util {

Ref<List> clientURL;
Ref<List> downloadURL;
Ref<List> serverURL;
Ref<List> uploadURL;
Ref<List> clientURLArr;
Ref<List> downloadURLArr;
Ref<List> serverURLArr;
Ref<List> uploadURLArr;
ListenerList serverURLMovifyV;
ListenerList clientURLMovifyV;

namespace {

/// Null when the store holds no address under `key`.
Ref<List> storedOverride(Key key) {
    const auto addresses = getURLArr(SaveLogic::getInstance()->getObject(key).view());
    return addresses->empty() ? nullptr : addresses;
}

Ref<List> overrideOr(Key key, const Ref<List>& configured) {
    const auto stored = storedOverride(key);
    return stored ? stored : configured;
}

/// For the lists that have listeners; true when `effective` has changed.
bool refresh(Ref<List>& effective, const Ref<List>& configured, Key key, std::string_view updateType) {
    const auto stored = storedOverride(key);
    // `storedOverride` parses a fresh list on each call, so an override is not compared with the
    // list in effect: it is taken when there is none yet or when `updateType` names this key.
    const bool changes = stored ? !effective || updateType == key.view() : effective != configured;
    if (changes) effective = stored ? stored : configured;
    return changes;
}

void updateServerURL() {
    serverURLMovifyV.notifyUnguarded();
}

void updateClientURL() {
    // `clientURLArr` is already assigned here, so listeners can read the new list.
    clientURLMovifyV.notifyUnguarded();
    if (HttpConnect::client) HttpConnect::client->setConnects(clientURLArr);
}

}  // namespace

void addServerURLModifyListener(const Function& fun) {
    serverURLMovifyV.add(fun);
}

void addClientURLModifyListener(const Function& fun) {
    clientURLMovifyV.add(fun);
}

Ref<List> getURLArr(std::string_view str) {
    auto addresses = make<List>();
    for (const std::string& entry : text::split(str, ";")) {
        if (text::trimmedView(entry).empty()) continue;

        const std::string lower = text::toLower(entry);
        const bool hasScheme = lower.starts_with("http://") || lower.starts_with("https://");
        addresses->push(hasScheme ? entry : "http://" + entry);
    }
    return addresses;
}

void updateSaveServerURL(std::string_view updateType) {
    if (refresh(serverURLArr, serverURL, "serverURL", updateType)) updateServerURL();
    uploadURLArr = overrideOr("uploadURL", uploadURL);
    if (refresh(clientURLArr, clientURL, "clientURL", updateType)) updateClientURL();
    downloadURLArr = overrideOr("downloadURL", downloadURL);
}

std::string formatDownloadURL(std::string_view urlStr) {
    if (!vtype || vtype->empty() || vtype == "demo") return std::string(urlStr);

    const bool endsInSeparator = urlStr.ends_with('/') || urlStr.ends_with('\\');
    return fmt::format("{}{}{}/", urlStr, endsInSeparator ? "" : "/", text::toLower(*vtype));
}

}  // namespace quorin::Util
