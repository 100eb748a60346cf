#pragma once
#include <QGroupBox>

#include <functional>
#include <vector>

class QRadioButton;

// The caption stands in the frame line, as the classic group box has it, and the controls inside
// are placed for that; some styles (Fusion) put it above the frame. Set on the window once its
// controls exist: set on a group box, it makes the controls inside lose the window's font.
inline constexpr char GroupBoxStyleSheet[] = R"(
QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0px 2px; }
)";

// A group box whose caption accelerator runs OnAccelerator. QGroupBox's own handling focuses
// whichever child had the focus last, not the control the caption names.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TGroupBox(const QString& title, QWidget* parent = nullptr);

    std::function<void()> OnAccelerator;

protected:
    bool event(QEvent* e) override;
};

// Radio buttons in a group box, read and set as one option by index; -1 means none is selected.
// The group is one tab stop: only its selected item (the first when none is) takes Tab.
class TRadioGroup : public TGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(const QString& title, QWidget* parent = nullptr);

    void AddItem(const QString& text);
    int Count() const { return static_cast<int>(FItems.size()); }
    QRadioButton* Item(int index) const { return FItems.at(static_cast<size_t>(index)); }

    int ItemIndex() const;
    // Brought into -1 .. Count() - 1.
    void SetItemIndex(int index);

    // The item that stands for the group when it takes the focus.
    QRadioButton* FocusItem() const;
    void FocusSelected(Qt::FocusReason reason);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ArrangeItems();
    void UpdateTabStop();

    std::vector<QRadioButton*> FItems;
};
