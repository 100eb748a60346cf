#pragma once
#include <QFont>
#include <QString>

#include "Page.h"

class QTextDocument;

// How a page is laid out, on screen and on paper alike: the page fonts of the classic system
// mapped to metric-compatible free ones, 12-point Times as the body face, words broken only where
// a browser breaks them, and the style rules the renderer needs to align cells as a browser does.
void InsertPageFontSubstitutions();
QFont PageFont();
void SetUpPageDocument(QTextDocument& document);

// A page's lines as the text a document reads: decoded from UTF-8, or Windows-1252 where the bytes
// are not UTF-8.
QString PageText(const TPage& page);
