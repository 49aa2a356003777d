#include "screen/Languages.h"

#include <iterator>

namespace {

const LanguageRow kLanguages[] = {
    {1, "en", engine::LanguageType::ENGLISH},
    {2, "zh", engine::LanguageType::CHINESE},
};

}  // namespace

std::span<const LanguageRow> languageRows() { return kLanguages; }

const LanguageRow* findLanguage(const std::string& code) {
    for (const LanguageRow& row : kLanguages)
        if (code == row.code) return &row;
    return nullptr;
}

int languageOfDevice(engine::LanguageType device) {
    for (const LanguageRow& row : kLanguages)
        if (row.device == device) return row.language;
    return kLanguages[0].language;
}

std::string languageCodes(const char* between, const char* last) {
    std::string out;
    const size_t n = std::size(kLanguages);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) out += i + 1 == n ? last : between;
        out += kLanguages[i].code;
    }
    return out;
}
