#include "engine/platform/UserDefault.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
UserDefault* instance = nullptr;
const char* kRoot = "userDefaultRoot";
}  // namespace

UserDefault::UserDefault() { load(); }

UserDefault* UserDefault::getInstance() {
    if (!instance) instance = new UserDefault();
    return instance;
}

void UserDefault::destroyInstance() {
    delete instance;
    instance = nullptr;
}

std::string UserDefault::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + "/" + fileName();
}

void UserDefault::load() {
    values_.clear();
    loadProblem_.clear();
    std::string path = filePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // first run: defaults

    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    std::string cause;
    pugi::xml_node root = doc.child(kRoot);
    if (!parsed)
        cause = parsed.description();
    else if (!root)
        cause = "no <userDefaultRoot> element";
    if (cause.empty()) {
        for (pugi::xml_node e : root.children("entry")) {
            pugi::xml_attribute key = e.attribute("key");
            if (!key || !key.value()[0]) {
                cause = "an entry without a key";
                break;
            }
            values_[key.value()] = e.text().get();
        }
    }
    if (cause.empty()) return;

    values_.clear();
    std::string aside = path + ".damaged";
    std::string moved = std::rename(path.c_str(), aside.c_str()) == 0
                            ? "moved aside to \"" + aside + "\""
                            : std::string("could not be moved aside: ") + std::strerror(errno);
    loadProblem_ = "the saved state \"" + path + "\" is damaged (" + cause + "); it was " + moved +
                   " and the game starts from defaults";
    logMessage(loadProblem_);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) return defaultValue;
    const char* s = it->second.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return defaultValue;
    return int(v);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { values_[key] = value ? "true" : "false"; }

void UserDefault::setIntegerForKey(const std::string& key, int value) { values_[key] = std::to_string(value); }

bool UserDefault::flush() {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : values_) {
        pugi::xml_node e = root.append_child("entry");
        e.append_attribute("key") = key.c_str();
        e.text() = value.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ");

    std::string error;
    if (!FileUtils::getInstance()->ensureWritablePath(error) ||
        !writeFileAtomically(filePath(), out.str(), error)) {
        noteFailedSave();
        // Said once for each cause: a folder that cannot be used fails every save.
        if (firstTime("save:" + error)) logMessage("the game state was not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
