#pragma once

#include <string_view>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "tooles/debug/ZUDPConnect.h"

namespace quorin {

/// The developer console: the one table of named commands, and the peers that may run them.
class DebugUDP : public Object {
public:
    /// The console outlives restarts.
    static Ref<DebugUDP> getInstance();

    /// Command name to {fun, desc, and optionally parameter, parameterArr, checkParameter}. `fun` takes the
    /// text after the name, and the peer that sent it (null when it was typed on the device).
    const Value commends = Value::record();

    /// Registers a command in place of any other of that name. Gives its record, for the optional fields.
    static Value addCommend(Key name, const Function& fun, std::string_view desc = {});
    static void removeCommend(Key name);
    /// An unknown command does nothing, and one that fails is traced.
    void runCommend(Key command, std::string_view parameter = {}, const MaybeText& name = {});

    /// (bytes, path): installs a file that a peer has pushed.
    static Function saveFileFun;

    /// A command's answer to the peer `name`.
    void showlog(std::string_view text, const MaybeText& name = {});

    void start();
    /// Gives this device another name among its peers.
    void setDriveName(std::string_view driveName);

    const Ref<ZUDPConnect> udp = make<ZUDPConnect>();

private:
    static Ref<DebugUDP> instance;
};

}  // namespace quorin
