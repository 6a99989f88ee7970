#pragma once

// A text as a JSON string literal, for every front end that writes JSON
// (the tool's outputs, the page's tables).

#include <string>
#include <string_view>

namespace gh::session {

// Appends `text` as a JSON string literal (quotes included). Quotes,
// backslashes and control characters are escaped, and so are invisible
// format characters (their value the same); a byte that is not part of
// well-formed UTF-8 becomes U+FFFD, so the result is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace gh::session
