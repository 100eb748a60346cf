#pragma once
#include <QList>
#include <QString>

#include <memory>

#include "PageBuild.h"

class QAbstractTextDocumentLayout;
class QPaintDevice;
class QTextCursor;
class QTextTable;

// A shown page whose long table is cut into consecutive pieces: keeps the pieces' columns as wide
// as the uncut table's and knows where the pieces meet.
class TTableChunks
{
public:
    // probeHtml is the page with the header and the rows that decide the columns' widths.
    TTableChunks(QList<QTextTable*> tables, const QString& probeHtml, const TPageStyle& style);
    ~TTableChunks();

    // Gives every piece the column widths that the uncut table has on a page this wide. Each piece
    // must not be laid out meanwhile (its document has no page size), or the change would lay out
    // everything before it at once.
    void FitColumns(int pageWidth, QPaintDevice* device);

    // The selection's plain text as the uncut table gives it: each meeting of two pieces adds a
    // line break of its own.
    QString PlainText(const QTextCursor& selection) const;

    qsizetype Count() const { return FTables.size(); }
    // The bottom of the last piece laid out, 0 when none is.
    qreal LaidOutBottom(QAbstractTextDocumentLayout& layout) const;
    // An x inside the table's first column.
    qreal InsideX(QAbstractTextDocumentLayout& layout) const;
    // The piece that holds position, or the first one after it.
    qsizetype PieceAt(int position) const;

    // Where piece k (k >= 1) meets the piece before it: the strip of the page between their rows
    // (the borders and spacing between two rows), and a strip between two rows inside one piece,
    // which shows how the meeting has to look.
    struct TSeam
    {
        qreal Top = 0;
        qreal SampleTop = 0;
        qreal Height = 0;
    };
    TSeam Seam(qsizetype k, QAbstractTextDocumentLayout& layout) const;

private:
    const QList<QTextTable*> FTables;
    const std::unique_ptr<TPageDocument> FProbe;
};
