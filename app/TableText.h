#pragma once
#include <QString>
#include <QStringList>

#include <optional>

#include "PageParts.h"

class QTextDocument;

// The cells' texts of a table row on one line, as the view gives them in plain text, worked out
// without reading the row into a document: a row of bare cells holding text and the escapes the
// pages use, any characters between. Empty when the row holds more than that (tags, other entities,
// characters the view turns into line breaks).
std::optional<QStringList> PlainRowCells(QStringView line);

// The plain text of a page whose long table is shown in parts, as the whole page's document would
// give it: the shown part's text with the text of every row of the table in place of its rows.
// shown holds the header and the rows from the page's line firstRow on. Rows that are more than
// plain text are read as the page is, up to a number that takes no long; beyond it, or when the
// shown part reads its rows otherwise, there is no answer and the whole page has to be read.
std::optional<QString> WholePageText(const TPage& page, const TBigTable& table, const QTextDocument& shown,
                                     qsizetype firstRow);
