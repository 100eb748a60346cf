#include "TextLines.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSARIN_X86_SIMD 1
#include <immintrin.h>
#endif

size_t LineEnd(std::string_view text, size_t from)
{
    size_t i = from;
#if TESSARIN_X86_SIMD
    // Sixteen bytes at a time (SSE2 is always there on x86-64): list lines are a few dozen bytes.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; text.size() - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const int breaks =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (breaks != 0)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(breaks)));
    }
#endif
    while (i < text.size() && !IsLineBreak(text[i]))
        ++i;
    return i;
}
