// Truth values as the services' log lines write them: "True" or "False".
#pragma once

namespace Orvane::SDK {

inline const char* TruthText(bool value) { return value ? "True" : "False"; }

}  // namespace Orvane::SDK
