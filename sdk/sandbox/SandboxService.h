// What every sandbox service does alike: it writes each call it receives to the journal under
// its service name, and posts its notifications on the host, where they are dropped if the
// service (or the service it belongs to) is gone before they fall due.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "sdk/journal/Journal.h"
#include "sdk/sandbox/SandboxHost.h"

namespace Sdk {

class SandboxService {
public:
    SandboxService(std::string name, SandboxHost& host, Journal& journal);
    // A service that belongs to another one (an ad object of the mediation): its notifications
    // also die with `owner`.
    SandboxService(std::string name, SandboxHost& host, Journal& journal,
                   const SandboxService& owner);
    SandboxService(const SandboxService&) = delete;
    SandboxService& operator=(const SandboxService&) = delete;

    // Writes the call with its arguments in order (anything JSON can hold).
    template <typename... Args>
    void Record(std::string_view call, Args&&... args) const {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        (list.push_back(nlohmann::ordered_json(std::forward<Args>(args))), ...);
        RecordArgs(call, std::move(list));
    }
    // The same with the arguments already gathered in a JSON array.
    void RecordArgs(std::string_view call, nlohmann::ordered_json args) const;
    // Posts `notification` to fall due `delay` seconds from now (0: the next frame boundary).
    void After(double delay, std::function<void()> notification) const;
    double Now() const { return host_.Now(); }

private:
    std::string name_;
    SandboxHost& host_;
    Journal& journal_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    std::weak_ptr<char> ownerAlive_;
};

}  // namespace Sdk
