// Outside input (a script line, an option's value, a file's line) made fit
// to be quoted in one message line: control bytes and bytes that are not
// UTF-8 are shown as escapes, and a long text is cut to its beginning, so
// a broken line can neither steer the terminal nor flood it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Characters of the input a message quotes at most.
constexpr size_t kMaxQuotedChars = 200;

// The text in single quotes: '\t', '\n', '\r' and '\\' as such, other
// control bytes and stray bytes as '\xNN'; beyond kMaxQuotedChars
// characters it is cut, and "... (N bytes)" follows the closing quote.
std::string quoted(std::string_view text);

}  // namespace engine
