#pragma once

#include "runtime/Object.h"
#include "tooles/ListenerList.h"

namespace quorin {

/// The developer console's link to its peers.
class ZUDPConnect : public Object {
public:
    /// The applications that may join, and this one.
    static inline std::vector<std::string> allowArr;
    static inline std::string appId;

    /// The kind of status that brings a record which was addressed to this device.
    static constexpr std::string_view kMessageForThisPeer = "message";

    /// A listener takes (the kind of status, its record).
    void addListenerFun(const Function& f) { listeners_.add(f); }
    void removeListenerFun(const Function& f) { listeners_.remove(f); }
    /// Whether the console takes commands from the peer of that name.
    bool acceptsPeer(std::string_view peerName) const;
    void sendToClientByName(const Value& record, const MaybeText& peerName);

    /// This device's name among its peers.
    std::string name;

private:
    ListenerList listeners_;
};

}  // namespace quorin
