#pragma once
#include <QStringList>
#include <QTextDocument>

#include <optional>

#include "Page.h"

class QTextTable;

// A document that never reads a resource: pages show no outside file.
class TPageDocument : public QTextDocument
{
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// The document's first table at the top level, or null.
QTextTable* FirstTable(const QTextDocument& document);

// A line of a page as the view reads it: decoded, CR LF inside it read as LF.
QString PageLine(const std::string& bytes);
// The lines [from, end) of a page as the view reads them: decoded, CR LF inside a line read as LF,
// and the page without its trailing blanks.
QStringList PageLines(const TPage& page, qsizetype from, qsizetype end);

// The long table of a page: its header is the line RowsBegin, its other rows the lines up to
// RowsEnd; the line before opens the table and the line after closes it.
struct TBigTable
{
    qsizetype RowsBegin = 0;
    qsizetype RowsEnd = 0;
};

// The page's first top-level table when it has more than minRows rows below its header and every
// row is one plain line (one row to a line, no spans, no inner table), so that any run of its rows
// makes a table with the same columns' contents.
std::optional<TBigTable> FindBigTable(const TPage& page, qsizetype minRows);
