// Internal to the rules: the per-rank counts as bit masks, one per threshold, so that the searches
// test a whole rank window with a few bit operations. Bit r stands for rank r (3..17).
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <span>

#include "rules/card_code.h"

namespace zandorel::masks {

inline constexpr std::uint32_t kRanks = 0x3FFF8;   // 3..17
inline constexpr std::uint32_t kPlain = 0x0FFF8;   // 3..15: the ranks a wild card may stand for
inline constexpr std::uint32_t kJokers = 0x30000;  // 16, 17
inline constexpr int kThresholds = 7;

constexpr std::uint32_t Bit(int r) { return 1u << r; }
// Ranks s .. s + units − 1 (callers keep them within 0..31).
constexpr std::uint32_t Window(int s, int units) { return units <= 0 ? 0 : ((1u << units) - 1u) << s; }
constexpr int Lowest(std::uint32_t m) { return std::countr_zero(m); }
constexpr int Highest(std::uint32_t m) { return 31 - std::countl_zero(m); }
// Without a popcount instruction in the target, std::popcount calls into libgcc; this is inline.
constexpr int Count(std::uint32_t m) {
#if defined(__POPCNT__)
  return std::popcount(m);
#else
  m = m - ((m >> 1) & 0x55555555u);
  m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
  m = (m + (m >> 4)) & 0x0F0F0F0Fu;
  return int((m * 0x01010101u) >> 24);
#endif
}

// CountRanks, inline: element 0 counts the wild cards, element r the natural cards of rank r < 18.
inline RankCounts CountRanksPlainly(std::span<const CardCode> cards) {
  RankCounts counts{};
  for (CardCode c : cards) {
    const unsigned r = IsWild(c) ? 0u : unsigned(RankOf(c));
    if (r < counts.size()) ++counts[r];
  }
  return counts;
}

// One four-bit field per element of the counts in one 64-bit word: field 0 counts the wild cards,
// field i (1..15) the natural cards of rank 2 + i. The table gives the field a card adds to, by its
// rank byte and whether it is wild (bit 8); a natural card of a rank outside 3..17 adds nothing.
struct RankFields {
  std::array<std::uint64_t, 512> field{};
  constexpr RankFields() {
    for (int r = 3; r < 18; ++r) field[std::size_t(r)] = std::uint64_t(1) << (4 * (r - 2));
    for (int r = 0; r < 256; ++r) field[std::size_t(256 + r)] = 1;
  }
};
inline constexpr RankFields kRankFields;

inline std::uint64_t FieldOf(CardCode c) {
  const std::uint32_t v = std::uint32_t(c);
  const std::uint32_t wild = ((v >> 16) & 0x0F) == 1 ? 256u : 0u;
  return kRankFields.field[((v >> 8) & 0xFF) | wild];
}

#if defined(__SSE2__)
// Counts the cards into the fields. Their bytes come back in `bytes` (field 2i in the low half of
// byte i, as elements 0, 3, 4, .. 17 in bytes 0..15 once spread); false when some card was not
// counted (a natural card of a rank outside 3..17) or a field passed 15 (sixteen cards of one
// element): either leaves the fields adding up to less than the cards.
inline bool CountIntoFields(std::span<const CardCode> cards, __m128i& bytes, std::uint64_t& fields) {
  const std::size_t n = cards.size();
  std::uint64_t sum = 0;
  if (n >= 4) {
    // Four cards at a time: each card's table index (rank byte, 256 when wild) in a 32-bit lane. The
    // last four cards close the count, their lanes already counted masked to index 0 (which adds 0).
    const __m128i byte = _mm_set1_epi32(0xFF), nibble = _mm_set1_epi32(0x0F), one = _mm_set1_epi32(1);
    const __m128i wildIndex = _mm_set1_epi32(256);
    auto indexes = [&](std::size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cards.data() + at));
      const __m128i rankByte = _mm_and_si128(_mm_srli_epi32(v, 8), byte);
      const __m128i wild = _mm_cmpeq_epi32(_mm_and_si128(_mm_srli_epi32(v, 16), nibble), one);
      return _mm_or_si128(rankByte, _mm_and_si128(wild, wildIndex));
    };
    auto add = [&](__m128i x) {
      sum += kRankFields.field[std::size_t(_mm_cvtsi128_si32(x))] +
             kRankFields.field[std::size_t(_mm_extract_epi16(x, 2))] +
             kRankFields.field[std::size_t(_mm_extract_epi16(x, 4))] +
             kRankFields.field[std::size_t(_mm_extract_epi16(x, 6))];
    };
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) add(indexes(i));
    if (i < n) {
      // Lanes 0 .. i + 4 − n − 1 of the last four were counted above.
      const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
      const __m128i fresh = _mm_cmpgt_epi32(lane, _mm_set1_epi32(int(i + 3 - n)));
      add(_mm_and_si128(indexes(n - 4), fresh));
    }
  } else {
    for (CardCode c : cards) sum += FieldOf(c);
  }
  fields = sum;
  const __m128i packed = _mm_cvtsi64_si128(std::int64_t(fields));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  bytes = _mm_unpacklo_epi8(_mm_and_si128(packed, nibble), _mm_and_si128(_mm_srli_epi16(packed, 4), nibble));
  const __m128i sad = _mm_sad_epu8(bytes, _mm_setzero_si128());
  return _mm_cvtsi128_si32(_mm_add_epi64(sad, _mm_srli_si128(sad, 8))) == int(n);
}
#endif

