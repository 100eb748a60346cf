#include "HtmlView.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>

#include "ByteText.h"
#include "Files.h"
#include "PageBuild.h"
#include "PageOutput.h"
#include "TableChunks.h"
#include "TableText.h"

namespace {
// The page fonts of the classic system, mapped to metric-compatible free fonts.
void InsertPageFontSubstitutions()
{
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    QFont::insertSubstitution("Lucida Handwriting Italic", "Z003");
}

// The renderer ignores align on a table row; the cells take it from here instead.
constexpr char DefaultStyleSheet[] = R"(tr[align="center"] td {text-align:center}
pre, tt, code {font-family:"Courier New"})";
} // namespace

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent)
{
    InsertPageFontSubstitutions();
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTabChangesFocus(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    // The document takes the widget's font whenever that changes, so the page font is the widget's.
    setFont(QFont("Times New Roman", 12));
    document()->setDefaultStyleSheet(DefaultStyleSheet);
    FBuilders.setMaxThreadCount(1);
    FLayoutWatch.setInterval(50);
    connect(&FLayoutWatch, &QTimer::timeout, this, &THtmlView::FollowLayout);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (FLayoutWatch.isActive())
            FollowLayout();
    });
    // The reader has moved on.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { FReturnTo = -1; });
}

THtmlView::~THtmlView()
{
    // The window may close while a page is still being read.
    CancelBuild();
    WaitForWorkers();
}

void THtmlView::LoadFromFile(const std::string& path)
{
    // Read afresh each time: the page file keeps its name while its page changes.
    ShowBytes(ReadFileBytes(path));
}

void THtmlView::LoadFromLines(const TPage& page, const std::string&)
{
    CancelBuild();
    if (const std::optional<TBigTable> table = FindBigTable(page, FLimits.MinRows)) {
        StartBuild(page, *table);
        return;
    }
    ShowBytes(PageBytes(page));
}

void THtmlView::ShowBytes(std::string_view bytes)
{
    // The renderer keeps the blank of a CR or of the last line end as text at the end of a block.
    QString html = DecodeBytes(bytes).replace("\r\n", "\n");
    while (!html.isEmpty() && html.back().isSpace())
        html.chop(1);
    CancelBuild();
    ShowHtml(html);
}

void THtmlView::ShowHtml(const QString& html)
{
    if (FChunks) {
        // A long page goes with its own document, after the new page is shown.
        QTextDocument* old = document();
        const bool ours = old->parent() == this;
        std::unique_ptr<TPageDocument> fresh = NewPageDocument(Style());
        fresh->setParent(this);
        FChunks.reset();
        FLayoutWatch.stop();
        FReturnTo = -1;
        setDocument(fresh.release());
        if (ours)
            old->deleteLater();
    }
    setHtml(html);
    clearHistory();
}

TPageStyle THtmlView::Style() const
{
    return {document()->defaultFont(), DefaultStyleSheet, document()->defaultTextOption()};
}

void THtmlView::StartBuild(const TPage& page, const TBigTable& table)
{
    // Only the lines shown at once are read here; the worker reads the rest.
    const qsizetype preview = std::min(FLimits.PreviewRows, table.RowsEnd - table.RowsBegin);
    ShowHtml((PageLines(page, 0, table.RowsBegin + preview) +
              PageLines(page, table.RowsEnd, qsizetype(page.size())))
                 .join(u'\n'));
    FBuild = std::make_shared<TPageBuild>(page, table, FLimits.RowsPerChunk, Style(), thread());
    FBuilders.start([this, build = FBuild]() mutable {
        build->Run();
        // The worker keeps no hold on the build, so its document goes on the window's thread.
        QMetaObject::invokeMethod(
            this, [this, build = std::move(build)] { BuildDone(build); }, Qt::QueuedConnection);
    });
}

void THtmlView::CancelBuild()
{
    if (FBuild)
        FBuild->Cancel();
    FBuild.reset();
}

void THtmlView::BuildDone(const std::shared_ptr<TPageBuild>& build)
{
    // A page that was replaced meanwhile is never shown.
    if (build != FBuild)
        return;
    FBuild.reset();
    ShowBuilt(*build);
}

void THtmlView::FinishLoading()
{
    if (!FBuild)
        return;
    const std::shared_ptr<TPageBuild> build = std::move(FBuild);
    build->Wait();
    ShowBuilt(*build);
}

