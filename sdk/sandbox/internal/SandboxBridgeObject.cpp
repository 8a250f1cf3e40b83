/*
 * Looks members up by name in two tables, one of callables and one of stored values. Invoke and
 * Read share one order: journal, configured failure, lookup. A failing call therefore still leaves
 * its entry, and a configured failure wins over a missing member.
 */
#include "sdk/sandbox/internal/SandboxBridgeObject.h"

#include <algorithm>

namespace Sdk {
namespace {

// How a bridge value reads in the journal: objects by their class name.
nlohmann::ordered_json JournalValue(const BridgeValue& value) {
    // The return type is spelled out because the branches give different types, which must all
    // become JSON. An empty value and a null object both read as null.
    return std::visit(
        [](const auto& item) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, BridgeObjectPtr>)
                return item ? nlohmann::ordered_json(item->ClassName()) : nullptr;
            else
                return item;
        },
        value);
}

}  // namespace

// The service and the failing calls are held by reference and must outlive this object.
SandboxBridgeObject::SandboxBridgeObject(std::string className, const SandboxService& service,
                                         const std::vector<std::string>& failingCalls)
    : className_(std::move(className)), service_(service), failingCalls_(failingCalls) {}

// Adding a name again replaces the earlier method.
void SandboxBridgeObject::AddMethod(const std::string& name, Method method) {
    methods_.insert_or_assign(name, std::move(method));
}

void SandboxBridgeObject::AddField(const std::string& name, BridgeValue value) {
    fields_.insert_or_assign(name, std::move(value));
}

BridgeValue SandboxBridgeObject::Invoke(const std::string& method,
                                        const std::vector<BridgeValue>& args) {
    nlohmann::ordered_json journalArgs = nlohmann::ordered_json::array();
    for (const BridgeValue& arg : args) journalArgs.push_back(JournalValue(arg));
    service_.RecordArgs(method, std::move(journalArgs));
    FailIfConfigured(method);
    const auto found = methods_.find(method);
    if (found == methods_.end())
        throw BridgeError("java.lang.NoSuchMethodError: " + className_ + "." + method);
    // The method checks its own arguments, so a wrong list is raised from in there.
    return found->second(args);
}

BridgeValue SandboxBridgeObject::Read(const std::string& field) {
    service_.Record(field);
    FailIfConfigured(field);
    const auto found = fields_.find(field);
    if (found == fields_.end())
        throw BridgeError("java.lang.NoSuchFieldError: " + className_ + "." + field);
    return found->second;
}

void SandboxBridgeObject::FailIfConfigured(const std::string& member) const {
    // Matches the bare member name, not the class: an entry "get" fails that method on every
    // object sharing the list.
    if (std::find(failingCalls_.begin(), failingCalls_.end(), member) != failingCalls_.end())
        throw BridgeError(className_ + "." + member + " failed (sandbox setting)");
}

}  // namespace Sdk
