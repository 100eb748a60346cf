#include "StandardStreams.h"
#include "Errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
constexpr size_t BlockSize = 1 << 20;

// Standard output was closed when the program started (program >&-).
bool StandardOutputClosed = false;

[[noreturn]] void WriteFailed(int error)
{
    throw ETessarinError(std::string("Cannot write the output: ") + std::strerror(error) + ".");
}
} // namespace

void PrepareStandardStreams()
{
#ifdef _WIN32
    // The output is bytes, the same as on Linux: no "\r\n" for "\n"; a character file comes in whole.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#else
    // A reader that goes away makes a write fail with EPIPE instead of ending the program unseen.
    std::signal(SIGPIPE, SIG_IGN);
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF) {
        StandardOutputClosed = true;
        // Holds the descriptor, so that no file the program opens becomes its output.
        open("/dev/null", O_RDONLY);
    }
#endif
}

TStandardOutput::TStandardOutput() = default;

void TStandardOutput::Done(bool now)
{
    if (now || FText.size() >= BlockSize)
        Flush();
}

void TStandardOutput::Flush()
{
    if (FText.empty())
        return;
    if (FReaderGone || StandardOutputClosed) {
        // Dropped: each block is written at most once, whatever became of it.
        FText.clear();
        if (StandardOutputClosed)
            WriteFailed(EBADF);
        return;
    }
    errno = 0;
    const bool written =
        std::fwrite(FText.data(), 1, FText.size(), stdout) == FText.size() && std::fflush(stdout) == 0;
    const int error = errno;
    FText.clear();
    if (written)
        return;
    if (error == EPIPE) {
        FReaderGone = true;
        return;
    }
    WriteFailed(error != 0 ? error : EIO);
}

std::string ReadStandardInput()
{
    std::string bytes;
    char block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0)
        bytes.append(block, got);
    if (std::ferror(stdin))
        throw ETessarinError(std::string("Cannot read standard input: ") + std::strerror(errno) + ".");
    return bytes;
}
