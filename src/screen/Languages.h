// The game's languages, one row each: the code a command line or a page
// names it by, the device language it answers, and the number
// GameModel::language holds for it (the column of the text table,
// screen/GameText.h). A new language is a row here and a column there.
#pragma once

#include <span>
#include <string>

#include "engine/platform/Device.h"

struct LanguageRow {
    int language;                 // GameModel::language: 1 English, 2 Chinese
    const char* code;             // "--lang CODE"
    engine::LanguageType device;  // what the device reports for it
};

std::span<const LanguageRow> languageRows();

// The row of `code`, or null for a code that is no language of the game.
const LanguageRow* findLanguage(const std::string& code);
// The game's language for what the device reports: English for any it has not.
int languageOfDevice(engine::LanguageType device);
// The codes joined by `between`, the last two by `last` ("en or zh").
std::string languageCodes(const char* between, const char* last);
