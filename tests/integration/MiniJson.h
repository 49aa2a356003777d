// A small JSON reader for the tests that check the game's `dump` answers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace minijson {

// Turns JSON text into a tree of Value nodes that a test can read by key or index. Parser walks
// the text once with a single position, and value() calls itself for the members of objects and
// arrays, filling the node it is handed. A failure at any depth makes the whole parse fail and can
// leave the tree half filled, so read it only after a true result. A lookup that misses gives a
// shared Null value instead of an error.
struct Value {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool b = false;
    double n = 0;
    std::string s;
    std::vector<Value> a;
    std::map<std::string, Value> o;

    bool has(const std::string& k) const { return type == Type::Object && o.count(k); }
    // Uses find, so a lookup adds no key. On anything but an object the map is empty and the
    // answer is Null, which lets chained lookups run through missing levels.
    const Value& operator[](const std::string& k) const {
        static const Value none;
        auto it = o.find(k);
        return it == o.end() ? none : it->second;
    }
    const Value& operator[](size_t i) const {
        static const Value none;
        return i < a.size() ? a[i] : none;
    }
    // Cuts off the fraction: 2.9 gives 2. A value that is no number gives 0, since n keeps its
    // default.
    int i() const { return int(n); }
};

class Parser {
public:
    // Only a reference is kept, so the text must outlive the parser.
    explicit Parser(const std::string& text) : t_(text) {}
    // False when the text is not one whole JSON value.
    bool parse(Value& out) {
        if (!value(out)) return false;
        // Trailing blanks are allowed, but nothing else: for "1 2" the position stops at the 2 and
        // the parse fails.
        ws();
        return p_ == t_.size();
    }

private:
    void ws() { while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\t' || t_[p_] == '\r')) ++p_; }
    bool lit(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        // compare() stops at the end of the text, so a cut-off "tru" simply differs. The position
        // moves only on a match, which lets value() try one word after another.
        if (t_.compare(p_, n, w) != 0) return false;
        p_ += n;
        return true;
    }
    bool str(std::string& out) {
        if (p_ >= t_.size() || t_[p_] != '"') return false;
        ++p_;
        while (p_ < t_.size() && t_[p_] != '"') {
            char c = t_[p_++];
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed,
            // and would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') { out += c; continue; }
            if (p_ >= t_.size()) return false;
            char e = t_[p_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (p_ + 4 > t_.size()) return false;
                unsigned v = std::stoul(t_.substr(p_, 4), nullptr, 16);
                p_ += 4;
                if (v < 0x80) out += char(v);
                else if (v < 0x800) { out += char(0xC0 | (v >> 6)); out += char(0x80 | (v & 0x3F)); }
                else { out += char(0xE0 | (v >> 12)); out += char(0x80 | ((v >> 6) & 0x3F)); out += char(0x80 | (v & 0x3F)); }
                break;
            }
            default: return false;
            }
        }
        if (p_ >= t_.size()) return false;
        ++p_;
        return true;
    }
    bool value(Value& v) {
        ws();
        if (p_ >= t_.size()) return false;
        char c = t_[p_];
        if (c == '{') {
            v.type = Value::Type::Object;
            ++p_;
            ws();
            // The empty object needs its own exit, because the loop insists on a key; that also
            // refuses a comma before the closing brace.
            if (p_ < t_.size() && t_[p_] == '}') { ++p_; return true; }
            while (true) {
                ws();
                std::string k;
                if (!str(k)) return false;
                ws();
                if (p_ >= t_.size() || t_[p_++] != ':') return false;
                if (!value(v.o[k])) return false;
                ws();
                if (p_ < t_.size() && t_[p_] == ',') { ++p_; continue; }
                if (p_ < t_.size() && t_[p_] == '}') { ++p_; return true; }
                return false;
            }
        }
        if (c == '[') {
            v.type = Value::Type::Array;
            ++p_;
            ws();
            if (p_ < t_.size() && t_[p_] == ']') { ++p_; return true; }
            while (true) {
                v.a.emplace_back();
                if (!value(v.a.back())) return false;
                ws();
                if (p_ < t_.size() && t_[p_] == ',') { ++p_; continue; }
                if (p_ < t_.size() && t_[p_] == ']') { ++p_; return true; }
                return false;
            }
        }
        if (c == '"') { v.type = Value::Type::String; return str(v.s); }
        if (lit("true")) { v.type = Value::Type::Bool; v.b = true; return true; }
        if (lit("false")) { v.type = Value::Type::Bool; return true; }
        // Leaves v untouched, so it counts on a newly made Value, whose type is already Null.
        if (lit("null")) return true;
        size_t used = 0;
        // The copy is capped at 40 characters, so a number does not copy the whole remaining text.
        // stod throws when there is no number or it is out of range.
        try { v.n = std::stod(t_.substr(p_, 40), &used); } catch (...) { return false; }
        if (used == 0) return false;
        p_ += used;
        v.type = Value::Type::Number;
        return true;
    }
    const std::string& t_;
    size_t p_ = 0;
};

inline bool parse(const std::string& text, Value& out) { return Parser(text).parse(out); }

}  // namespace minijson
