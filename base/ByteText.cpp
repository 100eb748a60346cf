#include "ByteText.h"
#include "Utf8.h"

namespace {
// Windows-1252 at 0x80..0x9F; the five holes map to the same C1 codes as Latin-1.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar Cp1252(unsigned char byte)
{
    return QChar(byte >= 0x80 && byte <= 0x9F ? Cp1252High[byte - 0x80] : char16_t(byte));
}
} // namespace

QString DecodeBytes(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    size_t runStart = 0;
    const auto flushRun = [&](size_t end) {
        if (end > runStart)
            text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(end - runStart));
    };
    size_t i = 0;
    while (i < bytes.size()) {
        if (const size_t n = Utf8SequenceLength(bytes, i)) {
            i += n;
            continue;
        }
        flushRun(i);
        text += Cp1252(static_cast<unsigned char>(bytes[i]));
        runStart = ++i;
    }
    flushRun(i);
    return text;
}

std::string ToUtf8(std::string_view bytes)
{
    // Most database texts are ASCII or UTF-8 already.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return DecodeBytes(bytes).toStdString();
}
