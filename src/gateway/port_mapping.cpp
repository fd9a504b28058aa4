#include "gateway/port_mapping.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/log.h"

struct PortMapping::Shared {
    std::mutex lock;
    std::condition_variable wake;
    GatewayReport report;
    int changes = 0;
    bool stop = false;        // the wait and the series are over
    bool forwarding = false;  // the thread has asked, or is asking, for the forwarding
    bool finished = false;    // the thread is done with the router
    bool removed = false;     // the forwarding it made is gone again

    void set(GatewayReport r) {
        std::lock_guard<std::mutex> hold(lock);
        report = std::move(r);
        changes++;
    }
};

namespace {

const char* const kGatewayTypes[] = {
    "urn:schemas-upnp-org:device:InternetGatewayDevice:1",
    "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
    nullptr,
};

// The router's refusal in a few words.
std::string refusal(int code) {
    switch (code) {
        case 718: return "the port is forwarded to another machine";
        case 725: return "it forwards only for good, never for a while";
        case 606:
        case 729: return "not allowed";
        default: break;
    }
    const char* text = strupnperror(code);
    return text ? text : "error " + std::to_string(code);
}

// The router found on the local network, until it goes out of scope.
struct Gateway {
    UPNPUrls urls{};
    IGDdatas data{};
    char lan_address[64] = "";
    // 0 none, 1 a router connected to the internet, 2 one that says it is not connected,
    // 3 a UPnP device that is no router.
    int kind = 0;

    explicit Gateway(int discovery_ms) {
        int error = 0;
        UPNPDev* devices = upnpDiscoverDevices(kGatewayTypes, discovery_ms, nullptr, nullptr,
                                               UPNP_LOCAL_PORT_ANY, 0, 2, &error, 1);
        if (!devices) return;
        kind = UPNP_GetValidIGD(devices, &urls, &data, lan_address, sizeof lan_address);
        freeUPNPDevlist(devices);
    }
    ~Gateway() {
        if (kind != 0) FreeUPNPUrls(&urls);
    }
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    int forward(const std::string& port, uint32_t lease_seconds) {
        const std::string lease = std::to_string(lease_seconds);
        return UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, port.c_str(),
                                   port.c_str(), lan_address, "obrix", "TCP", nullptr,
                                   lease.c_str());
    }
    bool remove(const std::string& port) {
        return UPNP_DeletePortMapping(urls.controlURL, data.first.servicetype, port.c_str(), "TCP",
                                      nullptr) == UPNPCOMMAND_SUCCESS;
    }
    std::string external_address() {
        char text[64] = "";
        if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, text) !=
            UPNPCOMMAND_SUCCESS)
            return "";
        return text;
    }
};

// False when the wait is already over: then nothing is asked for.
bool begin_forwarding(PortMapping::Shared& shared) {
    std::lock_guard<std::mutex> hold(shared.lock);
    shared.forwarding = !shared.stop;
    return shared.forwarding;
}

void ask_router(const std::shared_ptr<PortMapping::Shared>& shared, int port,
                PortMappingTimes times) {
    const std::string port_text = std::to_string(port);
    Gateway gateway(times.discovery_ms);
    GatewayReport report;
    if (gateway.kind == 0 || gateway.kind == 3) {
        report.state = GatewayReport::State::NoGateway;
        shared->set(report);
    } else if (gateway.kind == 2) {
        report.state = GatewayReport::State::Refused;
        report.reason = "the router is not connected to the internet";
        shared->set(report);
    } else if (!begin_forwarding(*shared)) {
        // The wait ended while the router was being found: nothing to forward any more.
    } else if (const int code = gateway.forward(port_text, times.lease_seconds)) {
        report.state = GatewayReport::State::Refused;
        report.reason = refusal(code);
        shared->set(report);
    } else {
        report.state = GatewayReport::State::Opened;
        report.external_address = gateway.external_address();
        shared->set(report);
        std::unique_lock<std::mutex> hold(shared->lock);
        const auto renew_every = std::chrono::seconds(times.lease_seconds / 2 + 1);
        while (!shared->wake.wait_for(hold, renew_every, [&] { return shared->stop; })) {
            hold.unlock();
            gateway.forward(port_text, times.lease_seconds);
            hold.lock();
        }
        hold.unlock();
        const bool removed = gateway.remove(port_text);
        std::lock_guard<std::mutex> done(shared->lock);
        shared->removed = removed;
    }
    std::lock_guard<std::mutex> done(shared->lock);
    shared->finished = true;
    shared->wake.notify_all();
}

}  // namespace

PortMapping::PortMapping(int port, PortMappingTimes times)
    : shared_(std::make_shared<Shared>()), removal_wait_ms_(times.removal_wait_ms) {
    log_line("PortMapping", "asking the router to forward TCP port %d\n", port);
    std::thread(ask_router, shared_, port, times).detach();
}

PortMapping::~PortMapping() {
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->stop = true;
    shared_->wake.notify_all();
    // Still searching: the thread finds that it has nothing to ask for and ends alone.
    if (!shared_->forwarding) return;
    // A router that does not answer keeps the thread; the lease ends its forwarding.
    if (!shared_->wake.wait_for(hold, std::chrono::milliseconds(removal_wait_ms_),
                                [this] { return shared_->finished; }))
        log_line("PortMapping", "the router did not answer in time; its lease ends it\n");
    else if (shared_->removed)
        log_line("PortMapping", "the router forwards the port no more\n");
}

GatewayReport PortMapping::report() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->report;
}

int PortMapping::changes() const {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->changes;
}
