/*
 * Plays a UPnP internet gateway on loopback for the gateway tests. The constructor opens a UDP
 * socket on the SSDP port, joined to the multicast group on loopback, and a TCP listener on a
 * kernel-chosen loopback port, and starts two threads only if every step succeeds. One thread
 * answers M-SEARCH datagrams with a LOCATION naming that TCP port. The other accepts connections
 * one at a time, reads a whole request and passes it to respond. The Behaviour fixed at
 * construction decides at each step whether the answer is proper, garbage, endless or absent.
 */
#include "fake_router.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The device description sent for any GET: a gateway device nesting a WAN device and a WAN
// connection device, whose WANIPConnection service has the control URL /ctl.
const char* const kDescription =
    "<?xml version=\"1.0\"?>"
    "<root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
    "<specVersion><major>1</major><minor>0</minor></specVersion><device>"
    "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>"
    "<deviceList><device><deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType>"
    "<serviceList><service>"
    "<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>"
    "<serviceId>urn:upnp-org:serviceId:WANCommonIFC1</serviceId>"
    "<controlURL>/cif</controlURL><eventSubURL>/cifevt</eventSubURL>"
    "<SCPDURL>/cif.xml</SCPDURL>"
    "</service></serviceList>"
    "<deviceList><device>"
    "<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>"
    "<serviceList><service>"
    "<serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>"
    "<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>"
    "<controlURL>/ctl</controlURL><eventSubURL>/evt</eventSubURL>"
    "<SCPDURL>/scpd.xml</SCPDURL>"
    "</service></serviceList></device></deviceList></device></deviceList>"
    "</device></root>";

// Counts Content-Length from body and sends Connection: close, matching serve_web, which closes
// each socket after one reply.
std::string http(const char* status, const std::string& body) {
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Wraps fields as the <action>Response element in the WANIPConnection namespace; for example,
// "AddPortMapping" with empty fields gives an empty u:AddPortMappingResponse element.
std::string soap(const std::string& action, const std::string& fields) {
    return http("200 OK",
                "<?xml version=\"1.0\"?><s:Envelope "
                "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><u:" +
                    action +
                    "Response xmlns:u=\"urn:schemas-upnp-org:service:WANIPConnection:1\">" +
                    fields + "</u:" + action + "Response></s:Body></s:Envelope>");
}

// A SOAP fault with status 500, carrying a UPnPError with the given errorCode and
// errorDescription.
std::string upnp_error(int code, const char* description) {
    return http("500 Internal Server Error",
                "<?xml version=\"1.0\"?><s:Envelope "
                "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                "<faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>"
                "<UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>" +
                    std::to_string(code) + "</errorCode><errorDescription>" + description +
                    "</errorDescription></UPnPError></detail></s:Fault></s:Body></s:Envelope>");
}

// The search path sends this as sizeof minus the terminator, so every byte goes out; respond
// passes it to http() as a C string instead.
const char kGarbage[] = "\x17\xff\x00HTTP/9.9 \x01\x02LOCATION: \xfe\r\n\r\n\x7f<root><<";

}  // namespace

