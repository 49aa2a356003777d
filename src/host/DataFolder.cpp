#include "host/DataFolder.h"

#include <ostream>
#include <string>

#include "engine/platform/FileUtils.h"

namespace host {

bool checkDataFolder(std::ostream& err) {
    std::string error;
    if (engine::FileUtils::getInstance()->checkWritablePath(error)) return true;
    err << "lumora: the game cannot be saved: " << error << " (choose another folder with --data-dir DIR)"
        << std::endl;
    return false;
}

int exitStatusAfterSaves(int status) { return status == 0 && engine::failedSaves() > 0 ? 1 : status; }

}  // namespace host
