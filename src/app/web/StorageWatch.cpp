#include "app/web/StorageWatch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace web {

StorageWatch::StorageWatch(std::string folder) : folder_(std::move(folder)) {}

bool StorageWatch::changed() {
    // A handful of small files: looking at them every frame costs microseconds.
    std::vector<std::string> entries;
    if (DIR* dir = opendir(folder_.c_str())) {
        while (dirent* d = readdir(dir)) {
            std::string name = d->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (stat((folder_ + "/" + name).c_str(), &st) != 0) continue;
            entries.push_back(name + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
                              std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
        }
        closedir(dir);
    }
    std::sort(entries.begin(), entries.end());
    std::string now;
    for (const auto& e : entries) now += e + "\n";
    const bool differs = looked_ && now != last_;
    last_ = std::move(now);
    looked_ = true;
    return differs;
}

}  // namespace web
