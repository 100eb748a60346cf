#pragma once
#include <QTextBrowser>

#include <optional>
#include <string>

#include "Page.h"
#include "PageParts.h"

class QLabel;
class QMenu;
class QToolButton;

// The view in which every page is shown: a plain HTML renderer that follows no link, loads no
// external resource and keeps no history.
//
// A page whose table has more rows than are shown whole is shown a part at a time, each part the
// page with the header and a run of the table's rows: one document can only be laid out to a
// limited height, and a table is laid out in one go, so a part is kept small enough to be laid out
// in a fraction of a second. A bar below the page says which rows are
// shown and moves between the parts; scrolling on past either end of a part does too.
class THtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THtmlView(QWidget* parent = nullptr);

    // Right clicks open this menu in place of the browser's own.
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

    // Shows the file's page; throws EFOpenError when it cannot be read.
    void LoadFromFile(const std::string& path);
    // Shows the page's lines, each followed by CR LF. The base reference is kept for the
    // interface's sake: pages carry no relative references.
    void LoadFromLines(TPage page, const std::string& base);
    // Both act on the whole page, all its parts.
    void SelectAll();
    // Only the plain text of the selection goes to the clipboard, an empty text when none.
    void CopySelection();

    // A table of more than rows rows is shown rows at a time.
    void SetRowsPerPart(qsizetype rows) { FWholeUpTo = FRowsPerPart = std::max<qsizetype>(rows, 1); }
    qsizetype RowsPerPart() const { return FRowsPerPart; }
    // 0 for a page shown whole.
    qsizetype PartCount() const;
    qsizetype Part() const { return FPart; }
    // Shows the part, at its top or at its end.
    void ShowPart(qsizetype part, bool atEnd = false);

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    struct TParts
    {
        TPage Page;
        TBigTable Table;
    };

    void ShowHtml(const QString& html);
    void ShowParts(const TPage& page, const TBigTable& table);
    void PlaceBar();
    void UpdateBar();
    // Moves to the next part past the end the reader scrolls on over; true when it did.
    bool ScrollPastPart(bool down);
    bool WholeSelected() const;
    QString SelectionText() const;

    QMenu* FPopupMenu = nullptr;
    // The shipped lists are shown whole.
    qsizetype FWholeUpTo = 3000;
    qsizetype FRowsPerPart = 1000;
    std::optional<TParts> FParts;
    qsizetype FPart = 0;
    // Select All on a page in parts selects every part: each part shown is selected whole.
    bool FAllParts = false;
    QWidget* FBar = nullptr;
    QLabel* FBarText = nullptr;
    QToolButton* FFirst = nullptr;
    QToolButton* FPrevious = nullptr;
    QToolButton* FNext = nullptr;
    QToolButton* FLast = nullptr;
};
