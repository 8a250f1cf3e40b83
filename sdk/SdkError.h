// The failure an outside service raises when a call cannot be carried out (a start that fails,
// for example); the services catch it where their entry points are guarded.
#pragma once

#include <stdexcept>

namespace Sdk {

class SdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Sdk
