#pragma once
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Page.h"

enum class TSheetLayout
{
    OnePerPage, // each page on a sheet of paper of its own, as wide as the paper allows
    Cards       // four to a sheet of paper, two by two, each in a frame
};

// The most a PDF written here may hold: the PDF engine keeps its file offsets in an int, so a file
// past 2 GB would point its readers at the wrong places.
inline constexpr uint64_t PdfByteLimit = 0x7FFFFFFF;

// Pages as a PDF on A4 paper, fonts embedded, written to path as they come: each page is laid out as
// the window lays it out at its first size, scaled to its place (down to fit when it is taller),
// painted and let go, so a batch of any length takes the memory of one page. The file replaces path
// only at Commit; without it, or when anything fails, an earlier file is left intact and no
// temporary file behind. Throws EFCreateError with the file and the reason when it cannot be
// written, or would grow past maxBytes.
class TSheetsPdfFile
{
public:
    TSheetsPdfFile(const std::string& path, TSheetLayout layout, const QString& title,
                   uint64_t maxBytes = PdfByteLimit);
    ~TSheetsPdfFile();
    TSheetsPdfFile(const TSheetsPdfFile&) = delete;
    TSheetsPdfFile& operator=(const TSheetsPdfFile&) = delete;

    void Add(const TPage& page);
    void Commit();

private:
    class TImpl;
    std::unique_ptr<TImpl> F;
};

// The pages written as one PDF file, the user's to keep.
void WriteSheetsPdf(const std::string& path, const std::vector<TPage>& pages, TSheetLayout layout,
                    const QString& title);
