// The phone platform the game runs on; a setting of the run, Android unless told otherwise.
#pragma once

namespace Sdk {

enum class RuntimePlatform { Android, IPhone };

}  // namespace Sdk
