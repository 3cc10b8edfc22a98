// Reachability from the system's network interfaces.
#include <ifaddrs.h>
#include <net/if.h>

#include "Device.h"

namespace engine {

bool Device::IsNetworkReachable() const {
    if (forcedOff_) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so this test has to come before
        // sa_family is read.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((a->ifa_flags & IFF_LOOPBACK) && !loopbackCounts_) continue;
        reachable = true;
    }
    // The loop ends through its condition, not a return, so the list is freed here whatever was
    // found.
    freeifaddrs(list);
    return reachable;
}

}  // namespace engine
