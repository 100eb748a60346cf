#pragma once
#include <string>
#include <string_view>
#include <vector>

// A page: lines of HTML as bytes, in order.
using TPage = std::vector<std::string>;

// A field value or typed text made safe to put between tags: & < > " become entities.
std::string HtmlEscape(std::string_view text);
// A text measured for escaping, then written escaped where there is room for it: rows are sized
// first and built in one piece.
class THtmlEscaped
{
public:
    explicit THtmlEscaped(std::string_view text);
    size_t Size() const { return FSize; }
    // Returns the end of what was written.
    char* WriteTo(char* out) const;

private:
    std::string_view FText;
    size_t FFirstMarkup;
    size_t FSize;
};
