#pragma once
#include <QSpinBox>

// The number box: typed text goes through as typed (a plain QSpinBox refuses the "5" of "25") and
// is read clamped into the range; the box rewrites it when it loses the focus.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    TSpinEdit(int minValue, int maxValue, QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    int valueFromText(const QString& text) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};
