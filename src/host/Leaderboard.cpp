#include "host/Leaderboard.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace host {

namespace {

constexpr const char* kHeader = "lumora-leaderboard 1";

// Ids are opaque strings: escape what would break a line of the file.
std::string encodeId(const std::string& id) {
    std::string out;
    for (unsigned char c : id) {
        if (c <= 0x20 || c == '%' || c == 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool decodeId(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        unsigned v = 0;
        auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
        if (r.ec != std::errc() || r.ptr != text.data() + i + 3) return false;
        out += char(v);
        i += 2;
    }
    return !out.empty();
}

void keepBest(std::vector<int>& scores) {
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    if (scores.size() > size_t(LocalLeaderboard::kKept)) scores.resize(LocalLeaderboard::kKept);
}

}  // namespace

std::string LocalLeaderboard::format(const std::map<std::string, std::vector<int>>& boards) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [id, scores] : boards) {
        out += encodeId(id);
        for (int s : scores) out += " " + std::to_string(s);
        out += "\n";
    }
    return out;
}

bool LocalLeaderboard::parse(const std::string& text, std::map<std::string, std::vector<int>>& boards,
                             std::string& problem) {
    boards.clear();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        problem = "it does not start with '" + std::string(kHeader) + "'";
        return false;
    }
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string idText, word;
        words >> idText;
        std::string id;
        if (!decodeId(idText, id)) {
            problem = "line " + std::to_string(number) + " has a bad leaderboard id";
            return false;
        }
        std::vector<int> scores;
        while (words >> word) {
            int v = 0;
            auto r = std::from_chars(word.data(), word.data() + word.size(), v);
            if (r.ec != std::errc() || r.ptr != word.data() + word.size()) {
                problem = "line " + std::to_string(number) + " has a bad score '" + word + "'";
                return false;
            }
            scores.push_back(v);
        }
        if (scores.size() > size_t(kKept) || boards.count(id)) {
            problem = "line " + std::to_string(number) + " is not a list of ten best scores";
            return false;
        }
        keepBest(scores);
        boards[id] = scores;
    }
    return true;
}

std::string LocalLeaderboard::filePath() const {
    std::string folder = folder_.empty() ? engine::FileUtils::getInstance()->getWritablePath() : folder_;
    return (std::filesystem::path(folder) / fileName()).string();
}

void LocalLeaderboard::load() {
    if (loaded_) return;
    loaded_ = true;
    const std::string path = filePath();
    std::ifstream f(path, std::ios::binary);
    if (!f) return;  // no scores yet
    std::stringstream text;
    text << f.rdbuf();
    std::string problem;
    if (parse(text.str(), boards_, problem)) return;

    boards_.clear();
    std::error_code ec;
    std::filesystem::rename(path, path + ".damaged", ec);
    loadProblem_ = "the leaderboard file " + path + " is damaged (" + problem + "); it was kept as " +
                   path + ".damaged and the leaderboard starts empty";
    engine::logMessage(loadProblem_);
}

bool LocalLeaderboard::submit(const std::string& boardId, int score) {
    load();
    std::vector<int>& scores = boards_[boardId];
    const std::vector<int> before = scores;
    scores.push_back(score);
    keepBest(scores);
    if (scores == before) return true;

    std::string error;
    const std::string path = filePath();
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (std::filesystem::create_directories(folder, ec))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);  // user only
    if (!engine::writeFileAtomically(path, format(boards_), error)) {
        engine::noteFailedSave();
        engine::logMessage("cannot save the leaderboard: " + error);
        return false;
    }
    return true;
}

std::vector<int> LocalLeaderboard::best(const std::string& boardId) {
    load();
    auto it = boards_.find(boardId);
    return it == boards_.end() ? std::vector<int>{} : it->second;
}

}  // namespace host
