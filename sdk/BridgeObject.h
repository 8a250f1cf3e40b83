// A class or an object of the phone platform's Java side, reached through the engine's bridge:
// methods are called and fields read by name. The handle is released when the last copy goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/BridgeError.h"

namespace Sdk {

class BridgeObject;
using BridgeObjectPtr = std::shared_ptr<BridgeObject>;
// A value crossing the bridge; the empty alternative is the platform's null (or no result).
using BridgeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double,
                                 std::string, BridgeObjectPtr>;

class BridgeObject {
public:
    virtual ~BridgeObject() = default;

    virtual const std::string& ClassName() const = 0;
    // Calls a method (a static one when this is a class). Raises BridgeError.
    virtual BridgeValue Invoke(const std::string& method, const std::vector<BridgeValue>& args) = 0;
    // Reads a field (a static one when this is a class). Raises BridgeError.
    virtual BridgeValue Read(const std::string& field) = 0;

    // Typed forms: raise BridgeError when the result is null or of another kind than T.
    template <typename T, typename... Args>
    T Call(const std::string& method, Args&&... args) {
        std::vector<BridgeValue> values{BridgeValue(std::forward<Args>(args))...};
        if constexpr (std::is_void_v<T>) {
            Invoke(method, values);
        } else {
            return Expect<T>(Invoke(method, values), method);
        }
    }
    template <typename T>
    T Get(const std::string& field) {
        return Expect<T>(Read(field), field);
    }

private:
    template <typename T>
    T Expect(BridgeValue value, const std::string& member) const {
        if (T* typed = std::get_if<T>(&value); typed && !IsNull(*typed)) return std::move(*typed);
        throw BridgeError(ClassName() + "." + member + " did not give the expected kind of value");
    }
    template <typename T>
    static bool IsNull(const T& value) {
        if constexpr (std::is_same_v<T, BridgeObjectPtr>) return value == nullptr;
        return false;
    }
};

}  // namespace Sdk
