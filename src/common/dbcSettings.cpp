/*
 * Resolves the default administrator credentials: an environment variable wins, then the values
 * passed to dbcSetDefaultCredentials, and only the user name falls back to a fixed "SYSDBA".
 */
#include "dbcSettings.h"

#include <cstdlib>

namespace {
std::string &StoredUserName() {
    // A function-local static is built on first use, so it exists even when called during static
    // initialization.
    static std::string value;
    return value;
}
std::string &StoredPassword() {
    static std::string value;
    return value;
}
std::string FromEnvironment(const char *aName) {
    const char *v = std::getenv(aName);
    return v ? std::string(v) : std::string();
}
} // namespace

std::string dbcDefaultUserName() {
    std::string v = FromEnvironment("ISC_USER");
    if (v.empty())
        v = StoredUserName();
    return v.empty() ? std::string("SYSDBA") : v;
}

std::string dbcDefaultPassword() {
    std::string v = FromEnvironment("ISC_PASSWORD");
    return v.empty() ? StoredPassword() : v;
}

void dbcSetDefaultCredentials(const std::string &aUserName, const std::string &aPassword) {
    StoredUserName() = aUserName;
    StoredPassword() = aPassword;
}
