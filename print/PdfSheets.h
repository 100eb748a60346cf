#pragma once
#include <QString>

#include <string>
#include <vector>

#include "Page.h"

class QPagedPaintDevice;

enum class TSheetLayout
{
    OnePerPage, // each page on a sheet of paper of its own, as wide as the paper allows
    Cards       // four to a sheet of paper, two by two, each in a frame
};

// Paints the pages onto a printer or a PDF writer, each laid out as the window lays it out at
// its first size and scaled to its place; a page taller than its place is scaled down to fit.
// Throws ETessarinError when the device cannot be painted on.
void PaintSheets(QPagedPaintDevice& device, const std::vector<TPage>& pages, TSheetLayout layout);

// The pages as a PDF on A4 paper, fonts embedded.
std::string SheetsPdf(const std::vector<TPage>& pages, TSheetLayout layout, const QString& title);
// That PDF written to path, a file the user keeps; throws EFCreateError, leaving an earlier file intact.
void WriteSheetsPdf(const std::string& path, const std::vector<TPage>& pages, TSheetLayout layout,
                    const QString& title);
