#include "QueuedModalUi.h"

namespace {
const char* AnswerName(int kind)
{
    static const char* const names[] = {"input text", "file name", "cancel"};
    return names[kind];
}
} // namespace

void TQueuedModalUi::AnswerInput(const QString& text)
{
    FAnswers.push_back({TAnswer::akInput, text});
}

void TQueuedModalUi::AnswerFile(const QString& fileName)
{
    FAnswers.push_back({TAnswer::akFile, fileName});
}

void TQueuedModalUi::AnswerCancel()
{
    FAnswers.push_back({TAnswer::akCancel, {}});
}

QString TQueuedModalUi::InputBox(const QString& caption, const QString& prompt)
{
    Asked.push_back({TQuestion::qkInput, caption, prompt, {}});
    if (FAnswers.empty()) {
        FProblems << QStringLiteral("input box \"%1\" asked with no answer queued").arg(caption);
        return {};
    }
    const TAnswer answer = FAnswers.front();
    FAnswers.pop_front();
    if (answer.Kind == TAnswer::akFile)
        FProblems << QStringLiteral("input box \"%1\" given a file name").arg(caption);
    return answer.Kind == TAnswer::akInput ? answer.Text.left(InputBoxMaxLength) : QString();
}

bool TQueuedModalUi::Execute(TFileDialog& dialog)
{
    Asked.push_back({TQuestion::qkFile, dialog.Title, {}, dialog});
    if (FAnswers.empty()) {
        FProblems << QStringLiteral("file dialog \"%1\" opened with no answer queued").arg(dialog.Title);
        return false;
    }
    const TAnswer answer = FAnswers.front();
    FAnswers.pop_front();
    if (answer.Kind == TAnswer::akInput)
        FProblems << QStringLiteral("file dialog \"%1\" given input text").arg(dialog.Title);
    if (answer.Kind != TAnswer::akFile)
        return false;
    dialog.FileName = answer.Text;
    return true;
}

QStringList TQueuedModalUi::Leftovers() const
{
    QStringList leftovers = FProblems;
    for (const TAnswer& answer : FAnswers)
        leftovers << QStringLiteral("%1 \"%2\" never asked for").arg(AnswerName(answer.Kind), answer.Text);
    return leftovers;
}
