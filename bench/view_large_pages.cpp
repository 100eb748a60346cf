// How long a browse page of many surnames takes to show in the view, in a real window: from the
// call until the first rows are painted, until the whole page is read in, until its layout is
// complete, and the longest time the event loop was blocked meanwhile (gaps between the ticks of a
// 10 ms timer). A run with --whole shows the page in one go, as the view did before it read long
// pages in the background.
//
//   view_large_pages [--whole] [--shots DIR] [--size WxH] [ROWS...]   (default 1000 10000 100000)
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "BrowsePages.h"
#include "Files.h"
#include "HtmlView.h"

namespace {
class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

// The shipped surnames over and over, each round's names made distinct by a number.
TPage SurnamePage(int rows)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !QFile::copy(TESSARIN_SOURCE_DB "/Numerology.ini", dir.filePath("Numerology.ini")))
        throw std::runtime_error("cannot prepare a database folder");
    const std::vector<std::string> shipped = LoadLines(TESSARIN_SOURCE_DB "/LastNames.dat");
    std::ofstream list(dir.filePath("LastNames.dat").toStdString(), std::ios::binary);
    for (int i = 0; i < rows; ++i) {
        std::string line = shipped[i % shipped.size()];
        if (i >= int(shipped.size()))
            line.insert(line.find('|'), std::to_string(i / shipped.size()));
        list << line << "\r\n";
    }
    list.close();
    TNoMessages messages;
    return *BuildBrowsePage(TBrowseList::Surnames,
                            TNameDatabase(QFile::encodeName(dir.path()).toStdString() + "/", messages));
}

// Records the longest gap between the ticks of a 10 ms timer.
class TGapMeter : public QObject
{
public:
    TGapMeter()
    {
        connect(&FTimer, &QTimer::timeout, this, [this] { FLongest = std::max(FLongest, FSince.restart()); });
        FTimer.start(10);
        FSince.start();
    }
    void Reset()
    {
        FLongest = 0;
        FSince.restart();
    }
    qint64 Longest() const { return FLongest; }

private:
    QTimer FTimer;
    QElapsedTimer FSince;
    qint64 FLongest = 0;
};

// The time of the first paint of the view's viewport after Arm.
class TPaintWatch : public QObject
{
public:
    explicit TPaintWatch(const QElapsedTimer& clock) : FClock(clock) {}
    void Arm() { FAt = -1; }
    qint64 At() const { return FAt; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && FAt < 0)
            FAt = FClock.elapsed();
        return false;
    }

private:
    const QElapsedTimer& FClock;
    qint64 FAt = -1;
};

void Shoot(THtmlView& view, const QString& dir, const QString& name)
{
    QApplication::processEvents();
    view.grab().save(QDir(dir).filePath(name + ".png"));
}

// Scrolls so that the meeting of the first two pieces (row rowsPerChunk of the table) is in the
// middle of the view.
void ScrollToSeam(THtmlView& view, int rowsPerChunk)
{
    QTextTable* second = nullptr;
    int seen = 0;
    for (QTextFrame* frame : view.document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame); table && seen++ == 1)
            second = table;
    if (!second || second->rows() < 1)
        return;
    const QRectF first = view.document()->documentLayout()->blockBoundingRect(
        second->cellAt(0, 0).firstCursorPosition().block());
    QApplication::processEvents();
    view.verticalScrollBar()->setValue(int(first.top()) - view.viewport()->height() / 2);
    (void)rowsPerChunk;
}

