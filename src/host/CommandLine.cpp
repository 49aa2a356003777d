#include "host/CommandLine.h"

#include <charconv>
#include <filesystem>

namespace host {

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const char* b, const char* e, int& out) {
        auto r = std::from_chars(b, e, out);
        return r.ec == std::errc() && r.ptr == e && out >= 16 && out <= 16384;
    };
    const char* s = text.data();
    return number(s, s + x, w) && number(s + x + 1, s + text.size(), h);
}

bool parseSeed(const std::string& text, unsigned long long& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool hasScript = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options with a value take it from the next argument or after '='.
        std::string name = a, value;
        bool inlineValue = false;
        if (a.rfind("--", 0) == 0) {
            auto eq = a.find('=');
            if (eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                inlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            return true;
        };

        if (name == "--help" || name == "-h") {
            if (!noValue()) return std::nullopt;
            cl.help = true;
        } else if (name == "--version") {
            if (!noValue()) return std::nullopt;
            cl.version = true;
        } else if (name == "--headless") {
            if (!noValue()) return std::nullopt;
            cl.headless = true;
        } else if (name == "--script") {
            if (!takeValue()) return std::nullopt;
            if (value.empty()) {
                error = "option --script needs a file name or -";
                return std::nullopt;
            }
            cl.script = value;
            hasScript = true;
        } else if (name == "--size") {
            if (!takeValue()) return std::nullopt;
            if (!parseSize(value, cl.width, cl.height)) {
                error = "bad value for --size: '" + value + "' (expected WxH, e.g. 1080x1920)";
                return std::nullopt;
            }
        } else if (name == "--lang") {
            if (!takeValue()) return std::nullopt;
            if (value != "en" && value != "zh") {
                error = "bad value for --lang: '" + value + "' (expected en or zh)";
                return std::nullopt;
            }
            cl.lang = value;
        } else if (name == "--seed") {
            if (!takeValue()) return std::nullopt;
            if (!parseSeed(value, cl.seed)) {
                error = "bad value for --seed: '" + value + "' (expected a whole number)";
                return std::nullopt;
            }
            cl.hasSeed = true;
        } else if (name == "--data-dir") {
            if (!takeValue()) return std::nullopt;
            if (value.empty()) {
                error = "option --data-dir needs a folder";
                return std::nullopt;
            }
            cl.dataDir = value;
        } else if (name == "--assets") {
            if (!takeValue()) return std::nullopt;
            if (value.empty()) {
                error = "option --assets needs a folder";
                return std::nullopt;
            }
            cl.assetsDir = value;
        } else if (name == "--ads") {
            if (!takeValue()) return std::nullopt;
            if (value == "off") cl.adsOff = true;
            else if (value == "on") cl.adsOff = false;
            else {
                error = "bad value for --ads: '" + value + "' (expected off or on)";
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    if (cl.help || cl.version) return cl;
    if (cl.headless && !hasScript) {
        error = "--headless needs --script FILE (or --script - for standard input)";
        return std::nullopt;
    }
    if (!cl.headless && hasScript) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    return cl;
}

std::string usageText() {
    return "usage: lumora [options]\n"
           "  --headless          run without a window (needs --script)\n"
           "  --script FILE|-     run the automation script FILE, or read it from standard input\n"
           "  --size WxH          frame size in pixels (default: a phone shape)\n"
           "  --lang en|zh        language of the game's text (default: the system's)\n"
           "  --seed N            reproducible colours of new stars\n"
           "  --data-dir DIR      folder of the saved game and the leaderboard (headless default: a fresh temporary folder)\n"
           "  --assets DIR        folder of the game's images, sounds and font\n"
           "  --ads off           no banner or interstitial adverts; rewarded adverts pay at once\n"
           "  --help              show this help\n"
           "  --version           show the version\n";
}

std::string chooseAssetsDirectory(const std::string& option, const std::string& executableDir,
                                  const std::string& builtDir) {
    if (!option.empty()) return option;
    namespace fs = std::filesystem;
    if (!executableDir.empty()) {
        std::error_code ec;
        fs::path installed = fs::path(executableDir) / ".." / "share" / "lumora" / "assets";
        if (fs::is_directory(installed, ec)) return fs::weakly_canonical(installed, ec).string();
    }
    return builtDir;
}

}  // namespace host
