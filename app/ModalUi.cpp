#include "ModalUi.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QVBoxLayout>

#include "ByteText.h"

// A save dialog adds the extension of the filter's first pattern to a name typed with another one
// (Windows' own dialog does, as Wine's shows), so "*.htm?" first would end "sheet.html" in
// ".htm?", which no Windows file name may hold. "*.*" adds nothing and stays first.
QStringList QtNameFilters(const QString& filter, const QString& defaultExt)
{
    const QString lead = "*." + defaultExt;
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        if (!defaultExt.isEmpty() && !patterns.isEmpty() && patterns.constFirst() != lead &&
            !patterns.constFirst().endsWith(u".*") &&
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(patterns.constFirst()))
                .match("name." + defaultExt)
                .hasMatch())
            patterns.prepend(lead);
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    return filters;
}

namespace {
// OK (or Open) as the default and Cancel, closing the dialog.
QDialogButtonBox* AddButtons(QDialog& dialog, QDialogButtonBox::StandardButton ok)
{
    auto* buttons = new QDialogButtonBox(ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text)
{
    // Messages are bytes like the rest of the core's text.
    QMessageBox box(icon, ApplicationTitle, DecodeBytes(text), QMessageBox::Ok, owner);
    box.exec();
}
} // namespace

void TWidgetModalUi::ShowMessageBox(const std::string& text)
{
    ShowBox(FOwner, QMessageBox::NoIcon, text);
}

void TWidgetModalUi::ShowErrorBox(const std::string& message)
{
    ShowBox(FOwner, QMessageBox::Critical, message);
}

// QInputDialog has no length limit of its own.
QString TWidgetModalUi::InputBox(const QString& caption, const QString& prompt)
{
    QDialog dialog(FOwner);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog); // the widgets below belong to the dialog
    auto* label = new QLabel(prompt, &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setMaxLength(InputBoxMaxLength);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(AddButtons(dialog, QDialogButtonBox::Ok));
    dialog.setMinimumWidth(300);
    edit->setFocus();
    return dialog.exec() == QDialog::Accepted ? edit->text() : QString();
}

bool TWidgetModalUi::Execute(TFileDialog& settings)
{
    // Qt's file dialog keeps its folders and history in QtProject.conf in the user's settings
    // folder, a file every Qt program shares. While ours lives (it reads that file when made and
    // writes it when destroyed) the file is looked for beside the program's own settings instead.
    const QString userFolder =
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganization).fileName())
            .path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       userFolder + "/" + SettingsOrganization);
    const auto restorePath =
        qScopeGuard([&] { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userFolder); });
    QFileDialog dialog(FOwner, settings.Title);
    dialog.setAcceptMode(settings.Kind == TFileDialog::dkSave ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    // The open dialog also takes a name that does not exist: the loader handles it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(QtNameFilters(settings.Filter, settings.DefaultExt));
    dialog.setDefaultSuffix(settings.DefaultExt);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.OverwritePrompt);
    if (!settings.FileName.isEmpty())
        dialog.selectFile(settings.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    settings.FileName = dialog.selectedFiles().constFirst();
    return true;
}

std::optional<int> TWidgetModalUi::ChooseItem(const QString& caption, const QStringList& items, int current)
{
    QDialog dialog(FOwner);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog); // the widgets below belong to the dialog
    auto* list = new QListWidget(&dialog);
    list->addItems(items);
    list->setCurrentRow(current);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    layout->addWidget(list);
    layout->addWidget(AddButtons(dialog, QDialogButtonBox::Open));
    dialog.resize(420, 360);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}

bool TWidgetModalUi::ExecutePrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, FOwner);
    return dialog.exec() == QDialog::Accepted;
}
