#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Character.h"
#include "LookupPages.h"
#include "NameDatabase.h"

// How results are written on standard output.
enum class TFormat
{
    Json,
    Markdown,
    Text,
    Html
};

std::optional<TFormat> FormatNamed(const std::string& name);

// What the sheet-like formats show of a character; JSON always holds every field.
struct TShowOptions
{
    int NumerologyMode = 0; // 0 off, 1 full name only, 2 all names
    bool Physical = false;
};

// Standard output, written in large blocks: a batch can be many megabytes.
class TOutput
{
public:
    explicit TOutput(std::FILE* file) : FFile(file) {}
    ~TOutput() { Flush(); }
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    std::string& Text() { return FText; }
    // Writes the block when it has grown large.
    void Done()
    {
        if (FText.size() >= 1 << 20)
            Flush();
    }
    void Flush();

private:
    std::FILE* FFile;
    std::string FText;
};

// A list of characters in the format: begun, each character in order, ended. HTML is the window's
// sheet of each; JSON one array of objects; Markdown and text read well in notes.
class TCharacterWriter
{
public:
    TCharacterWriter(TOutput& out, TFormat format, TShowOptions show);
    void Begin();
    void Add(const TCharacter& character);
    void End();

private:
    TOutput& FOut;
    TFormat FFormat;
    TShowOptions FShow;
    size_t FCount = 0;
};

// The data of the window's other pages in JSON, Markdown or text (HTML is the page itself).
void WriteBrowse(TOutput& out, TFormat format, bool withOrigin, const std::vector<TNameLookup>& rows);
void WriteLookup(TOutput& out, TFormat format, bool withOrigin, const TNameLookup& found);
void WriteNumerology(TOutput& out, TFormat format, const TNumerologyLookup& lookup);

// A JSON string of database bytes: UTF-8, Windows-1252 bytes converted.
void AppendJsonString(std::string& out, std::string_view bytes);
