/*
 * Stamps journal entries with the host's time and guards posted notifications with weak pointers
 * to the service and its owner.
 */
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

// Without an owner the service watches itself, so After needs no special case. alive_ must stay
// declared before ownerAlive_, which is made from it.
SandboxService::SandboxService(std::string name, SandboxHost& host, Journal& journal)
    : name_(std::move(name)), host_(host), journal_(journal), ownerAlive_(alive_) {}

SandboxService::SandboxService(std::string name, SandboxHost& host, Journal& journal,
                               const SandboxService& owner)
    : name_(std::move(name)), host_(host), journal_(journal), ownerAlive_(owner.alive_) {}

void SandboxService::RecordArgs(std::string_view call, nlohmann::ordered_json args) const {
    journal_.Record(host_.Now(), name_, call, std::move(args));
}

void SandboxService::After(double delay, std::function<void()> notification) const {
    host_.Post(host_.Now() + delay, [alive = std::weak_ptr<char>(alive_), ownerAlive = ownerAlive_,
                                     notification = std::move(notification)] {
        if (alive.expired() || ownerAlive.expired()) return;
        notification();
    });
}

}  // namespace Sdk
