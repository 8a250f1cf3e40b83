// A Java class or object of the sandbox platform: a small table of methods and fields by name.
// Every call and read goes to the journal; a member named in the configuration's failing calls
// raises BridgeError, as does a member that is not there.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/BridgeObject.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxBridgeObject final : public BridgeObject {
public:
    using Method = std::function<BridgeValue(const std::vector<BridgeValue>& args)>;

    SandboxBridgeObject(std::string className, const SandboxService& service,
                        const std::vector<std::string>& failingCalls);

    void AddMethod(const std::string& name, Method method);
    void AddField(const std::string& name, BridgeValue value);

    const std::string& ClassName() const override { return className_; }
    BridgeValue Invoke(const std::string& method, const std::vector<BridgeValue>& args) override;
    BridgeValue Read(const std::string& field) override;

private:
    void FailIfConfigured(const std::string& member) const;

    std::string className_;
    const SandboxService& service_;
    const std::vector<std::string>& failingCalls_;
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, BridgeValue, std::less<>> fields_;
};

}  // namespace Sdk
