// Texts the screens build: numbers filled into a pattern, and the centred
// label in the game's font that most screens use.
#pragma once

#include <cstdio>
#include <string>

#include "app/Settings.h"
#include "engine/nodes/Label.h"

// `pattern` with its values filled in; a text is at most 159 bytes (the
// longest the game writes, a Chinese banner, is under 40).
template <class... Args>
std::string formatText(const char* pattern, Args... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, args...);
    return buf;
}

// A centred label in the game's font; null only when no font at all opens.
inline engine::Label* centredLabel(const std::string& text, float size) {
    return engine::Label::createWithTTF(text, settings::kFontFile, size, engine::TextHAlignment::CENTER);
}
