#pragma once
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ModalUi.h"

// Answers the window's boxes and dialogs from a queue the test fills beforehand, and records
// everything shown or asked. A test ends by checking Leftovers() is empty.
class TQueuedModalUi : public TModalUi
{
public:
    // The next input box returns text.
    void AnswerInput(const QString& text);
    // The next file dialog chooses fileName.
    void AnswerFile(const QString& fileName);
    // The next input box, file dialog, list or print dialog is cancelled.
    void AnswerCancel();
    // The next list chooses the item at index.
    void AnswerChoice(int index);
    // The next print dialog prints to a PDF file of that name.
    void AnswerPrintToFile(const QString& fileName);

    struct TQuestion
    {
        enum TKind
        {
            qkInput,
            qkFile,
            qkChoice,
            qkPrint
        };
        TKind Kind;
        QString Title; // the input box's caption or the dialog's title
        QString Prompt;
        TFileDialog Dialog; // the settings a file dialog was run with
        QStringList Items;  // a list's items
        int Current = -1;   // and the one selected at first
    };

    std::vector<std::string> MessagesShown;
    std::vector<std::string> ErrorsShown;
    std::vector<TQuestion> Asked;

    // Answers never taken and questions that found no answer (or the wrong kind), described.
    QStringList Leftovers() const;

    void ShowMessageBox(const std::string& text) override { MessagesShown.push_back(text); }
    void ShowErrorBox(const std::string& message) override { ErrorsShown.push_back(message); }
    QString InputBox(const QString& caption, const QString& prompt) override;
    bool Execute(TFileDialog& dialog) override;
    std::optional<int> ChooseItem(const QString& caption, const QStringList& items, int current) override;
    bool ExecutePrintDialog(QPrinter& printer) override;

private:
    struct TAnswer
    {
        enum TKind
        {
            akInput,
            akFile,
            akCancel,
            akChoice,
            akPrint
        };
        TKind Kind;
        QString Text;
        int Index = -1;
    };

    std::deque<TAnswer> FAnswers;
    QStringList FProblems;
};
