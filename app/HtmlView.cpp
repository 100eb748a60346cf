#include "HtmlView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <cmath>

#include "ByteText.h"
#include "Files.h"
#include "PageDocument.h"
#include "PageOutput.h"
#include "TableText.h"

namespace {
QString Count(qsizetype n)
{
    return QLocale(QLocale::English).toString(qlonglong(n));
}
} // namespace

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent)
{
    // Laid out as a page on paper is: the same fonts, style rules and word breaks.
    SetUpPageDocument(*document());
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTabChangesFocus(true);
    // A scroll bar that comes and goes makes a long page be laid out twice.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    // The document takes the widget's font whenever that changes, so the page font is the widget's.
    setFont(PageFont());

    FBar = new QWidget(this);
    FBar->setObjectName("parts");
    // The bar is the window's, not the page's: it takes the window's font, not the page font.
    FBar->setFont(QApplication::font());
    FBar->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(FBar);
    row->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const QString& text, const QString& tip, auto go) {
        auto* b = new QToolButton(FBar);
        b->setText(text);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, go);
        row->addWidget(b);
        return b;
    };
    FFirst = button("First", "The first rows", [this] { ShowPart(0); });
    FPrevious = button("Previous", "The rows before these", [this] { ShowPart(FPart - 1); });
    FBarText = new QLabel(FBar);
    FBarText->setAlignment(Qt::AlignCenter);
    row->addWidget(FBarText, 1);
    FNext = button("Next", "The rows after these", [this] { ShowPart(FPart + 1); });
    FLast = button("Last", "The last rows", [this] { ShowPart(PartCount() - 1); });
    FBar->hide();

    // A selection of its own ends Select All over every part.
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (!WholeSelected())
            FAllParts = false;
    });
}

void THtmlView::LoadFromFile(const std::string& path)
{
    // Read afresh each time: the page file keeps its name while its page changes.
    const std::string bytes = ReadFileBytes(path);
    FParts.reset();
    // The renderer keeps the blank of a CR or of the last line end as text at the end of a block.
    QString html = DecodeBytes(bytes).replace("\r\n", "\n");
    while (!html.isEmpty() && html.back().isSpace())
        html.chop(1);
    ShowHtml(html);
    UpdateBar();
}

void THtmlView::LoadFromLines(TPage page, const std::string&)
{
    if (const std::optional<TBigTable> table = FindBigTable(page, FWholeUpTo)) {
        FParts = TParts{std::move(page), *table};
        FAllParts = false;
        ShowPart(0);
        return;
    }
    FParts.reset();
    ShowHtml(PageLines(page, 0, qsizetype(page.size())).join(u'\n'));
    UpdateBar();
}

void THtmlView::ShowHtml(const QString& html)
{
    setHtml(html);
    clearHistory();
}

qsizetype THtmlView::PartCount() const
{
    if (!FParts)
        return 0;
    const qsizetype rows = FParts->Table.RowsEnd - FParts->Table.RowsBegin - 1;
    return (rows + FRowsPerPart - 1) / FRowsPerPart;
}

void THtmlView::ShowPart(qsizetype part, bool atEnd)
{
    if (!FParts || part < 0 || part >= PartCount())
        return;
    const TPage& page = FParts->Page;
    const TBigTable& table = FParts->Table;
    const qsizetype from = table.RowsBegin + 1 + part * FRowsPerPart;
    const qsizetype to = std::min(from + FRowsPerPart, table.RowsEnd);
    const bool all = FAllParts;
    FPart = part;
    ShowHtml((PageLines(page, 0, table.RowsBegin + 1) + PageLines(page, from, to) +
              PageLines(page, table.RowsEnd, qsizetype(page.size())))
                 .join(u'\n'));
    if (atEnd) {
        // The view learns the laid-out height among later events; the document knows it now.
        QScrollBar* bar = verticalScrollBar();
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        layout->blockBoundingRect(document()->lastBlock()); // lays the page out to its end
        const qreal height = layout->documentSize().height();
        bar->setMaximum(std::max(0, int(std::ceil(height)) - viewport()->height()));
        bar->setValue(bar->maximum());
    }
    if (all) {
        selectAll();
        FAllParts = true;
    }
    UpdateBar();
}

