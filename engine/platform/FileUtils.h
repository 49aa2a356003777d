// Where assets and saved data live.
#pragma once

#include <string>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    void setAssetsDirectory(const std::string& dir);
    const std::string& getAssetsDirectory() const { return assetsDir_; }
    // Full path of an asset by its name ("buttons.plist", "fonts/x.ttf");
    // "" when it does not exist.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Whole file; false with `error` naming the file when unreadable.
    bool readFile(const std::string& name, std::string& contents, std::string& error) const;

    // Folder for the saved state; created with user-only permissions.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writableDir_; }

private:
    std::string assetsDir_ = "assets";
    std::string writableDir_;
};

// The user's data folder: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>.
std::string defaultDataDirectory(const std::string& app);
// The folder of the running executable.
std::string executableDirectory();

// Writes a file safely: a new file beside it, flushed to disk, then renamed
// over the old one. False with `error` set on failure (the old file stays).
bool writeFileAtomically(const std::string& path, const std::string& contents, std::string& error);

}  // namespace engine
