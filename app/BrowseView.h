#pragma once
#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

#include "Session.h"

// The rows of a browse list, read cell by cell as the view asks: a million rows cost nothing until
// they are scrolled to. The rows are views into the database the result keeps alive.
class TBrowseModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TBrowseModel(TBrowseResult browse, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const TBrowseResult& Browse() const { return FBrowse; }
    const std::vector<TBrowseColumn>& Columns() const { return FColumns; }

private:
    TBrowseResult FBrowse;
    std::vector<TBrowseColumn> FColumns;
};

// A browse page as a table with the page's look: its header row, its font, its column widths as a
// browser gives them, every row reached by scrolling.
class TBrowseView : public QTableView
{
    Q_OBJECT

public:
    explicit TBrowseView(QWidget* parent = nullptr);

    void ShowBrowse(TBrowseResult browse);
    // Lets the list go.
    void Clear();
    // The page's text, the whole page selected: Copy To.
    void CopyAll();
    // The selected rows' text, the page's when every row is selected: Copy.
    void CopySelection();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FitColumns();

    TBrowseModel* FModel = nullptr;
};
