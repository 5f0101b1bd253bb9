#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Plain ASCII bytes as wide characters, one for one: no locale converter is needed for them.
inline void widenAscii(const char* from, size_t size, wchar_t* to)
{
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each zero-extended to four bytes: the compiler leaves the
    // plain loop below byte by byte.
    static_assert(sizeof(wchar_t) == 4, "wide characters of four bytes");
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        __m128i* out = reinterpret_cast<__m128i*>(to + i);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, zero));
    }
#endif
    for (; i < size; ++i)
        to[i] = static_cast<wchar_t>(static_cast<unsigned char>(from[i]));
}
