// The automation's JSON, written with nlohmann-json: a writer that builds
// the document in the order its parts are written (objects keep that order)
// and prints it on one line without spaces.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace automation {

using Json = nlohmann::ordered_json;

// A number as the dump gives it: nine significant digits (all a float
// has), whole numbers without a fraction, non-finite ones as null.
Json jsonNumber(double v);
// One line, no spaces; bytes that are not UTF-8 become U+FFFD.
std::string dumpJson(const Json& j);

class JsonWriter {
public:
    JsonWriter& beginObject() { open(Json::object()); return *this; }
    JsonWriter& endObject() { close(); return *this; }
    JsonWriter& beginArray() { open(Json::array()); return *this; }
    JsonWriter& endArray() { close(); return *this; }
    // The key of the next value inside an object.
    JsonWriter& key(const std::string& k) { key_ = k; return *this; }
    JsonWriter& value(const std::string& s) { add(s); return *this; }
    JsonWriter& value(const char* s) { add(std::string(s)); return *this; }
    JsonWriter& value(int v) { add(v); return *this; }
    JsonWriter& value(long long v) { add(v); return *this; }
    JsonWriter& value(unsigned long v) { add(v); return *this; }
    JsonWriter& value(double v) { add(jsonNumber(v)); return *this; }
    JsonWriter& value(float v) { return value(double(v)); }
    JsonWriter& value(bool v) { add(v); return *this; }
    JsonWriter& null() { add(nullptr); return *this; }

    const Json& json() const { return root_; }
    // The document written so far, as text.
    const std::string& str() const { return text_ = dumpJson(root_); }

private:
    // Places `v` in the open object (under the last key) or array; the
    // first value written is the document itself. Returns where it went.
    Json& add(Json v);
    void open(Json container) { open_.push_back(&add(std::move(container))); }
    void close() {
        if (!open_.empty()) open_.pop_back();
    }

    Json root_;
    std::vector<Json*> open_;  // the containers being written, innermost last
    std::string key_;
    mutable std::string text_;
};

}  // namespace automation