// The same as CountRanksPlainly, through the fields.
inline RankCounts CountRanksOf(std::span<const CardCode> cards) {
#if defined(__SSE2__)
  __m128i bytes;
  std::uint64_t fields;
  if (!CountIntoFields(cards, bytes, fields)) return CountRanksPlainly(cards);
  // Byte 0 is element 0; bytes 1..15 are elements 3..17. With byte 0 cleared, byte k is element
  // 2 + k, and elements 2..17 are stored in one go; elements 0 and 1 after.
  const __m128i ranks = _mm_and_si128(bytes, _mm_set_epi32(-1, -1, -1, -256));
  RankCounts counts;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(counts.data() + 2), _mm_unpacklo_epi8(ranks, _mm_setzero_si128()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(counts.data() + 10), _mm_unpackhi_epi8(ranks, _mm_setzero_si128()));
  counts[0] = std::int16_t(fields & 0x0F);
  counts[1] = 0;
  return counts;
#else
  return CountRanksPlainly(cards);
#endif
}

// The counts seen through thresholds: at[k] holds the ranks 3..17 with k or more natural cards
// (k = 1..6; at[0] is every rank). Counts above 6 read as 6, which no search asks about.
struct RankMasks {
  std::array<std::uint32_t, kThresholds> at{};
  int wilds = 0;     // element 0
  int naturals = 0;  // elements 3..17 added up
  int held = 0;      // all 18 elements added up
  bool negative = false;  // some element below 0: only the literal searches take such counts

  std::uint32_t AtLeast(int k) const { return k <= 0 ? kRanks : k >= kThresholds ? 0 : at[std::size_t(k)]; }
  // Ranks holding exactly k natural cards (1 <= k).
  std::uint32_t Exactly(int k) const { return AtLeast(k) & ~AtLeast(k + 1); }
};

inline RankMasks MasksOf(const RankCounts& c) {
  RankMasks m;
  m.at[0] = kRanks;
#if defined(__SSE2__)
  // Elements 2..17 in two registers; each threshold is two compares, a pack and a byte mask.
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.data() + 2));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.data() + 10));
  // Packed to bytes (saturating: a count above 127 still passes every threshold), then one compare
  // and one byte mask a threshold.
  const __m128i bytes = _mm_packs_epi16(low, high);
#pragma GCC unroll 8
  for (int k = 1; k < kThresholds; ++k)
    m.at[std::size_t(k)] =
        (std::uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(char(k - 1))))) << 2) & kRanks;
  const __m128i zero = _mm_setzero_si128();
  const __m128i sign = _mm_packs_epi16(_mm_cmplt_epi16(low, zero), _mm_cmplt_epi16(high, zero));
  __m128i sums = _mm_add_epi32(_mm_madd_epi16(low, _mm_set1_epi16(1)), _mm_madd_epi16(high, _mm_set1_epi16(1)));
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0x4E));
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0xB1));
  m.naturals = _mm_cvtsi128_si32(sums) - c[2];
  m.negative = _mm_movemask_epi8(sign) != 0;
#else
  for (int r = rank::Lowest; r <= rank::BigJoker; ++r) {
    const int v = c[std::size_t(r)];
    m.naturals += v;
    m.negative |= v < 0;
    for (int k = 1; k < kThresholds; ++k) m.at[std::size_t(k)] |= v >= k ? Bit(r) : 0;
  }
#endif
  m.wilds = c[0];
  m.held = m.naturals + c[0] + c[1] + c[2];
  m.negative |= c[0] < 0 || c[1] < 0 || c[2] < 0;
  return m;
}

// The masks straight from the cards, as MasksOf(CountRanks(cards)) gives them, without the array:
// the fields' bytes are compared at once. False (and nothing useful in `m`) where CountIntoFields
// cannot count the cards.
inline bool MasksOfCards(std::span<const CardCode> cards, RankMasks& m) {
#if defined(__SSE2__)
  __m128i bytes;
  std::uint64_t fields;
  if (!CountIntoFields(cards, bytes, fields)) return false;
  // Byte k (1..15) is rank 2 + k: its bit lands on the rank; byte 0 (the wild cards) falls out.
  m.at[0] = kRanks;
#pragma GCC unroll 8
  for (int k = 1; k < kThresholds; ++k)
    m.at[std::size_t(k)] =
        (std::uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(char(k - 1))))) << 2) & kRanks;
  const int n = int(cards.size());
  m.wilds = int(fields & 0x0F);
  m.naturals = n - m.wilds;
  m.held = n;
  m.negative = false;
  return true;
#else
  m = MasksOf(CountRanksPlainly(cards));
  return true;
#endif
}

// Writes ranks 0..31 into a reading, at most 20 (as Reading::Append does), and keeps the set of
// ranks written.
struct RankWriter {
  std::int16_t* ranks;
  int count = 0;
  std::uint32_t written = 0;
  void Put(int r, int times = 1) {
    for (int i = 0; i < times && count < kMaxPlayCards; ++i) {
      ranks[count++] = std::int16_t(r);
      written |= Bit(r);
    }
  }
};

}  // namespace zandorel::masks
