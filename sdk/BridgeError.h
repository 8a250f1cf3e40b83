// The failure a call through the platform bridge raises: a class, method or field that is not
// there, wrong arguments, or an exception thrown on the platform's side.
#pragma once

#include <stdexcept>

namespace Sdk {

class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Sdk
