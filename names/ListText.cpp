#include "ListText.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSARIN_X86_SIMD 1
#include <immintrin.h>
#endif

using ListTextTesting::TScan;

namespace {
constexpr size_t BlockSize = 4096;

bool StartsLine(std::string_view text, size_t i)
{
    return !IsLineBreak(text[i]) && (i == 0 || IsLineBreak(text[i - 1]));
}

// Each scanner gives the non-empty lines that start at text[begin .. end) and whether a NUL lies
// there.
TScan ScanScalar(std::string_view text, size_t begin, size_t end)
{
    TScan scan{0, false};
    for (size_t i = begin; i < end; ++i) {
        scan.Starts += StartsLine(text, i);
        scan.HasNul |= text[i] == '\0';
    }
    return scan;
}

#if TESSARIN_X86_SIMD
// The vector scanners take 64 bytes at a time as a bit mask of breaks: a line starts at each clear
// bit whose bit before (carried over from the previous 64 bytes) is set.
__attribute__((target("popcnt"))) inline size_t Starts(uint64_t breaks, uint64_t& afterBreak)
{
    const auto starts = static_cast<size_t>(_mm_popcnt_u64(~breaks & (breaks << 1 | afterBreak)));
    afterBreak = breaks >> 63;
    return starts;
}

inline uint64_t BreakMask(__m128i bytes)
{
    const __m128i breaks =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
    return static_cast<uint32_t>(_mm_movemask_epi8(breaks));
}

__attribute__((target("popcnt"))) TScan ScanSse2(std::string_view text, size_t begin, size_t end)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const __m128i zero = _mm_setzero_si128();
    uint64_t afterBreak = begin == 0 || IsLineBreak(text[begin - 1]);
    size_t starts = 0;
    __m128i nul = zero;
    size_t i = begin;
    for (; end - i >= 64; i += 64) {
        __m128i v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16 * k));
            nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v[k], zero));
        }
        starts +=
            Starts(BreakMask(v[0]) | BreakMask(v[1]) << 16 | BreakMask(v[2]) << 32 | BreakMask(v[3]) << 48,
                   afterBreak);
    }
    const TScan tail = ScanScalar(text, i, end);
    return {starts + tail.Starts, tail.HasNul || _mm_movemask_epi8(nul) != 0};
}

__attribute__((target("avx2"))) inline uint64_t BreakMask(__m256i bytes)
{
    const __m256i breaks = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')),
                                           _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')));
    return static_cast<uint32_t>(_mm256_movemask_epi8(breaks));
}

__attribute__((target("avx2,popcnt"))) TScan ScanAvx2(std::string_view text, size_t begin, size_t end)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const __m256i zero = _mm256_setzero_si256();
    uint64_t afterBreak = begin == 0 || IsLineBreak(text[begin - 1]);
    size_t starts = 0;
    __m256i nul = zero;
    size_t i = begin;
    for (; end - i >= 64; i += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32));
        nul = _mm256_or_si256(nul,
                              _mm256_or_si256(_mm256_cmpeq_epi8(low, zero), _mm256_cmpeq_epi8(high, zero)));
        starts += Starts(BreakMask(low) | BreakMask(high) << 32, afterBreak);
    }
    const TScan tail = ScanScalar(text, i, end);
    return {starts + tail.Starts, tail.HasNul || !_mm256_testz_si256(nul, nul)};
}
#endif

using TScanner = TScan (*)(std::string_view, size_t, size_t);

// Every scanner this processor can run, the widest last.
const std::vector<TScanner>& Scanners()
{
    static const std::vector<TScanner> scanners = [] {
        std::vector<TScanner> found{ScanScalar};
#if TESSARIN_X86_SIMD
        __builtin_cpu_init();
        if (__builtin_cpu_supports("popcnt")) {
            found.push_back(ScanSse2);
            if (__builtin_cpu_supports("avx2"))
                found.push_back(ScanAvx2);
        }
#endif
        return found;
    }();
    return scanners;
}
} // namespace

TNonEmptyLines::TNonEmptyLines(std::string bytes) : FBytes(std::move(bytes)), FLength(FBytes.size())
{
    // Lists of names are scanned whole on every pick; the widest vectors keep that close to the
    // cost of reading the file.
    const TScanner scan = Scanners().back();
    const std::string_view text(FBytes);
    FBlockCounts.reserve(FLength / BlockSize + 1);
    for (size_t begin = 0; begin < FLength; begin += BlockSize) {
        const size_t end = std::min(FLength, begin + BlockSize);
        TScan block = scan(text, begin, end);
        if (block.HasNul) {
            // The text ends at the NUL: this block is the last.
            FLength = static_cast<size_t>(text.find('\0', begin));
            block = ScanScalar(text, begin, FLength);
        }
        FBlockCounts.push_back(static_cast<uint32_t>(block.Starts));
        FCount += block.Starts;
    }
}

std::string_view TNonEmptyLines::Line(size_t index) const
{
    if (index >= FCount)
        return {};
    size_t block = 0;
    while (index >= FBlockCounts[block])
        index -= FBlockCounts[block++];
    const std::string_view text(FBytes.data(), FLength);
    size_t start = block * BlockSize;
    for (;; ++start)
        if (StartsLine(text, start) && index-- == 0)
            break;
    return text.substr(start, LineEnd(text, start) - start);
}

const std::vector<std::string_view>& TNonEmptyLines::Lines() const
{
    if (!FLines) {
        FLines.emplace();
        FLines->reserve(FCount);
        ForEachLine(Text(), [this](std::string_view line) {
            if (!line.empty())
                FLines->push_back(line);
            return true;
        });
    }
    return *FLines;
}

size_t TNonEmptyLines::LineNumber(std::string_view line) const
{
    size_t number = 0;
    ForEachLine(Text(), [&](std::string_view each) {
        ++number;
        return each.data() < line.data();
    });
    return number;
}

namespace ListTextTesting {
int ScannerCount()
{
    return static_cast<int>(Scanners().size());
}

TScan Scan(int scanner, std::string_view text, size_t begin, size_t end)
{
    return Scanners().at(static_cast<size_t>(scanner))(text, begin, end);
}
} // namespace ListTextTesting
