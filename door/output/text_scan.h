#pragma once
// Finding the next byte of output text that needs a second look: a control
// character (below 32), or one of those and the grave accent. The output
// path's stages pass everything else on unchanged, so they look for these
// sixteen or eight bytes at a time rather than byte by byte.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>

namespace portix {

namespace text_scan_detail {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Of a word read little-endian: the high bit set in each byte below 32,
// exact from the lowest byte up to the first such byte (the borrow of the
// subtraction may mark bytes above it falsely).
inline std::uint64_t BelowSpace(std::uint64_t word) { return (word - kOnes * 32) & ~word & kHighBits; }
// The same for bytes equal to ch.
inline std::uint64_t Equal(std::uint64_t word, std::uint8_t ch) {
  const std::uint64_t zeroWhereEqual = word ^ (kOnes * ch);
  return (zeroWhereEqual - kOnes) & ~zeroWhereEqual & kHighBits;
}

inline std::uint64_t Load(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

template <bool withGrave>
inline const std::uint8_t* Find(const std::uint8_t* at, const std::uint8_t* end) {
#if defined(__SSE2__)
  // Sixteen bytes at a time: a byte is below 32 where the larger of it and
  // 31 is 31.
  const __m128i thirtyOne = _mm_set1_epi8(31);
  while (end - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i marked = _mm_cmpeq_epi8(_mm_max_epu8(bytes, thirtyOne), thirtyOne);
    if constexpr (withGrave) marked = _mm_or_si128(marked, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('`')));
    if (const int mask = _mm_movemask_epi8(marked); mask != 0) return at + std::countr_zero(static_cast<unsigned>(mask));
    at += 16;
  }
#endif
  // Where the first byte of a word is its lowest, eight bytes at a time.
  if constexpr (std::endian::native == std::endian::little) {
    while (end - at >= 8) {
      const std::uint64_t word = Load(at);
      std::uint64_t marked = BelowSpace(word);
      if constexpr (withGrave) marked |= Equal(word, '`');
      if (marked != 0) return at + std::countr_zero(marked) / 8;
      at += 8;
    }
  }
  while (at < end && *at >= 32 && (!withGrave || *at != '`')) ++at;
  return at;
}

}  // namespace text_scan_detail

// The first byte of [at, end) below 32, or end.
inline const std::uint8_t* FindControl(const std::uint8_t* at, const std::uint8_t* end) {
  return text_scan_detail::Find<false>(at, end);
}

// The first byte of [at, end) below 32 or a grave accent, or end.
inline const std::uint8_t* FindControlOrGrave(const std::uint8_t* at, const std::uint8_t* end) {
  return text_scan_detail::Find<true>(at, end);
}

}  // namespace portix