FakeRouter::FakeRouter(Behaviour behaviour) : behaviour_(behaviour) {
    udp_ = socket(AF_INET, SOCK_DGRAM, 0);
    tcp_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    // Lets the bind to port 1900 succeed alongside other sockets on that port that set the same
    // option.
    setsockopt(udp_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(tcp_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Binds the wildcard address on port 1900 so that datagrams sent to the multicast group reach
    // this socket.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(1900);
    ip_mreq group{};
    group.imr_multiaddr.s_addr = inet_addr("239.255.255.250");
    group.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, and getsockname below reads it back into web.
    sockaddr_in web{};
    web.sin_family = AF_INET;
    web.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof web;
    // The && chain stops at the first failing step, which leaves ready_ false and starts no
    // thread; the sockets stay open until the destructor closes them.
    ready_ =
        udp_ >= 0 && tcp_ >= 0 && bind(udp_, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0 &&
        setsockopt(udp_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group) == 0 &&
        bind(tcp_, reinterpret_cast<sockaddr*>(&web), sizeof web) == 0 && listen(tcp_, 8) == 0 &&
        getsockname(tcp_, reinterpret_cast<sockaddr*>(&web), &length) == 0;
    if (!ready_) return;
    web_port_ = ntohs(web.sin_port);
    // The threads start only after web_port_ is set, because answer_searches writes that port into
    // each LOCATION.
    search_thread_ = std::thread(&FakeRouter::answer_searches, this);
    web_thread_ = std::thread(&FakeRouter::serve_web, this);
}

FakeRouter::~FakeRouter() {
    // Each loop polls with a 50 ms timeout, so both threads see stop_ soon and return; the sockets
    // close only after both threads are joined.
    stop_ = true;
    if (search_thread_.joinable()) search_thread_.join();
    if (web_thread_.joinable()) web_thread_.join();
    if (udp_ >= 0) close(udp_);
    if (tcp_ >= 0) close(tcp_);
}

void FakeRouter::answer_searches() {
    // One byte is kept back for the terminating zero, so strncmp and strstr stay inside the
    // buffer.
    char buffer[1500];
    while (!stop_) {
        pollfd p{udp_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = recvfrom(udp_, buffer, sizeof buffer - 1, 0,
                                   reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) continue;
        buffer[n] = '\0';
        // Only datagrams starting with M-SEARCH are answered.
        if (std::strncmp(buffer, "M-SEARCH", 8) != 0) continue;
        std::string reply;
        if (behaviour_ == Behaviour::Garbage || behaviour_ == Behaviour::Flood) {
            reply.assign(kGarbage, sizeof kGarbage - 1);
        } else {
            // Echoes the search's ST value, the text after "ST: " up to CR or LF; with no ST line
            // the type is empty.
            const char* st = std::strstr(buffer, "\r\nST: ");
            std::string type = st ? std::string(st + 6, std::strcspn(st + 6, "\r\n")) : "";
            // Any GET is answered with the description, so the path in LOCATION is never checked.
            reply = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: " + type +
                    "\r\nUSN: uuid:00000000-0000-0000-0000-000000000001::" + type +
                    "\r\nEXT:\r\nSERVER: Linux UPnP/1.1 test/1\r\nLOCATION: http://127.0.0.1:" +
                    std::to_string(web_port_) + "/rootDesc.xml\r\n\r\n";
        }
        // Under Flood the same reply goes to the same searcher every 20 ms until stop_, and no
        // other search is read meanwhile.
        do {
            sendto(udp_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
            if (behaviour_ == Behaviour::Flood) usleep(20 * 1000);
        } while (behaviour_ == Behaviour::Flood && !stop_);
    }
}

void FakeRouter::serve_web() {
    while (!stop_) {
        pollfd p{tcp_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept(tcp_, nullptr, nullptr);
        if (fd < 0) continue;
        // Holds the accepted connection without reading it, so no other connection is accepted
        // until stop_.
        if (behaviour_ == Behaviour::SilentDevice) {
            // Holds the call open, saying nothing, until the test ends.
            while (!stop_) usleep(20 * 1000);
            close(fd);
            continue;
        }
        std::string request;
        char buffer[4096];
        // Reads for at most 40 rounds of up to 50 ms each, and stops early at end of stream or
        // once the head and the body that Content-Length declares have arrived.
        for (int waits = 0; waits < 40; waits++) {
            pollfd r{fd, POLLIN, 0};
            if (poll(&r, 1, 50) <= 0) continue;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
            const size_t head_end = request.find("\r\n\r\n");
            if (head_end == std::string::npos) continue;
            // Matches "ontent-Length: " so either case of the C is found. For example, a head
            // ending at 200 with Content-Length: 300 is complete at 200+4+300 = 504 bytes.
            const size_t at = request.find("ontent-Length: ");
            const size_t body = at == std::string::npos ? 0 : std::stoul(request.substr(at + 15));
            if (request.size() >= head_end + 4 + body) break;
        }
        // Whatever arrived, even a partial or empty request, gets exactly one reply before the
        // socket closes.
        const std::string reply = respond(request);
        if (write(fd, reply.data(), reply.size()) < 0) {
        }
        close(fd);
    }
}

std::string FakeRouter::respond(const std::string& request) {
    // GarbageDevice answers every request, whether for the description or for control, with the
    // garbage body.
    if (behaviour_ == Behaviour::GarbageDevice) return http("200 OK", kGarbage);
    if (request.rfind("GET ", 0) == 0) return http("200 OK", kDescription);
    // Actions are found by searching the whole request for "#Action", and the first match in this
    // order wins.
    if (request.find("#GetStatusInfo") != std::string::npos)
        return soap("GetStatusInfo",
                    "<NewConnectionStatus>Connected</NewConnectionStatus>"
                    "<NewLastConnectionError>ERROR_NONE</NewLastConnectionError>"
                    "<NewUptime>100</NewUptime>");
    if (request.find("#GetExternalIPAddress") != std::string::npos)
        return soap("GetExternalIPAddress",
                    "<NewExternalIPAddress>192.0.3.1</NewExternalIPAddress>");
    if (request.find("#AddPortMapping") != std::string::npos) {
        // The count rises before any refusal, so Refuses is counted too; the saved request needs
        // lock_ because forward_request() reads it from the test's thread.
        forwards_asked_++;
        {
            std::lock_guard<std::mutex> hold(lock_);
            forward_request_ = request;
        }
        if (behaviour_ == Behaviour::Refuses) return upnp_error(718, "ConflictInMappingEntry");
        return soap("AddPortMapping", "");
    }
    if (request.find("#DeletePortMapping") != std::string::npos) {
        removals_asked_++;
        return soap("DeletePortMapping", "");
    }
    // Any other request gets UPnP error 401.
    return upnp_error(401, "Invalid Action");
}
