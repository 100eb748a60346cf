#include "SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {
bool Allowed(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

// An optional sign and at least one digit; a number too long for any integer keeps its sign's end.
std::optional<int64_t> ParseDecimal(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = std::min<int64_t>(value * 10 + (text[i].unicode() - u'0'), INT32_MAX + int64_t(1));
    }
    return negative ? -value : value;
}
} // namespace

TSpinEdit::TSpinEdit(int minValue, int maxValue, QWidget* parent)
    : QAbstractSpinBox(parent), FMinValue(minValue), FMaxValue(maxValue)
{
    lineEdit()->setText(QString::number(FMinValue));
}

int TSpinEdit::Value() const
{
    const std::optional<int64_t> typed = ParseDecimal(text());
    if (!typed)
        return FMinValue;
    return static_cast<int>(std::clamp<int64_t>(*typed, FMinValue, FMaxValue));
}

void TSpinEdit::SetValue(int value)
{
    lineEdit()->setText(QString::number(std::clamp(value, FMinValue, FMaxValue)));
}

void TSpinEdit::stepBy(int steps)
{
    SetValue(Value() + steps);
    selectAll();
}

QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    return std::all_of(input.begin(), input.end(), Allowed) ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    const int value = Value();
    // A step also rewrites text that is out of range or not a number.
    if (text() != QString::number(value))
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value < FMaxValue)
        enabled |= StepUpEnabled;
    if (value > FMinValue)
        enabled |= StepDownEnabled;
    return enabled;
}

void TSpinEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !std::all_of(typed.begin(), typed.end(), Allowed)) {
        QApplication::beep();
        e->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(e);
}

void TSpinEdit::focusInEvent(QFocusEvent* e)
{
    QAbstractSpinBox::focusInEvent(e);
    if (e->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

void TSpinEdit::focusOutEvent(QFocusEvent* e)
{
    QAbstractSpinBox::focusOutEvent(e);
    SetValue(Value());
}
