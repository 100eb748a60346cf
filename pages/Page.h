#pragma once
#include <string>
#include <string_view>
#include <vector>

// A page: lines of HTML as bytes, in order.
using TPage = std::vector<std::string>;

// A field value or typed text made safe to put between tags: & < > " become entities.
std::string HtmlEscape(std::string_view text);
void AppendHtmlEscaped(std::string& out, std::string_view text);
