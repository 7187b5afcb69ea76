#pragma once

#include <string>
#include <vector>

namespace quorin {

/// One of this machine's network adapters.
struct NetworkInterface {
    struct Address {
        std::string address;
        bool isIPv4 = true;
    };

    /// In the system's order. Throws when the system will not tell.
    static std::vector<NetworkInterface> list();

    std::string displayName;
    /// Switched on and connected.
    bool active = false;
    std::vector<Address> addresses;
    /// As "02:42:ac:11:00:02"; empty when it has none.
    std::string hardwareAddress;
};

}  // namespace quorin
