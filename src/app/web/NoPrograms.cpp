// A web page starts no programs. The desktop host's page opener is linked
// in but never used here (the page's host opens a new tab instead); should
// it be called, starting the program fails as on a system without it.
#include <cerrno>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
