// The key-value store: booleans and integers by string key, kept in a file
// in the writable folder. Read once when first used; written only by flush(),
// safely (new file, flushed, renamed over the old). A damaged file is moved
// aside as "<file>.damaged", a message says so, and the store starts empty.
#pragma once

#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();  // forgets what is in memory (tests)
    static const char* fileName() { return "UserDefault.xml"; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    bool flush();  // false (and a message) when the file cannot be written

    std::string filePath() const;
    // The message of the last load when the file was damaged, else "".
    const std::string& loadProblem() const { return loadProblem_; }

private:
    UserDefault();
    void load();
    std::map<std::string, std::string> values_;
    std::string loadProblem_;
};

}  // namespace engine
