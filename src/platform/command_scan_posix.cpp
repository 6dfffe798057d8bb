// The stretch finder's vector kernels: 64 words at a time, each word classified by its
// range with SSE2 or AVX2, the commands of the block then told apart with bit arithmetic.
#include "platform/command_scan_system.h"

// x86-64 compilers that take per-function targets (gcc, clang): the SSE2 kernel always, the
// AVX2 one when the processor has it. Any other processor and the browser have none.
#if defined(__x86_64__) && defined(__GNUC__)
#define RZ_SCAN_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstring>

namespace command_scan::system {

#ifdef RZ_SCAN_X86

namespace {

// What the ranges of the 64 words of a block say, bit i for word i: a colour command
// (32001..32016); no first word of a command (0, a colour above 15, below -32001); no
// second word of a coordinate pair (0, outside -24001..24001); negative.
struct Masks {
  uint64_t colour;
  uint64_t bad_first;
  uint64_t bad_second;
  uint64_t negative;
};

constexpr size_t kBlock = 128;  // bytes: 64 words

int16_t word_at(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return int16_t(w);
}

// Which words are the second words of coordinate pairs, when word 0 begins a command: in a
// run of words that are no colour commands, the run's words pair up from its start. Each
// run, with the word after it, is found by adding its first bit (the carry clears the run
// and sets the bit after it); its second words are those of the other parity than its
// start. `cut`: the word after the block would be the second of a pair (a run of odd start
// reaches the end with a carry out).
uint64_t second_words(uint64_t colour, bool& cut) {
  constexpr uint64_t even = 0x5555555555555555u, odd = ~even;
  const uint64_t pairs = ~colour;
  const uint64_t starts = pairs & ~((pairs & ~(uint64_t(1) << 63)) << 1);  // word 63 shifts out
  uint64_t after_even, after_odd;
  __builtin_add_overflow(pairs, starts & even, &after_even);
  cut = __builtin_add_overflow(pairs, starts & odd, &after_odd);
  return ((pairs ^ after_even) & odd) | ((pairs ^ after_odd) & even);
}

// The block of 64 words at p, which begins at a command: adds its first whole valid commands
// to `s` and gives how many words they are: 64 for the whole block; fewer where the block
// holds a fault, a character command (five bytes: the words after it pair otherwise) or a
// pair that runs past its end. Every word before the one given was checked as the walk
// would check it.
inline int block(const Masks& k, const uint8_t* p, Stretch& s) {
  bool cut = false;
  const uint64_t seconds = second_words(k.colour, cut);
  const uint64_t firsts = ~seconds;
  const uint64_t pair_firsts = firsts & ~k.colour;
  uint64_t stop = (firsts & k.bad_first) | (seconds & k.bad_second) |
                  (pair_firsts & k.negative & (k.negative >> 1));
  if (cut) stop |= uint64_t(1) << 63;  // word 63 begins a pair that the block cuts
  int words = 64;
  uint64_t taken = ~uint64_t(0);
  if (stop != 0) {
    const int at = __builtin_ctzll(stop);
    words = at - int((seconds >> at) & 1);  // back to the first word of its command
    taken = (uint64_t(1) << words) - 1;
  }
  s.commands += __builtin_popcountll(firsts & taken);
  for (uint64_t c = k.colour & taken; c != 0; c &= c - 1)
    s.colours |= 1u << (word_at(p + 2 * std::ptrdiff_t(__builtin_ctzll(c))) - 32001);
  return words;
}

// The character commands from p while they are valid (five bytes each: a negative word of
// at least -32001, a negative word of at least -24001, a code byte of 32 or more), never
// reaching the last byte: where they end. Their stride is fixed, so each is checked without
// waiting for the one before.
inline const uint8_t* characters(const uint8_t* p, const uint8_t* end, Stretch& s) {
  while (end - p > 5) {
    const int w = word_at(p), v = word_at(p + 2);
    const bool character = (w < 0) & (w >= -32001) & (v < 0) & (v >= -24001) & (p[4] >= 32);
    if (!character) break;
    p += 5;
    s.commands += 1;
  }
  return p;
}

// The blocks from `stream`, and the runs of characters between them, while they hold whole
// valid commands only, never reaching the last byte. Inlined into each kernel, so that the
// classifier is compiled for its target.
template <Masks (*classify)(const uint8_t*)>
__attribute__((always_inline)) inline Stretch walk(const uint8_t* stream, size_t left) {
  Stretch s;
  const uint8_t* p = stream;
  const uint8_t* const end = stream + left;
  while (size_t(end - p) > kBlock) {
    const int words = block(classify(p), p, s);
    p += 2 * std::ptrdiff_t(words);
    if (words >= 63) continue;  // the whole block, or all but a pair it cuts
    const uint8_t* const from = p;
    p = characters(p, end, s);
    if (p == from) break;  // a fault, or too near the end: the walk's to find
  }
  s.bytes = size_t(p - stream);
  return s;
}

// The three masks of eight words, as 16-bit lanes of 0 or all ones.
struct Lanes128 {
  __m128i colour, bad_first, bad_second, w;
};

Lanes128 lanes_sse2(const uint8_t* p) {
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i is_zero = _mm_cmpeq_epi16(w, _mm_setzero_si128());
  const __m128i high = _mm_cmpgt_epi16(w, _mm_set1_epi16(32016));
  return {_mm_andnot_si128(high, _mm_cmpgt_epi16(w, _mm_set1_epi16(32000))),
          _mm_or_si128(_mm_or_si128(is_zero, high), _mm_cmplt_epi16(w, _mm_set1_epi16(-32001))),
          _mm_or_si128(_mm_or_si128(is_zero, _mm_cmpgt_epi16(w, _mm_set1_epi16(24001))),
                       _mm_cmplt_epi16(w, _mm_set1_epi16(-24001))),
          w};
}

// One bit per word of 16 words (for the sign, of any words).
uint64_t bits16(__m128i a, __m128i b) {
  return uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b))));
}