void THtmlView::ShowBuilt(TPageBuild& build)
{
    // The first rows are those of the whole table, at the same positions; what follows the
    // preview's table follows the whole table.
    QTextDocument* preview = document();
    const QTextTable* previewTable = FirstTable(*preview);
    const int tableEnd = previewTable ? previewTable->lastPosition() : preview->characterCount();
    const int previewLength = preview->characterCount();
    const QTextCursor selection = textCursor();
    const bool all = selection.hasSelection() && selection.selectionStart() == 0 &&
                     selection.selectionEnd() >= previewLength - 1;
    // The preview's document may be gone with the cursor once replaced.
    const int selectionAnchor = selection.anchor();
    const int selectionPosition = selection.position();
    const auto mapper = [=](int wholeLength) {
        return [=](int position) {
            return position <= tableEnd ? position : wholeLength - (previewLength - position);
        };
    };
    const auto select = [&](const auto& map) {
        const int anchor = map(selectionAnchor);
        const int position = map(selectionPosition);
        if (all) {
            SelectAll();
        } else if (anchor != position) {
            QTextCursor cursor(document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
        }
    };

    std::unique_ptr<QTextDocument> built = build.TakeDocument();
    if (!built) {
        ShowHtml(build.PageHtml());
        select(mapper(document()->characterCount()));
        return;
    }
    auto chunks = std::make_unique<TTableChunks>(build.Tables(), build.ProbeHtml(), build.Style());
    chunks->FitColumns(viewport()->width(), viewport());

    const auto map = mapper(built->characterCount());
    const int scrolled = verticalScrollBar()->value();
    // Beside the table a hit may land far off.
    const int inside = previewTable
                           ? int(preview->documentLayout()
                                     ->blockBoundingRect(previewTable->cellAt(0, 0).begin().currentBlock())
                                     .left()) -
                                 horizontalScrollBar()->value() + 1
                           : 0;
    const QTextCursor top = cursorForPosition(QPoint(inside, 0));
    const int topPosition = map(top.position());
    const int topOffset = cursorRect(top).top();

    // The view's first document goes with the view's text control when replaced.
    const bool ours = preview->parent() == this;
    built->setParent(this);
    // The view lays a new document out once before it gives it the page width; without a width
    // the rows would not wrap, and the view would make room for their whole length.
    built->setPageSize(QSizeF(viewport()->width(), -1));
    // Set first: showing the page may change the viewport's width, which refits the columns.
    FChunks = std::move(chunks);
    setDocument(built.release());
    if (ours)
        preview->deleteLater();

    select(map);
    FLayoutWatch.start();
    if (scrolled > 0)
        ReturnTo(topPosition, topOffset);
    else
        FollowLayout();
}

void THtmlView::ReturnTo(int position, int offset)
{
    FReturnTo = position;
    FReturnOffset = offset;
    FollowLayout();
}

void THtmlView::FollowLayout()
{
    if (!FChunks) {
        FLayoutWatch.stop();
        return;
    }
    QAbstractTextDocumentLayout& layout = *document()->documentLayout();
    QScrollBar* bar = verticalScrollBar();
    // A new layout clears the lines of every block, and lays the page out in order.
    const bool complete = document()->lastBlock().layout()->lineCount() > 0;
    const qreal bottom = complete ? std::numeric_limits<qreal>::max() : FChunks->LaidOutBottom(layout);
    if (FReturnTo >= 0 && document()->findBlock(FReturnTo).layout()->lineCount() > 0) {
        QTextCursor cursor(document());
        cursor.setPosition(FReturnTo);
        const int value = bar->value() + cursorRect(cursor).top() - FReturnOffset;
        if (value + viewport()->height() <= bottom) {
            FReturnTo = -1;
            bar->setMaximum(std::max(bar->maximum(), value));
            bar->setValue(value);
        }
    }
    if (complete) {
        FLayoutWatch.stop();
        return;
    }
    const int limit = std::max({0, int(bottom) - viewport()->height(), bar->value()});
    if (bar->maximum() > limit)
        bar->setMaximum(limit);
}

void THtmlView::SelectAll()
{
    // A page still being read is selected whole once shown whole.
    if (!FChunks) {
        selectAll();
        return;
    }
    // Placing the caret, Qt works out its x and so lays the page out up to it, here the end of a
    // page whose layout may still be going on. It leaves that for later inside an edit block.
    QTextCursor edit(document());
    edit.beginEditBlock();
    selectAll();
    edit.endEditBlock();
}

void THtmlView::CopySelection()
{
    std::optional<QString> text = FBuild ? SelectionTextWhileLoading() : std::nullopt;
    if (!text) {
        FinishLoading();
        text = SelectionText();
    }
    QGuiApplication::clipboard()->setText(*text);
}

// The rows shown of a page being read are the whole page's first rows, so a selection among them
// has its text already; the whole page's text is worked out from the page's lines.
std::optional<QString> THtmlView::SelectionTextWhileLoading() const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return QString();
    const QTextDocument& shown = *document();
    if (selection.selectionStart() == 0 && selection.selectionEnd() >= shown.characterCount() - 1)
        return WholePageText(FBuild->Page(), FBuild->Table(), shown, FBuild->Style());
    const QTextTable* table = FirstTable(shown);
    if (table &&
        selection.selectionEnd() <= table->cellAt(table->rows() - 1, table->columns() - 1).lastPosition())
        return QTextDocumentFragment(selection).toPlainText();
    return std::nullopt;
}

