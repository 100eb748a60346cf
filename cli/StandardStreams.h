#pragma once
#include <string>

// Standard output, written in large blocks (a batch can be many megabytes) and checked: a write
// that fails (a full disk, /dev/full, a closed output) throws ETessarinError, so the program never
// ends as if it had written what it had not. A reader that stops early (| head) is no failure:
// what follows is dropped, and ReaderGone says so.
class TStandardOutput
{
public:
    TStandardOutput();
    TStandardOutput(const TStandardOutput&) = delete;
    TStandardOutput& operator=(const TStandardOutput&) = delete;

    std::string& Text() { return FText; }
    // A piece of the output is done: written when the block has grown large, or at once when the
    // reader should see each piece as it comes.
    void Done(bool now = false);
    // Writes what is left; the last call before a successful end.
    void Flush();
    bool ReaderGone() const { return FReaderGone; }

private:
    std::string FText;
    bool FReaderGone = false;
};

// Makes the standard streams safe to use before anything else opens a file: bytes in and out on
// Windows, a broken pipe reported as an error rather than a signal, and a closed standard output
// kept closed (a file opened later must not take its place and receive the output).
void PrepareStandardStreams();

// All of standard input, as bytes; throws ETessarinError when it cannot be read.
std::string ReadStandardInput();
