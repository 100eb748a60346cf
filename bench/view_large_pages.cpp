// How long a browse page of many surnames takes to show in the view, in a real window: the page
// built by the core, then from the view's call until the first rows are painted, and the longest
// time the event loop was blocked meanwhile (gaps between the ticks of a 10 ms timer); Copy To at
// once after the command; going to the last part and on to the next. --whole shows the page in one
// document, as a plain text browser would.
//
//   view_large_pages [--whole] [--part ROWS] [--shots DIR] [--size WxH] [ROWS...]   (default 1000 10000
//   100000)
//   view_large_pages [options] --list male|female|surnames|any DBDIR   (that list of a database folder)
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "BrowsePages.h"
#include "Files.h"
#include "HtmlView.h"
#include "TextLines.h"

namespace {
// The random source the benchmarks' database objects draw from.
TRandom Source;

// The lines of a file, each copied into a text of its own.
std::vector<std::string> FileLines(const std::string& path)
{
    std::vector<std::string> lines;
    ForEachLine(TextBeforeNul(ReadFileBytes(path)), [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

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
    const std::vector<std::string> shipped = FileLines(TESSARIN_SOURCE_DB "/LastNames.dat");
    std::ofstream list(dir.filePath("LastNames.dat").toStdString(), std::ios::binary);
    for (int i = 0; i < rows; ++i) {
        std::string line = shipped[i % shipped.size()];
        if (i >= int(shipped.size()))
            line.insert(line.find('|'), std::to_string(i / shipped.size()));
        list << line << "\r\n";
    }
    list.close();
    TNoMessages messages;
    const TNameDatabase db(QFile::encodeName(dir.path()).toStdString() + "/", messages);
    return BuildBrowsePage(TBrowseList::Surnames, *BrowseRows(TBrowseList::Surnames, db));
}

TPage ListPage(const QString& list, const QString& folder)
{
    const QMap<QString, TBrowseList> lists{{"male", TBrowseList::Male},
                                           {"female", TBrowseList::Female},
                                           {"surnames", TBrowseList::Surnames},
                                           {"any", TBrowseList::Any}};
    if (!lists.contains(list))
        throw std::runtime_error("no such list: " + list.toStdString());
    TNoMessages messages;
    const TNameDatabase db(QFile::encodeName(folder).toStdString() + "/", messages);
    const auto rows = BrowseRows(lists[list], db);
    if (!rows)
        throw std::runtime_error("the folder has no such list file");
    return BuildBrowsePage(lists[list], *rows);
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

qint64 Settle(TGapMeter& gaps)
{
    QTest::qWait(100);
    return gaps.Longest();
}

// rows is 0 for the page of list in folder.
void Measure(int rows, qsizetype partRows, const QString& shots, QSize size, const QString& list = {},
             const QString& folder = {})
{
    QElapsedTimer clock;
    clock.start();
    const TPage page = rows > 0 ? SurnamePage(rows) : ListPage(list, folder);
    if (rows == 0)
        rows = int(page.size());
    const qint64 built = clock.elapsed();
    THtmlView view;
    if (partRows > 0)
        view.SetRowsPerPart(partRows);
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        throw std::runtime_error("the window did not show");
    view.LoadFromLines({"<p>Start</p>"}, "");
    QTest::qWait(200);

    TPaintWatch paints(clock);
    view.viewport()->installEventFilter(&paints);
    TGapMeter gaps;
    QTest::qWait(50);
    // The window hands its page over; the copy is made before the clock starts.
    TPage handed = page;
    gaps.Reset();
    paints.Arm();
    clock.restart();
    view.LoadFromLines(std::move(handed), "");
    const qint64 returned = clock.elapsed();
    while (paints.At() < 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 painted = paints.At();
    const qint64 longest = Settle(gaps);
    std::printf(
        "%7d rows, parts of %lld rows: page built by the core %5lld ms; view: call %5lld ms, first paint "
        "%5lld ms, longest block %5lld ms (part height %.0f px, %lld parts)\n",
        rows, qlonglong(view.PartCount() > 0 ? view.RowsPerPart() : 0), built, returned, painted, longest,
        view.document()->documentLayout()->documentSize().height(), qlonglong(view.PartCount()));
    std::fflush(stdout);

    // Copy To at once after the command.
    view.LoadFromLines({"<p>Again</p>"}, "");
    QApplication::processEvents();
    handed = page;
    clock.restart();
    view.LoadFromLines(std::move(handed), "");
    const qint64 loaded = clock.elapsed();
    view.SelectAll();
    view.CopySelection();
    const qint64 copied = clock.elapsed() - loaded;
    std::printf("%7d rows        Copy To at once: %lld ms after the page (%lld characters)\n", rows, copied,
                qint64(QGuiApplication::clipboard()->text().size()));
    std::fflush(stdout);

    if (view.PartCount() > 1) {
        // Each move on its own, with the event loop running between them.
        gaps.Reset();
        clock.restart();
        view.ShowPart(view.PartCount() - 1, true);
        const qint64 last = clock.elapsed();
        qint64 longest = Settle(gaps);
        view.ShowPart(0);
        QTest::qWait(100);
        gaps.Reset();
        clock.restart();
        view.ShowPart(1);
        const qint64 next = clock.elapsed();
        longest = std::max(longest, Settle(gaps));
        std::printf(
            "%7d rows        last part at its end: %lld ms; next part: %lld ms; longest block %lld ms\n",
            rows, last, next, longest);
        std::fflush(stdout);
    }
    if (!shots.isEmpty()) {
        const QString name = QString("rows%1-%2").arg(rows).arg(partRows);
        view.ShowPart(0);
        Shoot(view, shots, name + "-top");
        view.ShowPart(std::max<qsizetype>(view.PartCount() - 1, 0), true);
        Shoot(view, shots, name + "-end");
    }
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qsizetype partRows = 0; // the view's own
    QString shots;
    QSize size(487, 322);
    QList<int> counts;
    QString list;
    QString folder;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--whole")
            partRows = std::numeric_limits<int>::max();
        else if (arg == "--part" && i + 1 < argc)
            partRows = QString::fromLocal8Bit(argv[++i]).toLongLong();
        else if (arg == "--shots" && i + 1 < argc)
            shots = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--size" && i + 1 < argc) {
            const QStringList wh = QString::fromLocal8Bit(argv[++i]).split('x');
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else if (arg == "--list" && i + 2 < argc) {
            list = QString::fromLocal8Bit(argv[++i]);
            folder = QString::fromLocal8Bit(argv[++i]);
        } else
            counts.append(arg.toInt());
    }
    if (counts.isEmpty() && list.isEmpty())
        counts = {1000, 10000, 100000};
    std::printf("platform %s, view %dx%d\n", qPrintable(QGuiApplication::platformName()), size.width(),
                size.height());
    try {
        for (const int rows : counts)
            Measure(rows, partRows, shots, size);
        if (!list.isEmpty())
            Measure(0, partRows, shots, size, list, folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
