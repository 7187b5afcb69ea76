#include "platform/net/NetworkInterface.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#include <fmt/format.h>

#include "runtime/Error.h"

namespace quorin {
namespace {

void addAddress(NetworkInterface& adapter, const sockaddr* address) {
    if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) return;

    const bool isIPv4 = address->sa_family == AF_INET;
    const socklen_t size = isIPv4 ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    char digits[NI_MAXHOST];
    if (getnameinfo(address, size, digits, sizeof digits, nullptr, 0, NI_NUMERICHOST) == 0) {
        adapter.addresses.push_back({digits, isIPv4});
    }
}

void readHardwareAddress(NetworkInterface& adapter, const sockaddr* address) {
    if (!address || address->sa_family != AF_PACKET) return;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(address);
    const std::span bytes(link->sll_addr, std::min<size_t>(link->sll_halen, sizeof link->sll_addr));
    // The loopback adapter has only zeros, on every machine.
    if (std::ranges::all_of(bytes, [](unsigned char byte) { return byte == 0; })) return;
    adapter.hardwareAddress = fmt::format("{:02x}", fmt::join(bytes, ":"));
}

}  // namespace

std::vector<NetworkInterface> NetworkInterface::list() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) fail("cannot list the network interfaces: {}", std::strerror(errno));
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owned(first, freeifaddrs);

    std::vector<NetworkInterface> adapters;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        auto adapter = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const auto& known) { return known.displayName == entry->ifa_name; });
        if (adapter == adapters.end()) {
            const bool active = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
            adapter = adapters.insert(adapters.end(), {entry->ifa_name, active});
        }
        addAddress(*adapter, entry->ifa_addr);
        readHardwareAddress(*adapter, entry->ifa_addr);
    }
    return adapters;
}

}  // namespace quorin
