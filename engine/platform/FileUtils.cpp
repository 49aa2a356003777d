#include "engine/platform/FileUtils.h"

#include "engine/platform/AppIdentity.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

FileUtils::FileUtils() : assetsDir_(defaultAssetsDirectory()), writableDir_(defaultDataDirectory(appIdentity().name)) {}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetsDirectory(const std::string& dir) { assetsDir_ = dir; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    fs::path p(name);
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? name : "";
    fs::path full = fs::path(assetsDir_) / p;
    return fs::is_regular_file(full, ec) ? full.string() : "";
}

bool FileUtils::readFile(const std::string& name, std::string& contents, std::string& error) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        error = "\"" + name + "\" not found in " + assetsDir_;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    contents = ss.str();
    return true;
}

void FileUtils::setWritablePath(const std::string& dir) { writableDir_ = dir; }

bool FileUtils::ensureWritablePath(std::string& error) const { return makeDirectories(writableDir_, error); }

bool FileUtils::checkWritablePath(std::string& error) const {
    if (!ensureWritablePath(error)) return false;
    const std::string probe = writableDir_ + "/.write-check";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, "ok", 2) == 2;
    const int cause = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(probe.c_str());
    if (!ok) error = "cannot write in \"" + writableDir_ + "\": " + std::strerror(cause);
    return ok;
}

namespace {
std::atomic<int> failedSaveCount{0};
}

void noteFailedSave() { ++failedSaveCount; }
int failedSaves() { return failedSaveCount.load(); }

bool makeDirectories(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data folder set";
        return false;
    }
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder \"" + partial + "\": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "\"" + dir + "\" is not a folder";
        return false;
    }
    return true;
}

std::string defaultDataDirectory(const std::string& app) {
    // Relative values of XDG_DATA_HOME are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + app;
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] ? home : "";
    if (h.empty()) {
        if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    if (h.empty()) h = ".";
    return h + "/.local/share/" + app;
}

std::string executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string defaultAssetsDirectory() {
    std::error_code ec;
    fs::path exeDir = executableDirectory();
    for (fs::path candidate : {exeDir / "assets", exeDir / ".." / "share" / appIdentity().name / "assets"}) {
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return "assets";
}

namespace {

// Opens "<path>.tmp" for writing, locked against another writer of the same
// file (a second game on the same folder). The lock is on the open file, so
// after waiting for it the name may already stand for a newer file: then
// open again. Without O_TRUNC a waiting writer never cuts a file short that
// another one is still writing; it empties the file only once it holds it.
int openLockedTemp(const std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) { ::close(fd); continue; }
            // No locks on this file system: a single writer is assumed.
            errno = 0;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(temp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            if (::ftruncate(fd, 0) == 0) return fd;
            int saved = errno;
            ::close(fd);
            errno = saved;
            return -1;
        }
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& contents, std::string& error) {
    // One temporary name per file: a write killed half-way leaves at most
    // this one file, which the next write takes over.
    const std::string temp = path + ".tmp";
    int fd = openLockedTemp(temp);
    if (fd < 0) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const char* what) {
        error = "cannot write \"" + path + "\" (" + what + "): " + std::strerror(errno);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    };
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write");
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) return fail("flush");
    // Renamed while still locked, so a waiting writer sees the name change.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    ::close(fd);  // the contents are on disk already (fsync above)
    // Make the rename itself durable.
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
