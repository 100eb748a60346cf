#pragma once
#include <QString>
#include <QStringList>

#include <deque>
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
    // The next input box or file dialog is cancelled.
    void AnswerCancel();

    struct TQuestion
    {
        enum TKind
        {
            qkInput,
            qkFile
        };
        TKind Kind;
        QString Title; // the input box's caption or the dialog's title
        QString Prompt;
        TFileDialog Dialog; // the settings a file dialog was run with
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

private:
    struct TAnswer
    {
        enum TKind
        {
            akInput,
            akFile,
            akCancel
        };
        TKind Kind;
        QString Text;
    };

    std::deque<TAnswer> FAnswers;
    QStringList FProblems;
};
