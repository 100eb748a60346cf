#include "HtmlView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocumentFragment>

#include "ByteText.h"
#include "Files.h"
#include "PageDocument.h"
#include "PageOutput.h"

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
    // Right clicks open the window's menu in place of the browser's own.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void THtmlView::LoadFromFile(const std::string& path)
{
    // Read afresh each time: the page file keeps its name while its page changes.
    ShowBytes(ReadFileBytes(path));
}

void THtmlView::LoadFromLines(const TPage& page, const std::string&)
{
    ShowBytes(PageBytes(page));
}

void THtmlView::ShowBytes(const std::string& bytes)
{
    // The renderer keeps the blank of a CR or of the last line end as text at the end of a block.
    QString html = DecodeBytes(bytes).replace("\r\n", "\n");
    while (!html.isEmpty() && html.back().isSpace())
        html.chop(1);
    setHtml(html);
    clearHistory();
}

void THtmlView::CopySelection()
{
    QGuiApplication::clipboard()->setText(textCursor().selection().toPlainText());
}

// An empty QVariant would let the document read a local file by itself; empty bytes stop it.
QVariant THtmlView::loadResource(int, const QUrl&)
{
    return QByteArray();
}
