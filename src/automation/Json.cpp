#include "automation/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace automation {

Json jsonNumber(double v) {
    if (!std::isfinite(v)) return nullptr;
    // Rounded to nine digits first; the library then prints the shortest
    // text that reads back as that number, which is those digits.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    if (std::strpbrk(buf, ".e") == nullptr && std::fabs(v) < 1e15) return std::strtoll(buf, nullptr, 10);
    return std::strtod(buf, nullptr);
}

std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json& JsonWriter::add(Json v) {
    if (open_.empty()) {
        root_ = std::move(v);
        return root_;
    }
    Json& top = *open_.back();
    if (top.is_object()) {
        Json& slot = top[key_];
        slot = std::move(v);
        return slot;
    }
    top.push_back(std::move(v));
    return top.back();
}

}  // namespace automation
