#pragma once

// What the SGF scanner asks of the bytes of a text: the class of one byte, and the first of a few
// bytes in a range. With SSE2, which every x86-64 has, sixteen bytes are compared at a time; the
// plain form, a byte at a time, serves other machines and the last bytes of a text, and is
// compiled everywhere so that the tests hold the vector form to it.

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SgfByteSearch {

// One table look-up instead of a chain of comparisons.
enum ByteClass : std::uint8_t { Plain = 0, Blank = 1, Letter = 2 };

constexpr std::array<std::uint8_t, 256> MakeByteClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (const char c : {' ', '\t', '\r', '\n', '\v', '\f'})
        classes[static_cast<unsigned char>(c)] = Blank;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[static_cast<std::size_t>(c)] = classes[static_cast<std::size_t>(c - 'A' + 'a')] = Letter;
    return classes;
}

inline constexpr std::array<std::uint8_t, 256> ByteClasses = MakeByteClasses();

constexpr bool IsBlank(char c)
{
    return ByteClasses[static_cast<unsigned char>(c)] == Blank;
}

// A letter of a property name, A..Z or a..z.
constexpr bool IsNameLetter(char c)
{
    return ByteClasses[static_cast<unsigned char>(c)] == Letter;
}

// A byte of a value that neither ends it nor escapes the next.
constexpr bool IsPlainValueByte(char c)
{
    return c != ']' && c != '\\';
}

// The first byte of [at, end) that is one of Bytes; end when there is none.
template <char... Bytes>
inline const char* PlainFind(const char* at, const char* end)
{
    for (; at < end; ++at)
        if (((*at == Bytes) || ...))
            return at;
    return end;
}

#if defined(__SSE2__)
constexpr bool HasVectorFind = true;

// The same search, sixteen bytes a step while sixteen are left; it never reads at or past end.
template <char... Bytes>
inline const char* VectorFind(const char* at, const char* end)
{
    for (; end - at >= 16; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)))), ...);
        if (const int mask = _mm_movemask_epi8(hits); mask != 0)
            return at + std::countr_zero(static_cast<unsigned>(mask));
    }
    return PlainFind<Bytes...>(at, end);
}

template <char... Bytes>
inline const char* Find(const char* at, const char* end)
{
    return VectorFind<Bytes...>(at, end);
}
#else
constexpr bool HasVectorFind = false;

template <char... Bytes>
inline const char* Find(const char* at, const char* end)
{
    return PlainFind<Bytes...>(at, end);
}
#endif

}  // namespace SgfByteSearch
