#include "SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdint>

namespace {
bool Allowed(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}
} // namespace

TSpinEdit::TSpinEdit(int minValue, int maxValue, QWidget* parent) : QSpinBox(parent)
{
    setRange(minValue, maxValue);
}

QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    return std::all_of(input.begin(), input.end(), Allowed) ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::fixup(QString& input) const
{
    input = QString::number(valueFromText(input));
}

// An optional sign and at least one digit, clamped; anything else reads as the least value.
int TSpinEdit::valueFromText(const QString& text) const
{
    qsizetype i = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (i == text.size())
        return minimum();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return minimum();
        value = std::min<int64_t>(value * 10 + (text[i].unicode() - u'0'), INT32_MAX + int64_t(1));
    }
    return int(std::clamp<int64_t>(text.startsWith(u'-') ? -value : value, minimum(), maximum()));
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    // A step also rewrites text that is out of range or not a number.
    if (text() != QString::number(value()))
        return StepUpEnabled | StepDownEnabled;
    return QSpinBox::stepEnabled();
}

void TSpinEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !std::all_of(typed.begin(), typed.end(), Allowed)) {
        QApplication::beep();
        return e->accept();
    }
    QSpinBox::keyPressEvent(e);
}

void TSpinEdit::focusInEvent(QFocusEvent* e)
{
    QSpinBox::focusInEvent(e);
    if (e->reason() == Qt::ShortcutFocusReason)
        selectAll();
}