Masks classify_sse2(const uint8_t* p) {
  Masks k{0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const uint8_t* const q = p + 32 * std::ptrdiff_t(i);
    const Lanes128 a = lanes_sse2(q), b = lanes_sse2(q + 16);
    k.colour |= bits16(a.colour, b.colour) << (16 * i);
    k.bad_first |= bits16(a.bad_first, b.bad_first) << (16 * i);
    k.bad_second |= bits16(a.bad_second, b.bad_second) << (16 * i);
    k.negative |= bits16(a.w, b.w) << (16 * i);
  }
  return k;
}

#define RZ_AVX2 __attribute__((target("avx2"), always_inline)) inline

struct Lanes256 {
  __m256i colour, bad_first, bad_second, w;
};

RZ_AVX2 Lanes256 lanes_avx2(const uint8_t* p) {
  const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i is_zero = _mm256_cmpeq_epi16(w, _mm256_setzero_si256());
  const __m256i high = _mm256_cmpgt_epi16(w, _mm256_set1_epi16(32016));
  return {_mm256_andnot_si256(high, _mm256_cmpgt_epi16(w, _mm256_set1_epi16(32000))),
          _mm256_or_si256(_mm256_or_si256(is_zero, high),
                          _mm256_cmpgt_epi16(_mm256_set1_epi16(-32001), w)),
          _mm256_or_si256(_mm256_or_si256(is_zero, _mm256_cmpgt_epi16(w, _mm256_set1_epi16(24001))),
                          _mm256_cmpgt_epi16(_mm256_set1_epi16(-24001), w)),
          w};
}

// One bit per word of 32 words (packing interleaves the halves of the two vectors, the
// permutation puts them back in order).
RZ_AVX2 uint64_t bits32(__m256i a, __m256i b) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
  return uint64_t(unsigned(_mm256_movemask_epi8(packed)));
}

__attribute__((target("avx2"))) inline Masks classify_avx2(const uint8_t* p) {
  const Lanes256 a = lanes_avx2(p), b = lanes_avx2(p + 32);
  const Lanes256 c = lanes_avx2(p + 64), d = lanes_avx2(p + 96);
  return {bits32(a.colour, b.colour) | bits32(c.colour, d.colour) << 32,
          bits32(a.bad_first, b.bad_first) | bits32(c.bad_first, d.bad_first) << 32,
          bits32(a.bad_second, b.bad_second) | bits32(c.bad_second, d.bad_second) << 32,
          bits32(a.w, b.w) | bits32(c.w, d.w) << 32};
}

Stretch walk_sse2(const uint8_t* stream, size_t left) { return walk<classify_sse2>(stream, left); }

__attribute__((target("avx2"))) Stretch walk_avx2(const uint8_t* stream, size_t left) {
  return walk<classify_avx2>(stream, left);
}

// Whether the processor has AVX2 and the system keeps its registers (cpuid and xgetbv),
// asked once, when the scan is first used: asked at every start of the program, as
// __builtin_cpu_supports does, the questions cost some 40 µs in a virtual machine.
bool has_avx2() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
  unsigned saved = 0, high = 0;
  __asm__("xgetbv" : "=a"(saved), "=d"(high) : "c"(0));
  if ((saved & 6) != 6) return false;  // the XMM and YMM registers
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2) != 0;
}

}  // namespace

Kernel kernel(Path path) {
  static const bool avx2 = has_avx2();
  switch (path) {
    case Path::scalar: return nullptr;
    case Path::sse2: return walk_sse2;
    case Path::avx2: return avx2 ? walk_avx2 : nullptr;
  }
  return nullptr;
}

#else

Kernel kernel(Path) { return nullptr; }

#endif

}  // namespace command_scan::system
