#pragma once
#include <QString>
#include <QStringList>

#include <optional>

#include "PageBuild.h"

class QTextDocument;

// The cells' texts of a table row on one line, as the view gives them in plain text, worked out
// without reading the row into a document: a row of bare cells holding text and the escapes the
// pages use. Empty when the row holds more than that (tags, other entities, unusual blanks).
std::optional<QStringList> PlainRowCells(QStringView line);

// The plain text of a whole page of which only the first rows of its long table are shown: the
// shown document's text with the text of the other rows put in place, as the whole page's
// document would give it. Rows that are more than plain text are read as the page is, up to a
// number that takes no long; beyond it, or when the page is not what the shown document is the
// start of, there is no answer and the whole page has to be read.
std::optional<QString> WholePageText(const TPage& page, const TBigTable& table, const QTextDocument& shown,
                                     const TPageStyle& style);
