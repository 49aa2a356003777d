#include "engine/platform/Signals.h"

#ifdef __EMSCRIPTEN__

// A page gets no signals: nothing to install, nothing ever pending.
namespace engine {
void installQuitSignals() {}
int pendingQuitSignal() { return 0; }
void clearQuitSignal() {}
void endInputOnQuitSignal() {}
void removeFolderOnFatalSignal(const std::string&) {}
}  // namespace engine

#else

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>

namespace engine {

namespace {

std::atomic<int> pending{0};
std::atomic<int> nullInput{-1};  // /dev/null, put in standard input's place on a quit signal
pthread_t mainThread;
std::atomic<bool> installed{false};

void onQuitSignal(int sig) {
    const int savedErrno = errno;
    int none = 0;
    pending.compare_exchange_strong(none, sig);
    if (!pthread_equal(pthread_self(), mainThread)) {
        // Another thread took it: the main thread may be waiting in a read.
        pthread_kill(mainThread, sig);
    } else if (const int fd = nullInput.load(); fd >= 0) {
        ::dup2(fd, STDIN_FILENO);
    }
    errno = savedErrno;
}

// --- the temporary folder on a fatal signal --------------------------------------
// Everything here runs inside a signal handler: only system calls, no
// allocation, no locks.

char folderToRemove[4096];
std::atomic<bool> haveFolder{false};

// Signals whose default ends the process (besides the quit signals and
// SIGKILL, which no handler sees).
const int kFatalSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS, SIGTRAP, SIGXCPU,
                             SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT};
// Signals the processor raises for the faulting instruction: a handler
// that returns lets it fault again, now with the previous handler (a
// sanitizer's report) in place.
bool isFault(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP;
}
struct sigaction previous[NSIG];

struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

void removeFlatFolder(const char* dir) {
    const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // Removing entries while reading the folder may skip some: read it again
    // until a pass removes nothing.
    for (int pass = 0; pass < 8; ++pass) {
        ::lseek(fd, 0, SEEK_SET);
        bool removed = false;
        alignas(8) char buf[4096];
        long n;
        while ((n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0) {
            for (long at = 0; at < n;) {
                auto* e = reinterpret_cast<LinuxDirent64*>(buf + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                removed |= ::unlinkat(fd, name, 0) == 0 || ::unlinkat(fd, name, AT_REMOVEDIR) == 0;
            }
        }
        if (!removed) break;
    }
    ::close(fd);
    ::rmdir(dir);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (haveFolder.exchange(false)) removeFlatFolder(folderToRemove);
    ::sigaction(sig, &previous[sig], nullptr);
    // Sent by someone (or a fault the previous handler must see): end as
    // the signal would have ended the process without this handler.
    if (!(isFault(sig) && info && info->si_code > 0)) ::raise(sig);
}

}  // namespace

void installQuitSignals() {
    if (installed.exchange(true)) return;
    mainThread = pthread_self();
    struct sigaction quit {};
    quit.sa_handler = onQuitSignal;
    quit.sa_flags = SA_RESTART;
    sigemptyset(&quit.sa_mask);
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&quit.sa_mask, sig);
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::sigaction(sig, &quit, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : {SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM}) ::sigaction(sig, &ignore, nullptr);
}

int pendingQuitSignal() { return pending.load(); }
void clearQuitSignal() { pending = 0; }

void endInputOnQuitSignal() {
    if (nullInput.load() >= 0) return;
    nullInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // A signal that came before this point finds standard input as it was.
    if (pendingQuitSignal() && nullInput.load() >= 0) ::dup2(nullInput.load(), STDIN_FILENO);
}

void removeFolderOnFatalSignal(const std::string& dir) {
    haveFolder = false;
    if (dir.empty() || dir.size() >= sizeof folderToRemove) return;
    std::memcpy(folderToRemove, dir.c_str(), dir.size() + 1);
    haveFolder = true;
    static bool handlersInstalled = false;
    if (handlersInstalled) return;
    handlersInstalled = true;
    int signals[64], count = 0;
    for (int sig : kFatalSignals) signals[count++] = sig;
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && count < 64; ++sig) signals[count++] = sig;
    for (int i = 0; i < count; ++i) {
        const int sig = signals[i];
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        const bool byDefault = !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL;
        const bool ignored = !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
        // A handler installed by someone else (a sanitizer's) is chained
        // only for signals that end the process; an ignored signal ends nothing.
        if (ignored || (!byDefault && !isFault(sig) && sig != SIGABRT)) continue;
        previous[sig] = now;
        struct sigaction fatal {};
        fatal.sa_sigaction = onFatalSignal;
        fatal.sa_flags = SA_SIGINFO;
        sigemptyset(&fatal.sa_mask);
        ::sigaction(sig, &fatal, nullptr);
    }
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
