// A small UPnP router for tests, on loopback in the test's own network namespace: it
// answers the search for a gateway and serves a description and control requests, well
// or badly as its Behaviour says.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class FakeRouter {
public:
    enum class Behaviour {
        Garbage,        // answers the search with bytes that mean nothing
        Flood,          // answers the search with garbage, over and over, without end
        SilentDevice,   // answers the search, then its web server takes calls and says nothing
        GarbageDevice,  // answers the search, then serves garbage for its description
        Refuses,        // a proper router that refuses the forwarding (conflict, 718)
        Forwards,       // a proper router that forwards the port
    };
    explicit FakeRouter(Behaviour behaviour);
    ~FakeRouter();
    bool ready() const { return ready_; }
    int forwards_asked() const { return forwards_asked_; }
    int removals_asked() const { return removals_asked_; }
    // The last request to forward a port, as it came.
    std::string forward_request() const {
        std::lock_guard<std::mutex> hold(lock_);
        return forward_request_;
    }

private:
    void answer_searches();
    void serve_web();
    std::string respond(const std::string& request);

    Behaviour behaviour_;
    int udp_ = -1, tcp_ = -1, web_port_ = 0;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> forwards_asked_{0}, removals_asked_{0};
    std::thread search_thread_, web_thread_;
    mutable std::mutex lock_;
    std::string forward_request_;
};
