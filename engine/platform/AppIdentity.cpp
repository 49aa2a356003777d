/*
 * Holds one process-wide identity, replaced whole by the setter and read afresh for each variable
 * name built.
 */
#include "engine/platform/AppIdentity.h"

#include <cctype>

namespace engine {

namespace {
AppIdentity& current() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

void setAppIdentity(AppIdentity identity) { current() = std::move(identity); }

const AppIdentity& appIdentity() { return current(); }

std::string appVariable(const std::string& what) {
    std::string name;
    // Without the cast, a negative char would make toupper undefined.
    for (char c : current().name) name += char(std::toupper(static_cast<unsigned char>(c)));
    return name + "_" + what;
}

}  // namespace engine
