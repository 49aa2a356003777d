/*
 * Builds the quoted form of a text in one pass over its bytes. ASCII goes through a switch that
 * escapes control bytes; a byte from 0x80 up goes to utf8Length(), whose answer decides whether a
 * whole sequence is copied or a single byte is escaped.
 */
#include "engine/core/QuotedText.h"

#include <cstdio>

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence at `s[i]`, or 0.
size_t utf8Length(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    // The mask strips the length bits of the lead byte: C3 A9 has len 2, mask 0x1F, and gives 3 <<
    // 6 | 0x29 = 0xE9.
    char32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin, indexed by length, refuses overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
    // Surrogates are refused as well.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (cp >= 0x80 && cp <= 0x9F) return 0;  // C1 controls steer terminals too
    return len;
}

void escapeByte(std::string& out, unsigned char c) {
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "'";
    size_t i = 0, chars = 0;
    while (i < text.size() && chars < kMaxQuotedChars) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A multi-byte sequence counts once, and so does an escaped byte, though its escape adds
        // four characters to the output.
        ++chars;
        if (c >= 0x80) {
            const size_t len = utf8Length(text, i);
            if (len) out.append(text.substr(i, len));
            else escapeByte(out, c);
            // A refused lead byte advances by one only, so the bytes after it are judged afresh:
            // C2 9B becomes \xc2\x9b.
            i += len ? len : 1;
            continue;
        }
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) escapeByte(out, c);
            else out += char(c);
        }
        ++i;
    }
    out += '\'';
    // Input is left over only when the limit ended the loop; a text of exactly kMaxQuotedChars
    // characters gets no suffix.
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine
