// A small writer of one-line JSON: objects, arrays, strings, numbers.
#pragma once

#include <string>

namespace automation {

class JsonWriter {
public:
    JsonWriter& beginObject() { sep(); out_ += '{'; first_ = true; return *this; }
    JsonWriter& endObject() { out_ += '}'; first_ = false; return *this; }
    JsonWriter& beginArray() { sep(); out_ += '['; first_ = true; return *this; }
    JsonWriter& endArray() { out_ += ']'; first_ = false; return *this; }
    // The key of the next value inside an object.
    JsonWriter& key(const std::string& k);
    JsonWriter& value(const std::string& s);
    JsonWriter& value(const char* s) { return value(std::string(s)); }
    JsonWriter& value(int v);
    JsonWriter& value(long long v);
    JsonWriter& value(unsigned long v) { return value((long long)v); }
    JsonWriter& value(double v);  // non-finite numbers become null
    JsonWriter& value(float v) { return value(double(v)); }
    JsonWriter& value(bool v);
    JsonWriter& null();
    const std::string& str() const { return out_; }

    static std::string quote(const std::string& s);

private:
    void sep() {
        if (!first_ && !afterKey_) out_ += ',';
        first_ = false;
        afterKey_ = false;
    }
    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace automation
