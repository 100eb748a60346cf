#pragma once
#include <string>
#include <string_view>
#include <vector>

// A page: lines of HTML as bytes, in order.
using TPage = std::vector<std::string>;

// The first lines of a sheet or lookup page with the title, already escaped. The head line ends by
// opening the body and the next line opens it again, as this program's pages have always been
// written: a browser and the view take the second as nothing, and a page saved now is byte for byte
// the page an earlier version saved.
TPage StartPage(const std::string& escapedTitle);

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
