#include "BrowseView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <tuple>

#include "PageDocument.h"

namespace {
// Cell padding and border as the page's table has them.
constexpr int CellPadding = 8;
// A browser measures every cell; these many rows, the first ones and some spread over the rest,
// tell the widths and the row height of any list as well.
constexpr int SampleRows = 400;

// The core's UTF-8 as text; a name may start with a byte-order mark, which is a character there.
QString Text(const std::string& utf8)
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(utf8);
}

size_t LongestWord(std::string_view text)
{
    size_t longest = 0, word = 0;
    for (const char c : text) {
        word = c == ' ' || c == '/' || c == '-' ? 0 : word + 1;
        longest = std::max(longest, word);
    }
    return longest;
}

// The first rows, rows spread over the rest, and the rows with the longest word of each field: no
// column is made narrower than a word of the list.
std::vector<int> SampledRows(const std::vector<TBrowseRow>& rows)
{
    const int count = int(rows.size());
    std::vector<int> sample;
    for (int i = 0; i < std::min(count, SampleRows / 2); ++i)
        sample.push_back(i);
    if (count > SampleRows / 2)
        for (int i = 1; i <= SampleRows / 2; ++i)
            sample.push_back(SampleRows / 2 + int(qint64(count - 1 - SampleRows / 2) * i / (SampleRows / 2)));
    for (const auto field : {&TBrowseRow::Name, &TBrowseRow::Origin, &TBrowseRow::Meaning}) {
        size_t longest = 0;
        int at = -1;
        for (int row = 0; row < count; ++row)
            if (const size_t word = LongestWord(rows[size_t(row)].*field); word > longest)
                std::tie(longest, at) = std::pair(word, row);
        if (at >= 0)
            sample.push_back(at);
    }
    return sample;
}
} // namespace

TBrowseModel::TBrowseModel(TBrowseResult browse, QObject* parent)
    : QAbstractTableModel(parent), FBrowse(std::move(browse)), FColumns(BrowseColumns(FBrowse.List))
{
}

int TBrowseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FBrowse.Rows.size());
}

int TBrowseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TBrowseModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Text(BrowseCellText(FBrowse.List, FBrowse.Rows[size_t(index.row())], size_t(index.column())));
}

QVariant TBrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(FColumns[size_t(section)].Title);
}

TBrowseView::TBrowseView(QWidget* parent) : QTableView(parent)
{
    setFont(PageFont());
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(SelectRows);
    setWordWrap(true);
    setTabKeyNavigation(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    // Every row the same height: a million rows are placed without being measured.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    QFont bold = font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    // The page's header row: bold titles centred on silver, in bordered cells on white.
    setStyleSheet(
        "QTableView { background: white; color: black; gridline-color: gray;"
        " selection-background-color: palette(highlight); selection-color: palette(highlighted-text); }"
        "QHeaderView::section { background: silver; color: black; padding: 2px;"
        " border: 1px solid gray; border-left: 0px; border-top: 0px; }");
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TBrowseView::ShowBrowse(TBrowseResult browse)
{
    QAbstractItemModel* old = model();
    FModel = new TBrowseModel(std::move(browse), this);
    setModel(FModel);
    delete old;
    FitColumns();
    // Keys move from the first row at once, Ctrl+End to the last.
    selectionModel()->setCurrentIndex(FModel->index(0, 0), QItemSelectionModel::NoUpdate);
    scrollToTop();
}

void TBrowseView::Clear()
{
    QAbstractItemModel* old = model();
    setModel(nullptr);
    FModel = nullptr;
    delete old;
}

void TBrowseView::CopyAll()
{
    selectAll();
    QGuiApplication::clipboard()->setText(
        FModel ? QString::fromStdString(BrowsePageText(FModel->Browse().List, FModel->Browse().Rows))
               : QString());
}

void TBrowseView::CopySelection()
{
    std::vector<int> rows;
    if (FModel)
        for (const QItemSelectionRange& range : selectionModel()->selection())
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (FModel && !rows.empty() && int(rows.size()) == FModel->rowCount())
        return CopyAll();
    std::string text;
    for (const int row : rows) {
        if (!text.empty() || row != rows.front())
            text += '\n';
        text += BrowseRowText(FModel->Browse().List, FModel->Browse().Rows[size_t(row)]);
    }
    QGuiApplication::clipboard()->setText(Text(text));
}

void TBrowseView::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    FitColumns();
}

// The automatic table layout of a browser over the sampled rows: a column is never narrower than
// its longest word, a column asking for a share of the width gets it when there is room, and the
// others take what is left up to their widest text. Rows are as tall as the tallest sampled one.
void TBrowseView::FitColumns()
{
    if (!FModel)
        return;
    const std::vector<TBrowseColumn>& columns = FModel->Columns();
    const size_t count = columns.size();
    const std::vector<int> sample = SampledRows(FModel->Browse().Rows);
    const QFontMetrics body(font()), bold(horizontalHeader()->font());
    std::vector<int> least(count), widest(count), width(count);
    for (size_t c = 0; c < count; ++c) {
        least[c] = widest[c] = bold.horizontalAdvance(columns[c].Title);
        for (const int row : sample) {
            const QString text = FModel->data(FModel->index(row, int(c))).toString();
            widest[c] = std::max(widest[c], body.horizontalAdvance(text));
            // Words run from one line-break opportunity to the next ("Ann/Anna" is two).
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
            for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0;
                 from = to, to = breaks.toNextBoundary())
                least[c] = std::max(least[c], body.horizontalAdvance(text.mid(from, to - from).trimmed()));
        }
        least[c] += CellPadding;
        widest[c] += CellPadding;
    }
    const int room = viewport()->width();
    int used = 0, give = 0;
    for (size_t c = 0; c < count; ++c) {
        width[c] = std::max(least[c], room * columns[c].Percent / 100);
        used += width[c];
        give += width[c] - least[c];
    }
    if (used > room) {
        // Too wide: the shares give way down to the longest words.
        const int over = std::min(used - room, give);
        for (size_t c = 0; c < count && give > 0; ++c)
            width[c] -= int(qint64(over) * (width[c] - least[c]) / give);
    } else {
        // Room to spare: the columns without a share grow to their widest text, the last takes the rest.
        int spare = room - used;
        for (size_t c = 0; c < count; ++c)
            if (columns[c].Percent == 0) {
                const int grow = std::clamp(widest[c] - width[c], 0, spare);
                width[c] += grow;
                spare -= grow;
            }
        width.back() += spare;
    }
    int height = body.height();
    for (size_t c = 0; c < count; ++c) {
        horizontalHeader()->resizeSection(int(c), width[c]);
        const QRect cell(0, 0, width[c] - CellPadding, 1 << 20);
        for (const int row : sample)
            height = std::max(height, body.boundingRect(cell, Qt::TextWordWrap,
                                                        FModel->data(FModel->index(row, int(c))).toString())
                                          .height());
    }
    verticalHeader()->setDefaultSectionSize(height + CellPadding);
}
