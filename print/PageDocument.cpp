#include "PageDocument.h"

#include <QTextDocument>
#include <QTextOption>

#include "ByteText.h"

namespace {
// The renderer ignores align on a table row; the cells take it from here instead. Cells stand in
// the middle of their rows, as in a browser.
constexpr char DefaultStyleSheet[] = R"(td {vertical-align:middle}
tr[align="center"] td {text-align:center}
pre, tt, code {font-family:"Courier New"})";
} // namespace

void InsertPageFontSubstitutions()
{
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    QFont::insertSubstitution("Lucida Handwriting Italic", "Z003");
}

QFont PageFont()
{
    return QFont("Times New Roman", 12);
}

void SetUpPageDocument(QTextDocument& document)
{
    InsertPageFontSubstitutions();
    document.setDefaultFont(PageFont());
    document.setDefaultStyleSheet(DefaultStyleSheet);
    // As a browser: a word is broken only when it alone is wider than the page. Qt's default
    // would also break words to squeeze a table's columns.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
}

QString PageText(const TPage& page)
{
    std::string bytes;
    for (const std::string& line : page) {
        bytes += line;
        bytes += '\n';
    }
    return DecodeBytes(bytes);
}
