#pragma once
#include <QTextBrowser>

#include <string>

#include "Page.h"

// The view of the character sheet and the lookup pages: a plain HTML renderer that follows no
// link, loads no external resource and keeps no history.
class THtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THtmlView(QWidget* parent = nullptr);

    // Shows the file's page; throws EFOpenError when it cannot be read.
    void LoadFromFile(const std::string& path);
    // Shows the page's lines, each followed by CR LF. The base reference is kept for the
    // interface's sake: pages carry no relative references.
    void LoadFromLines(const TPage& page, const std::string& base);
    void SelectAll() { selectAll(); }
    // Only the plain text of the selection goes to the clipboard, an empty text when none.
    void CopySelection();

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void ShowBytes(const std::string& bytes);
};