QString THtmlView::SelectionText() const
{
    return FChunks ? FChunks->PlainText(textCursor()) : QTextDocumentFragment(textCursor()).toPlainText();
}

QMimeData* THtmlView::createMimeDataFromSelection() const
{
    QMimeData* data = QTextBrowser::createMimeDataFromSelection();
    if (data && FChunks)
        data->setText(SelectionText());
    return data;
}

// An empty QVariant would let the document read a local file by itself; empty bytes stop it.
QVariant THtmlView::loadResource(int, const QUrl&)
{
    return QByteArray();
}

void THtmlView::contextMenuEvent(QContextMenuEvent* e)
{
    if (FPopupMenu)
        FPopupMenu->popup(e->globalPos());
    e->accept();
}

void THtmlView::paintEvent(QPaintEvent* e)
{
    QTextBrowser::paintEvent(e);
    if (FChunks)
        PaintSeams(e->rect());
}

// Where two pieces meet, the outer borders of both tables cross the gaps between the cells. The
// strip between two rows of one piece is painted over each meeting in view, so that it looks as
// between any two rows.
void THtmlView::PaintSeams(const QRect& exposed)
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF shown = QRectF(exposed).translated(offset);
    // Hit inside the table's first column: beside the table a hit may land far off.
    const qreal x = FChunks->InsideX(*layout);
    const qsizetype first = FChunks->PieceAt(layout->hitTest(QPointF(x, shown.top()), Qt::FuzzyHit));
    const qsizetype last = FChunks->PieceAt(layout->hitTest(QPointF(x, shown.bottom()), Qt::FuzzyHit));
    QPainter painter(viewport());
    for (qsizetype k = std::max<qsizetype>(first, 1); k <= last; ++k) {
        const TTableChunks::TSeam seam = FChunks->Seam(k, *layout);
        if (seam.Top > shown.bottom())
            break;
        const QRectF strip(0, seam.Top - offset.y(), viewport()->width(), seam.Height);
        if (!strip.intersects(exposed))
            continue;
        painter.save();
        painter.setClipRect(strip.intersected(exposed));
        painter.fillRect(strip, viewport()->palette().brush(viewport()->backgroundRole()));
        painter.translate(-offset.x(), seam.Top - seam.SampleTop - offset.y());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = QRectF(offset.x(), seam.SampleTop, viewport()->width(), seam.Height);
        layout->draw(&painter, context);
        painter.restore();
    }
}

void THtmlView::resizeEvent(QResizeEvent* e)
{
    // The pieces' columns follow the page width. The base class lays the page out afresh on a
    // change of width, at once up to the place in view; it starts from the top instead, and the
    // view comes back to that place once laid out. Until the base class lays out, the page has no
    // page size, so refitting lays out nothing.
    const bool refit = FChunks && e->size().width() != e->oldSize().width();
    if (refit) {
        if (verticalScrollBar()->value() > 0 && FReturnTo < 0) {
            const QTextCursor top = cursorForPosition(QPoint(
                int(FChunks->InsideX(*document()->documentLayout())) - horizontalScrollBar()->value(), 0));
            FReturnTo = top.position();
            FReturnOffset = cursorRect(top).top();
        }
        verticalScrollBar()->setValue(0);
        document()->setPageSize(QSizeF(0, 0));
        FChunks->FitColumns(viewport()->width(), viewport());
    }
    QTextBrowser::resizeEvent(e);
    if (refit) {
        FLayoutWatch.start();
        FollowLayout();
    }
}
