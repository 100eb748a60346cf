#pragma once
#include <QPushButton>

// A push button that its caption's accelerator presses at once, leaving the focus where it is,
// and that Enter presses while it has the focus.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    TButton(const QString& caption, QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
