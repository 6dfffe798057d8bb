// The stretch finder's vector kernels: 32 words at a time, each word classified by its
// range with SSE2 or AVX2, the commands of the block then told apart with bit arithmetic.
#include "platform/command_scan_system.h"

// x86-64 compilers that take per-function targets (gcc, clang): the SSE2 kernel always, the
// AVX2 one when the processor has it. Any other processor and the browser have none.
#if defined(__x86_64__) && defined(__GNUC__)
#define RZ_SCAN_X86 1
#include <immintrin.h>
#endif

#include <cstring>

namespace command_scan::system {

#ifdef RZ_SCAN_X86

namespace {

// What the ranges of the 32 words of a block say, bit i for word i: a colour command
// (32001..32016); no first word of a command (0, a colour above 15, below -32001); no
// second word of a coordinate pair (0, outside -24001..24001); negative.
struct Masks {
  uint32_t colour;
  uint32_t bad_first;
  uint32_t bad_second;
  uint32_t negative;
};

int16_t word_at(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return int16_t(w);
}

// Which words are the second words of coordinate pairs, when word 0 begins a command: in a
// run of words that are no colour commands, the run's words pair up from its start; bit 32
// tells whether the word after the block would be the second of a pair. Each run, with the
// word after it, is found by adding its first bit (the carry clears the run and sets the bit
// after it); its second words are those of the other parity than its start.
uint64_t second_words(uint32_t colour) {
  constexpr uint64_t even = 0x5555555555555555u, odd = ~even;
  const uint64_t pairs = uint64_t(~colour);
  const uint64_t starts = pairs & ~(pairs << 1);
  const uint64_t from_even = pairs ^ (pairs + (starts & even));
  const uint64_t from_odd = pairs ^ (pairs + (starts & odd));
  return (from_even & odd) | (from_odd & even);
}

// The block of 32 words at p, which begins at a command: adds its first whole valid commands
// to `s` and gives how many words they are: 32 for the whole block; fewer where the block
// holds a fault, a character command (five bytes: the words after it pair otherwise) or a
// pair that runs past its end. Every word before the one given was checked as the walk
// would check it.
inline int block(const Masks& k, const uint8_t* p, Stretch& s) {
  const uint64_t second = second_words(k.colour);
  const uint32_t seconds = uint32_t(second);
  const uint32_t firsts = ~seconds;
  const uint32_t pair_firsts = firsts & ~k.colour;
  uint32_t stop = (firsts & k.bad_first) | (seconds & k.bad_second) |
                  (pair_firsts & k.negative & (k.negative >> 1));
  if (second >> 32) stop |= 1u << 31;  // word 31 begins a pair that the block cuts
  int words = 32;
  if (stop != 0) {
    const int at = __builtin_ctz(stop);
    words = at - int((seconds >> at) & 1);  // back to the first word of its command
  }
  const uint32_t taken = words == 32 ? ~0u : (1u << words) - 1;
  s.commands += __builtin_popcount(firsts & taken);
  for (uint32_t c = k.colour & taken; c != 0; c &= c - 1)
    s.colours |= 1u << (word_at(p + 2 * __builtin_ctz(c)) - 32001);
  return words;
}

// The blocks from `stream` while they hold whole valid commands only, never reaching the
// last byte. Inlined into each kernel, so that the classifier is compiled for its target.
template <Masks (*classify)(const uint8_t*)>
__attribute__((always_inline)) inline Stretch walk(const uint8_t* stream, size_t left) {
  Stretch s;
  const uint8_t* p = stream;
  const uint8_t* const last = stream + left - 64;  // a block from here ends on the last byte
  while (p < last) {
    const int words = block(classify(p), p, s);
    p += 2 * words;
    if (words < 31) break;
  }
  s.bytes = size_t(p - stream);
  return s;
}

// One mask bit per word from two vectors of 16-bit lanes that are 0 or all ones (or, for
// the sign, any words): 16 bits.
int bits16(__m128i a, __m128i b) { return _mm_movemask_epi8(_mm_packs_epi16(a, b)); }

Masks classify_sse2(const uint8_t* p) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i above_colours = _mm_set1_epi16(32016), below_firsts = _mm_set1_epi16(-32001);
  const __m128i above_seconds = _mm_set1_epi16(24001), below_seconds = _mm_set1_epi16(-24001);
  const __m128i pairs_top = _mm_set1_epi16(32000);
  __m128i colour[4], bad_first[4], bad_second[4], w[4];
  for (int i = 0; i < 4; ++i) {
    w[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i is_zero = _mm_cmpeq_epi16(w[i], zero);
    const __m128i high = _mm_cmpgt_epi16(w[i], above_colours);
    colour[i] = _mm_andnot_si128(high, _mm_cmpgt_epi16(w[i], pairs_top));
    bad_first[i] = _mm_or_si128(_mm_or_si128(is_zero, high), _mm_cmplt_epi16(w[i], below_firsts));
    bad_second[i] = _mm_or_si128(_mm_or_si128(is_zero, _mm_cmpgt_epi16(w[i], above_seconds)),
                                 _mm_cmplt_epi16(w[i], below_seconds));
  }
  auto bits32 = [](const __m128i* v) {
    return uint32_t(bits16(v[0], v[1])) | uint32_t(bits16(v[2], v[3])) << 16;
  };
  return {bits32(colour), bits32(bad_first), bits32(bad_second), bits32(w)};
}

// One mask bit per word from two vectors of 16-bit lanes: 32 bits (packing interleaves the
// halves of the two vectors, the permutation puts them back in order).
__attribute__((target("avx2"))) uint32_t bits32_avx2(__m256i a, __m256i b) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
  return uint32_t(_mm256_movemask_epi8(packed));
}

__attribute__((target("avx2"))) Masks classify_avx2(const uint8_t* p) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i above_colours = _mm256_set1_epi16(32016);
  const __m256i below_firsts = _mm256_set1_epi16(-32001);
  const __m256i above_seconds = _mm256_set1_epi16(24001);
  const __m256i below_seconds = _mm256_set1_epi16(-24001);
  const __m256i pairs_top = _mm256_set1_epi16(32000);
  __m256i colour[2], bad_first[2], bad_second[2], w[2];
  for (int i = 0; i < 2; ++i) {
    w[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const __m256i is_zero = _mm256_cmpeq_epi16(w[i], zero);
    const __m256i high = _mm256_cmpgt_epi16(w[i], above_colours);
    colour[i] = _mm256_andnot_si256(high, _mm256_cmpgt_epi16(w[i], pairs_top));
    bad_first[i] =
        _mm256_or_si256(_mm256_or_si256(is_zero, high), _mm256_cmpgt_epi16(below_firsts, w[i]));
    bad_second[i] =
        _mm256_or_si256(_mm256_or_si256(is_zero, _mm256_cmpgt_epi16(w[i], above_seconds)),
                        _mm256_cmpgt_epi16(below_seconds, w[i]));
  }
  return {bits32_avx2(colour[0], colour[1]), bits32_avx2(bad_first[0], bad_first[1]),
          bits32_avx2(bad_second[0], bad_second[1]), bits32_avx2(w[0], w[1])};
}

Stretch walk_sse2(const uint8_t* stream, size_t left) { return walk<classify_sse2>(stream, left); }

__attribute__((target("avx2"))) Stretch walk_avx2(const uint8_t* stream, size_t left) {
  return walk<classify_avx2>(stream, left);
}

}  // namespace

Kernel kernel(Path path) {
  switch (path) {
    case Path::scalar: return nullptr;
    case Path::sse2: return walk_sse2;
    case Path::avx2: return __builtin_cpu_supports("avx2") ? walk_avx2 : nullptr;
  }
  return nullptr;
}

#else

Kernel kernel(Path) { return nullptr; }

#endif

}  // namespace command_scan::system
