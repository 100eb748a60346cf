#include "HtmlView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTextDocumentFragment>

#include "Errors.h"
#include "PageOutput.h"
#include "PageText.h"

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
}

void THtmlView::LoadFromFile(const std::string& path)
{
    // Read afresh each time: the page file keeps its name while its page changes.
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(path, file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(path, file.errorString().toStdString());
    ShowBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void THtmlView::LoadFromLines(const TPage& page, const std::string&)
{
    ShowBytes(PageBytes(page));
}

void THtmlView::ShowBytes(std::string_view bytes)
{
    // The renderer keeps the blank of a CR or of the last line end as text at the end of a block.
    QString html = DecodePageBytes(bytes).replace("\r\n", "\n");
    while (!html.isEmpty() && html.back().isSpace())
        html.chop(1);
    setHtml(html);
    clearHistory();
}

void THtmlView::SelectAll()
{
    selectAll();
}

void THtmlView::CopySelection()
{
    QGuiApplication::clipboard()->setText(QTextDocumentFragment(textCursor()).toPlainText());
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
