/*
 * Makes a column of exclusive radio buttons act as one control. The selection lives in the buttons
 * themselves: ItemIndex looks for the checked one, and FocusItem builds on it to choose both the
 * button Tab reaches and the one the caption's accelerator focuses. Adding or toggling an item
 * refreshes the tab stop; adding one or resizing the group places the buttons again.
 */
#include "RadioGroup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

bool TGroupBox::event(QEvent* e)
{
    // A group box grabs one shortcut only, its caption's mnemonic.
    if (e->type() == QEvent::Shortcut && OnAccelerator) {
        OnAccelerator();
        return true;
    }
    return QGroupBox::event(e);
}

TRadioGroup::TRadioGroup(const QString& title, QWidget* parent) : TGroupBox(title, parent)
{
    OnAccelerator = [this] { FocusSelected(Qt::ShortcutFocusReason); };
}

void TRadioGroup::AddItem(const QString& text)
{
    auto* item = new QRadioButton(text, this); // owned by the group
    item->setAutoExclusive(true);
    // Clicks and arrow keys change the selection without SetItemIndex, so the tab stop follows the
    // signal.
    connect(item, &QRadioButton::toggled, this, [this] { UpdateTabStop(); });
    FItems.push_back(item);
    ArrangeItems();
    UpdateTabStop();
}

int TRadioGroup::ItemIndex() const
{
    const auto found =
        std::find_if(FItems.begin(), FItems.end(), [](QRadioButton* b) { return b->isChecked(); });
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TRadioGroup::SetItemIndex(int index)
{
    // With no items the range is -1 .. -1, so every index takes the clearing path below.
    index = std::clamp(index, -1, Count() - 1);
    if (index >= 0) {
        FItems[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive button refuses to be unchecked while it is the checked one.
    for (QRadioButton* item : FItems) {
        item->setAutoExclusive(false);
        item->setChecked(false);
        item->setAutoExclusive(true);
    }
    UpdateTabStop();
}

QRadioButton* TRadioGroup::FocusItem() const
{
    const int index = ItemIndex();
    if (index >= 0)
        return Item(index);
    return FItems.empty() ? nullptr : FItems.front();
}

void TRadioGroup::FocusSelected(Qt::FocusReason reason)
{
    if (QRadioButton* item = FocusItem())
        item->setFocus(reason);
}

void TRadioGroup::resizeEvent(QResizeEvent* e)
{
    TGroupBox::resizeEvent(e);
    ArrangeItems();
}

// The items share the height below the caption evenly, one column, as the classic radio group does.
void TRadioGroup::ArrangeItems()
{
    if (FItems.empty())
        return;
    const int textHeight = QFontMetrics(font()).height();
    const int count = Count();
    const int room = std::max(0, height() - textHeight - 5);
    // The division's remainder is split above and below the column: height 100 and text height 15
    // leave room 80, so three items get 26 each and start at 17, not 16.
    const int itemHeight = room / count;
    const int top = textHeight + 1 + (room % count) / 2;
    for (int i = 0; i < count; ++i)
        FItems[static_cast<size_t>(i)]->setGeometry(8, top + i * itemHeight, std::max(0, width() - 10),
                                                    itemHeight);
}

void TRadioGroup::UpdateTabStop()
{
    // The other items keep ClickFocus, so the mouse can still focus them while Tab passes them by.
    const QRadioButton* stop = FocusItem();
    for (QRadioButton* item : FItems)
        item->setFocusPolicy(item == stop ? Qt::StrongFocus : Qt::ClickFocus);
}
