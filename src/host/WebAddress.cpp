/*
 * Checks a web address and hands it to an opener program as a new child process. openWebAddress
 * runs isWebAddress before it starts anything, and both of its error texts go through printable.
 * It does not wait for the child, so the caller has to reap the id it receives.
 */
#include "host/WebAddress.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>

extern char** environ;

namespace host {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    size_t rest;
    if (startsWithNoCase(url, "http://")) rest = 7;
    else if (startsWithNoCase(url, "https://")) rest = 8;
    else return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    return out;
}

bool openWebAddress(const std::string& url, const std::string& opener, pid_t& child,
                    std::string& error) {
    if (!isWebAddress(url)) {
        error = "refused to open '" + printable(url) + "': only http and https addresses are opened";
        return false;
    }
    // argv takes writable char pointers, so both strings are copied first.
    std::string program = opener, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    // posix_spawnp returns the error number itself, so rc goes to strerror, not errno.
    int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "cannot start '" + printable(opener) + "' to open " + printable(url) + ": " +
                std::strerror(rc);
        return false;
    }
    return true;
}

}  // namespace host
