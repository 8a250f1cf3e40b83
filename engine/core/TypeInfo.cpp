#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

std::string_view TypeInfo::Demangle(const char* mangled) {
    // Names live for the whole process; a deque keeps their addresses stable.
    static std::mutex mutex;
    static std::deque<std::string> names;
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    // Log lines name the class alone, without its namespaces.
    if (name.find('<') == std::string::npos) {
        if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    }
    std::lock_guard lock(mutex);
    names.push_back(std::move(name));
    return names.back();
}
