#pragma once
#include <QFont>
#include <QList>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

#include "Page.h"

class QTextTable;
class QThread;

// A document that never reads a resource: pages show no outside file.
class TPageDocument : public QTextDocument
{
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// The settings of the view that a page's layout depends on.
struct TPageStyle
{
    QFont Font;
    QString StyleSheet;
    QTextOption Option;
};

// A new, empty document shown with style.
std::unique_ptr<TPageDocument> NewPageDocument(const TPageStyle& style);

// The document's first table at the top level, or null.
QTextTable* FirstTable(const QTextDocument& document);

// The page's lines as the view reads them: decoded, CR LF inside a line read as LF, and the page
// without its trailing blanks.
QStringList PageLines(const TPage& page);
// The lines [from, end) of a page, read as PageLines reads them.
QStringList PageLines(const TPage& page, qsizetype from, qsizetype end);

// The long table of a page: its rows, header first, are the lines [RowsBegin, RowsEnd); the line
// before opens the table and the line after closes it.
struct TBigTable
{
    qsizetype RowsBegin = 0;
    qsizetype RowsEnd = 0;
};

// The page's top-level table of at least minRows rows when every row is one plain line (one row to
// a line, no spans, no inner table), which can be cut into consecutive tables.
std::optional<TBigTable> FindBigTable(const TPage& page, qsizetype minRows);

// Builds, off the window's thread, the document of a page whose long table is cut into tables of
// rowsPerChunk rows, and picks the rows that decide the columns' widths. Laying out one long table
// cannot be spread over time; laying out many short ones can.
class TPageBuild
{
public:
    TPageBuild(TPage page, TBigTable table, qsizetype rowsPerChunk, TPageStyle style, QThread* owner);

    // On the worker; stops early once cancelled.
    void Run();
    void Cancel() { FCancelled = true; }
    void Wait() const { FDone.wait(); }

    // After Run: the document, living in owner's thread, or null when the page would not cut.
    std::unique_ptr<QTextDocument> TakeDocument() { return std::move(FDocument); }
    // The pieces of the long table, in order.
    const QList<QTextTable*>& Tables() const { return FTables; }
    // The page with the header and only the rows that decide the columns' widths.
    QString ProbeHtml() const;
    QString PageHtml() const { return FLines.join(u'\n'); }
    const TPageStyle& Style() const { return FStyle; }
    const TPage& Page() const { return FPage; }
    const TBigTable& Table() const { return FTable; }

private:
    bool Build();
    // The page with only the rows from at on, cut into tables of the given row counts.
    QString BatchPage(qsizetype at, const QList<qsizetype>& counts) const;

    // Pieces read and joined to the document at a time: how soon a cancelled build stops.
    static constexpr qsizetype PiecesPerBatch = 10;

    const TPage FPage;
    QStringList FLines;
    const TBigTable FTable;
    const qsizetype FRowsPerChunk;
    const TPageStyle FStyle;
    QThread* const FOwner;
    std::atomic<bool> FCancelled = false;
    std::promise<void> FFinished;
    std::shared_future<void> FDone;
    std::unique_ptr<QTextDocument> FDocument;
    QList<QTextTable*> FTables;
    QList<qsizetype> FDecidingLines;
};
