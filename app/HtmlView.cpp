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
// The renderer keeps the blank of a line break at the end of a block, where nobody sees it.
QString TrimLineEnds(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1] == u' ')
            --end;
        line.truncate(end);
    }
    return lines.join(u'\n');
}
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
    document()->setDefaultFont(QFont("Times New Roman", 12));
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
    // A CR would stand as a character of its own inside <pre>.
    setHtml(DecodePageBytes(bytes).replace("\r\n", "\n"));
    clearHistory();
}

void THtmlView::SelectAll()
{
    selectAll();
}

void THtmlView::CopySelection()
{
    QGuiApplication::clipboard()->setText(TrimLineEnds(QTextDocumentFragment(textCursor()).toPlainText()));
}

QVariant THtmlView::loadResource(int, const QUrl&)
{
    return {};
}

void THtmlView::contextMenuEvent(QContextMenuEvent* e)
{
    if (FPopupMenu)
        FPopupMenu->popup(e->globalPos());
    e->accept();
}
