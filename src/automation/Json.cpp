#include "automation/Json.h"

#include <cmath>
#include <cstdio>

namespace automation {

std::string JsonWriter::quote(const std::string& s) {
    std::string q = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': q += "\\\""; break;
        case '\\': q += "\\\\"; break;
        case '\n': q += "\\n"; break;
        case '\r': q += "\\r"; break;
        case '\t': q += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                q += buf;
            } else {
                q += char(c);  // UTF-8 passes through
            }
        }
    }
    return q + "\"";
}

JsonWriter& JsonWriter::key(const std::string& k) {
    sep();
    out_ += quote(k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& s) { sep(); out_ += quote(s); return *this; }
JsonWriter& JsonWriter::value(int v) { sep(); out_ += std::to_string(v); return *this; }
JsonWriter& JsonWriter::value(long long v) { sep(); out_ += std::to_string(v); return *this; }
JsonWriter& JsonWriter::value(bool v) { sep(); out_ += v ? "true" : "false"; return *this; }
JsonWriter& JsonWriter::null() { sep(); out_ += "null"; return *this; }

JsonWriter& JsonWriter::value(double v) {
    sep();
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out_ += buf;
    return *this;
}

}  // namespace automation