void Measure(int rows, bool whole, const QString& shots, QSize size)
{
    const TPage page = SurnamePage(rows);
    THtmlView view;
    THtmlView::TLoadLimits limits;
    if (whole)
        limits.MinRows = std::numeric_limits<qsizetype>::max();
    view.SetLoadLimits(limits);
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        throw std::runtime_error("the window did not show");
    view.LoadFromLines({"<p>Start</p>"}, "");
    QTest::qWait(200);

    QElapsedTimer clock;
    TPaintWatch paints(clock);
    view.viewport()->installEventFilter(&paints);
    TGapMeter gaps;
    QTest::qWait(50);
    gaps.Reset();
    paints.Arm();
    clock.start();
    view.LoadFromLines(page, "");
    const qint64 returned = clock.elapsed();
    qint64 whole_at = view.IsLoading() ? -1 : returned;
    // The layout has reached the end once the page's last block has lines (a new layout clears them).
    const auto laidOut = [&] { return view.document()->lastBlock().layout()->lineCount() > 0; };
    qint64 settled = whole_at >= 0 && laidOut() ? returned : -1;
    while (settled < 0 || paints.At() < 0) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (whole_at < 0 && !view.IsLoading())
            whole_at = clock.elapsed();
        if (whole_at >= 0 && settled < 0 && laidOut())
            settled = clock.elapsed();
        if (clock.elapsed() > 600000)
            throw std::runtime_error("the page did not settle");
    }
    QTest::qWait(100);
    const qint64 longest = gaps.Longest();
    const qreal height = view.document()->documentLayout()->documentSize().height();
    std::printf("%7d rows %-6s  call %6lld ms  first paint %6lld ms  whole page read %6lld ms  "
                "layout complete %6lld ms  longest block %6lld ms  (height %.0f px, scroll max %d)\n",
                rows, whole ? "whole" : "steps", returned, paints.At(), whole_at, settled, longest, height,
                view.verticalScrollBar()->maximum());
    std::fflush(stdout);

    if (!whole) {
        // Copy To at once after the command, and the page then shown whole with all selected.
        view.LoadFromLines({"<p>Again</p>"}, "");
        QApplication::processEvents();
        clock.restart();
        view.LoadFromLines(page, "");
        const qint64 loaded = clock.elapsed();
        view.SelectAll();
        view.CopySelection();
        const qint64 copied = clock.elapsed() - loaded;
        const bool waited = !view.IsLoading();
        gaps.Reset();
        while (view.IsLoading())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        while (!laidOut())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::printf("%7d rows        select all and copy at once: %lld ms (%s), %lld characters; then "
                    "read and laid out with all selected, longest block %lld ms\n",
                    rows, copied, waited ? "waited for the page" : "while the page is read",
                    qint64(QGuiApplication::clipboard()->text().size()), gaps.Longest());
        std::fflush(stdout);
        // The scroll thumb held at the end of its range while the page is laid out.
        view.LoadFromLines(page, "");
        view.FinishLoading();
        gaps.Reset();
        clock.restart();
        const auto laidOutNow = [&] { return view.document()->lastBlock().layout()->lineCount() > 0; };
        while (!laidOutNow()) {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        std::printf("%7d rows        thumb held at the end: laid out in %lld ms, longest block %lld ms\n",
                    rows, clock.elapsed(), gaps.Longest());
        std::fflush(stdout);

        // Narrowing the window with the end of the page in view.
        QTest::qWait(100);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() * 9 / 10);
        QTest::qWait(100);
        const QPoint inTable(10, 10);
        const QString place = view.cursorForPosition(inTable).block().text();
        gaps.Reset();
        clock.restart();
        view.resize(view.width() - 60, view.height());
        const qint64 resized = clock.elapsed();
        while (view.cursorForPosition(inTable).block().text() != place && clock.elapsed() < 600000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 back = clock.elapsed();
        while (!laidOutNow())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::printf(
            "%7d rows        narrowed at 90%%: resize %lld ms, back at the place %lld ms, laid out %lld ms, "
            "longest block %lld ms\n",
            rows, resized, back, clock.elapsed(), gaps.Longest());
        std::fflush(stdout);
        view.resize(size);
        QTest::qWait(50);

        // A short page in place of the long one, whose document goes meanwhile.
        gaps.Reset();
        clock.restart();
        view.LoadFromLines({"<p>Short</p>"}, "");
        const qint64 replaced = clock.elapsed();
        QTest::qWait(500);
        std::printf("%7d rows        replaced by a short page: call %lld ms, longest block %lld ms\n", rows,
                    replaced, gaps.Longest());
        std::fflush(stdout);
        view.LoadFromLines(page, "");
        view.FinishLoading();
    }
    if (!shots.isEmpty()) {
        const QString name = QString("rows%1-%2").arg(rows).arg(whole ? "whole" : "steps");
        view.verticalScrollBar()->setValue(0);
        Shoot(view, shots, name + "-top");
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        Shoot(view, shots, name + "-middle");
        ScrollToSeam(view, int(limits.RowsPerChunk));
        Shoot(view, shots, name + "-seam");
    }
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool whole = false;
    QString shots;
    QSize size(487, 322);
    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--whole")
            whole = true;
        else if (arg == "--shots" && i + 1 < argc)
            shots = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--size" && i + 1 < argc) {
            const QStringList wh = QString::fromLocal8Bit(argv[++i]).split('x');
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else
            counts.append(arg.toInt());
    }
    if (counts.isEmpty())
        counts = {1000, 10000, 100000};
    std::printf("platform %s, view %dx%d\n", qPrintable(QGuiApplication::platformName()), size.width(),
                size.height());
    try {
        for (const int rows : counts)
            Measure(rows, whole, shots, size);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
