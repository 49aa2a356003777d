// Notices when the game has written its data folder (the save, the
// leaderboard), so that the page copies it to the browser's storage after.
#pragma once

#include <string>

namespace web {

class StorageWatch {
public:
    explicit StorageWatch(std::string folder);
    // True when a file in the folder was written, added or removed since
    // the last call (the first call only looks).
    bool changed();

private:
    std::string folder_;
    std::string last_;  // a fingerprint of every file's name, node, size and time
    bool looked_ = false;
};

}  // namespace web
