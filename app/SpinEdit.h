#pragma once
#include <QAbstractSpinBox>

// The number box: typed text goes through as typed (a QSpinBox would refuse the "5" of "25") and is
// brought into its range when read and when the box loses the focus.
class TSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    TSpinEdit(int minValue, int maxValue, QWidget* parent = nullptr);

    // The text read as a decimal integer and clamped; text that is not an integer reads as the least value.
    int Value() const;
    void SetValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int FMinValue;
    int FMaxValue;
};
