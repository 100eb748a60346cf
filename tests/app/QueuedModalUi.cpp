#include "QueuedModalUi.h"

#include <QPrinter>

namespace {
const char* AnswerName(int kind)
{
    static const char* const names[] = {"input text", "file name", "cancel", "choice", "print to file"};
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

void TQueuedModalUi::AnswerChoice(int index)
{
    FAnswers.push_back({TAnswer::akChoice, QString::number(index), index});
}

void TQueuedModalUi::AnswerPrintToFile(const QString& fileName)
{
    FAnswers.push_back({TAnswer::akPrint, fileName});
}

std::optional<int> TQueuedModalUi::ChooseItem(const QString& caption, const QStringList& items, int current)
{
    Asked.push_back({TQuestion::qkChoice, caption, {}, {}, items, current});
    if (FAnswers.empty()) {
        FProblems << QStringLiteral("list \"%1\" shown with no answer queued").arg(caption);
        return std::nullopt;
    }
    const TAnswer answer = FAnswers.front();
    FAnswers.pop_front();
    if (answer.Kind != TAnswer::akChoice && answer.Kind != TAnswer::akCancel)
        FProblems << QStringLiteral("list \"%1\" given another answer").arg(caption);
    if (answer.Kind != TAnswer::akChoice)
        return std::nullopt;
    return answer.Index;
}

bool TQueuedModalUi::ExecutePrintDialog(QPrinter& printer)
{
    Asked.push_back({TQuestion::qkPrint, "Print", {}, {}, {}, -1});
    if (FAnswers.empty()) {
        FProblems << QStringLiteral("print dialog shown with no answer queued");
        return false;
    }
    const TAnswer answer = FAnswers.front();
    FAnswers.pop_front();
    if (answer.Kind != TAnswer::akPrint && answer.Kind != TAnswer::akCancel)
        FProblems << QStringLiteral("print dialog given another answer");
    if (answer.Kind != TAnswer::akPrint)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer.Text);
    return true;
}

QString TQueuedModalUi::InputBox(const QString& caption, const QString& prompt)
{
    Asked.push_back({TQuestion::qkInput, caption, prompt, {}, {}, -1});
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
    Asked.push_back({TQuestion::qkFile, dialog.Title, {}, dialog, {}, -1});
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