void THtmlView::UpdateBar()
{
    const qsizetype parts = PartCount();
    if (parts == 0) {
        FBar->hide();
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    const TBigTable& table = FParts->Table;
    const qsizetype rows = table.RowsEnd - table.RowsBegin - 1;
    const qsizetype first = FPart * FRowsPerPart + 1;
    FBarText->setText(QString("Rows %1 to %2 of %3")
                          .arg(Count(first), Count(std::min(first + FRowsPerPart - 1, rows)), Count(rows)));
    FFirst->setEnabled(FPart > 0);
    FPrevious->setEnabled(FPart > 0);
    FNext->setEnabled(FPart + 1 < parts);
    FLast->setEnabled(FPart + 1 < parts);
    setViewportMargins(0, 0, 0, FBar->sizeHint().height());
    FBar->show();
    PlaceBar();
}

// Below the page, above the horizontal scroll bar when there is one.
void THtmlView::PlaceBar()
{
    const QRect page = viewport()->geometry();
    FBar->setGeometry(page.left(), page.bottom() + 1, page.width(), FBar->sizeHint().height());
}

bool THtmlView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::Resize && FBar->isVisible())
        PlaceBar();
    return QTextBrowser::viewportEvent(e);
}

bool THtmlView::ScrollPastPart(bool down)
{
    const QScrollBar* bar = verticalScrollBar();
    if (!FParts || (down ? bar->value() < bar->maximum() : bar->value() > bar->minimum()))
        return false;
    const qsizetype next = FPart + (down ? 1 : -1);
    if (next < 0 || next >= PartCount())
        return false;
    ShowPart(next, !down);
    return true;
}

void THtmlView::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    if (delta != 0 && !(e->modifiers() & Qt::ControlModifier) && ScrollPastPart(delta < 0)) {
        e->accept();
        return;
    }
    QTextBrowser::wheelEvent(e);
}

void THtmlView::keyPressEvent(QKeyEvent* e)
{
    if (FParts) {
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        switch (e->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Down:
            if (ScrollPastPart(true))
                return e->accept();
            break;
        case Qt::Key_PageUp:
        case Qt::Key_Up:
            if (ScrollPastPart(false))
                return e->accept();
            break;
        case Qt::Key_Home:
            if (ctrl && FPart > 0) {
                ShowPart(0);
                return e->accept();
            }
            break;
        case Qt::Key_End:
            if (ctrl && FPart + 1 < PartCount()) {
                ShowPart(PartCount() - 1, true);
                return e->accept();
            }
            break;
        default:
            break;
        }
    }
    QTextBrowser::keyPressEvent(e);
}

void THtmlView::SelectAll()
{
    selectAll();
    FAllParts = FParts.has_value();
}

bool THtmlView::WholeSelected() const
{
    const QTextCursor selection = textCursor();
    return selection.hasSelection() && selection.selectionStart() == 0 &&
           selection.selectionEnd() >= document()->characterCount() - 1;
}

QString THtmlView::SelectionText() const
{
    if (!FParts || !FAllParts || !WholeSelected())
        return QTextDocumentFragment(textCursor()).toPlainText();
    const TBigTable& table = FParts->Table;
    if (std::optional<QString> text =
            WholePageText(FParts->Page, table, *document(), table.RowsBegin + 1 + FPart * FRowsPerPart))
        return *text;
    // Rows of other kinds than the page builders write: the whole page is read.
    TPageDocument whole;
    whole.setHtml(PageLines(FParts->Page, 0, qsizetype(FParts->Page.size())).join(u'\n'));
    return whole.toPlainText();
}

void THtmlView::CopySelection()
{
    QGuiApplication::clipboard()->setText(SelectionText());
}

QMimeData* THtmlView::createMimeDataFromSelection() const
{
    if (FParts && FAllParts && WholeSelected()) {
        // The shown part's markup would be only a part of the page.
        auto* data = new QMimeData;
        data->setText(SelectionText());
        return data;
    }
    return QTextBrowser::createMimeDataFromSelection();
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
