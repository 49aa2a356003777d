#include "host/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <memory>

#include <CLI/CLI.hpp>

#include "engine/core/QuotedText.h"
#include "screen/Languages.h"

namespace host {

namespace {

// The help in the program's own shape: "usage: lumora [options]", then every
// option the parser knows, one line each.
class UsageFormatter : public CLI::Formatter {
public:
    UsageFormatter() { column_width(22); }
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string out = "usage: lumora [options]\n";
        for (const CLI::Option* o : app->get_options()) out += make_option(o, false);
        return out;
    }
    std::string make_option_name(const CLI::Option* o, bool) const override { return o->get_name(); }
};

// The options, each writing into `cl` or into the text of its value.
struct Parser {
    CLI::App app{"", "lumora"};
    std::string size, lang, seed, ads, date;

    explicit Parser(CommandLine& cl) {
        app.set_help_flag();  // --help is an option like the others: no exception, no exit
        app.allow_extras();   // unknown ones are named by parseCommandLine
        app.formatter(std::make_shared<UsageFormatter>());
        auto flag = [&](const char* names, bool& into, const char* what) {
            app.add_flag(names, into, what)->disable_flag_override();
        };
        auto option = [&](const char* names, std::string& into, const char* text, const char* what) {
            app.add_option(names, into, what)->option_text(text)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        };
        flag("--headless", cl.headless, "run without a window (needs --script)");
        option("--script", cl.script, "FILE|-", "run the automation script FILE, or read it from standard input");
        option("--size", size, "WxH", "frame size in pixels (default: a phone shape)");
        const std::string languages = languageCodes("|", "|");
        option("--lang", lang, languages.c_str(), "language of the game's text (default: the system's)");
        option("--seed", seed, "N", "reproducible colours of new stars");
        option("--data-dir", cl.dataDir, "DIR",
               "folder of the saved game and the leaderboard (headless default: a fresh temporary folder)");
        option("--assets", cl.assetsDir, "DIR", "folder of the game's images, sounds and font");
        option("--ads", ads, "on|off",
               "on: simulate banner and interstitial adverts too; off: none, rewards at once "
               "(default: only the rewarded advert)");
        option("--date", date, "YYYY-MM-DD", "take this date as today (the daily board's day)");
        flag("--help,-h", cl.help, "show this help");
        flag("--version", cl.version, "show the version");
    }
};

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

// The parser's refusal in the program's words: the option it names first.
std::string refusal(const CLI::App& app, const CLI::ParseError& e) {
    const std::string what = e.what();
    for (const CLI::Option* o : app.get_options()) {
        const std::string name = o->get_name();
        if (what.rfind(name + ":", 0) == 0) return "option " + name + " needs a value";
        // A flag given a value is named without its dashes.
        if (what.rfind(name.substr(name.find_first_not_of('-')) + " was given a disallowed flag override", 0) == 0)
            return "option " + name + " takes no value";
    }
    return "bad command line: " + engine::quoted(what);
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    Parser p(cl);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // the order CLI11 takes them in
    try {
        p.app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = refusal(p.app, e);
        return std::nullopt;
    }
    auto given = [&](const char* name) { return p.app.count(name) > 0; };
    if (given("--script") && cl.script.empty()) {
        error = "option --script needs a file name or -";
        return std::nullopt;
    }
    if (given("--size") && !parseSize(p.size, cl.width, cl.height)) {
        error = "bad value for --size: " + engine::quoted(p.size) + " (expected WxH, e.g. 1080x1920)";
        return std::nullopt;
    }
    if (given("--lang")) {
        if (!findLanguage(p.lang)) {
            error = "bad value for --lang: " + engine::quoted(p.lang) + " (expected " + languageCodes(", ", " or ") + ")";
            return std::nullopt;
        }
        cl.lang = p.lang;
    }
    if (given("--seed")) {
        if (!parseSeed(p.seed, cl.seed)) {
            error = "bad value for --seed: " + engine::quoted(p.seed) + " (expected a whole number)";
            return std::nullopt;
        }
        cl.hasSeed = true;
    }
    if (given("--date") && !(cl.date = core::daily::parseDate(p.date))) {
        error = "bad value for --date: " + engine::quoted(p.date) + " (expected a day such as 2027-01-03)";
        return std::nullopt;
    }
    if (given("--data-dir") && cl.dataDir.empty()) {
        error = "option --data-dir needs a folder";
        return std::nullopt;
    }
    if (given("--assets") && cl.assetsDir.empty()) {
        error = "option --assets needs a folder";
        return std::nullopt;
    }
    if (given("--ads")) {
        if (p.ads != "off" && p.ads != "on") {
            error = "bad value for --ads: " + engine::quoted(p.ads) + " (expected off or on)";
            return std::nullopt;
        }
        cl.adsOn = p.ads == "on";
        cl.adsOff = p.ads == "off";
    }
    // After the values: an option missing its value takes the next word.
    if (!p.app.remaining().empty()) {
        error = "unknown option: " + engine::quoted(p.app.remaining().front());
        return std::nullopt;
    }
    if (cl.help || cl.version) return cl;
    if (cl.headless && !given("--script")) {
        error = "--headless needs --script FILE (or --script - for standard input)";
        return std::nullopt;
    }
    if (!cl.headless && given("--script")) {
        error = "--script runs only with --headless";
        return std::nullopt;
    }
    return cl;
}

std::string usageText() {
    CommandLine cl;
    return Parser(cl).app.help();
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
