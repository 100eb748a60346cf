#pragma once
#include <QTextBrowser>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

#include "Page.h"

class QMenu;
class TPageBuild;
class TTableChunks;
struct TBigTable;
struct TPageStyle;

// The view in which every page is shown: a plain HTML renderer that follows no link, loads no
// external resource and keeps no history.
//
// A page with one long table (a browse page) is shown in steps: its first rows at once, the whole
// page once a worker thread has read it, with the table cut into consecutive tables of equal
// columns so that the layout, which takes a table in one go, can go on between events.
class THtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THtmlView(QWidget* parent = nullptr);
    ~THtmlView() override;

    // Right clicks open this menu in place of the browser's own.
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

    // Shows the file's page; throws EFOpenError when it cannot be read.
    void LoadFromFile(const std::string& path);
    // Shows the page's lines, each followed by CR LF. The base reference is kept for the
    // interface's sake: pages carry no relative references.
    void LoadFromLines(const TPage& page, const std::string& base);
    // Both act on the whole page, one still being read too. The copy waits for the page only when
    // the text it needs cannot be known from the page's lines.
    void SelectAll();
    // Only the plain text of the selection goes to the clipboard, an empty text when none.
    void CopySelection();

    // Whether the page shown is a first part of one still being read.
    bool IsLoading() const { return FBuild != nullptr; }
    // Waits for the page being read and shows it whole.
    void FinishLoading();
    // Waits until no worker reads a page, one replaced meanwhile too; what a replaced page's worker
    // hands back then waits among the events, to be dropped.
    void WaitForWorkers() { FBuilders.waitForDone(); }

    // When a page is read in the background and in what pieces.
    struct TLoadLimits
    {
        qsizetype MinRows = 1000;     // rows of one table from which a page is read in the background
        qsizetype RowsPerChunk = 500; // rows of each piece of the table
        qsizetype PreviewRows = 100;  // rows shown at once
    };
    void SetLoadLimits(const TLoadLimits& limits) { FLimits = limits; }

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void ShowBytes(std::string_view bytes);
    void ShowHtml(const QString& html);
    void StartBuild(const TPage& page, const TBigTable& table);
    void BuildDone(const std::shared_ptr<TPageBuild>& build);
    void ShowBuilt(TPageBuild& build);
    void CancelBuild();
    TPageStyle Style() const;
    QString SelectionText() const;
    std::optional<QString> SelectionTextWhileLoading() const;
    void PaintSeams(const QRect& exposed);
    void ReturnTo(int position, int offset);
    void FollowLayout();

    QMenu* FPopupMenu = nullptr;
    TLoadLimits FLimits;
    std::shared_ptr<TPageBuild> FBuild;
    std::unique_ptr<TTableChunks> FChunks;
    // While a long page is laid out: the scroll range ends where the layout has got to (reaching
    // past it would lay out everything up to there at once), and the reader's place, once laid
    // out, is shown again.
    QTimer FLayoutWatch;
    int FReturnTo = -1;
    int FReturnOffset = 0;
    // Last, so that it is gone first: its destruction waits for the workers.
    QThreadPool FBuilders;
};
