/*
 * Tests cover three parts of table state. The first is how a one-bit seat mask maps to a seat
 * index and to a position relative to the player's own seat. The second is where ResetTableDisplay
 * places seat anchors and how it sizes cards at two screen sizes. The third is how the text codec
 * decodes single-, double- and mixed-byte fields and encodes outgoing text.
 */
#include <gtest/gtest.h>

#include "wire/text_codec.h"
#include "session/round_reset.h"
#include "session/table_state.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

TEST(SeatAddressing, RelativePositions) {
  struct Case {
    std::uint8_t own, mask;
    int index, relative;
  };
  // Own mask 2 is seat 1, so mask 4 (seat 2) is one step on. Mask 1 (seat 0) is two steps on, and
  // so is mask 8 (seat 3); every row matches (target − own) mod 3. Own mask 0 behaves like seat 0,
  // and 0x14 uses only its low bits.
  const Case cases[] = {{2, 4, 2, 1}, {2, 1, 0, 2}, {2, 2, 1, 0}, {2, 8, 3, 2}, {0, 4, 2, 2},
                        {0, 1, 0, 0}, {1, 0x14, 2, 2}, {4, 2, 1, 2}};
  for (const Case& k : cases) {
    TableState st;
    st.Seats[0].SeatMask = k.own;
    EXPECT_EQ(SeatIndexOf(k.mask), k.index) << int(k.mask);
    EXPECT_EQ(RelativePositionOf(st, k.mask), k.relative) << int(k.own) << "/" << int(k.mask);
  }
}

TEST(RoundReset, AnchorsAtBothScales) {
  struct Case {
    int w, h;
    std::int16_t own[2], left[3], right[3], base;
    double cardW, cardH;
  };
  // Every 800x600 value is the 1280x1024 one times 0.78125, rounded. For example, 220 gives
  // 171.875, which rounds to 172, and 400 gives 312.5, which rounds to 312. Cards scale the same
  // way: 90 becomes 70.3125 and 120 becomes 93.75.
  const Case cases[] = {{1280, 1024, {500, 400}, {220, 280, 280}, {800, 280, 280}, 565, 90, 120},
                        {800, 600, {391, 312}, {172, 219, 219}, {625, 219, 219}, 441, 70.3125, 93.75}};
  for (const Case& k : cases) {
    FakeTable t;
    t.system.screenW = k.w;
    t.system.screenH = k.h;
    ASSERT_TRUE(t.Start());
    ResetTableDisplay(t.c);
    const auto& s = t.c.st.Seats;
    EXPECT_EQ(s[0].AnchorX, k.own[0]);
    EXPECT_EQ(s[0].AnchorY, k.own[1]);
    EXPECT_EQ(s[1].AnchorX, k.left[0]);
    EXPECT_EQ(s[1].AnchorY, k.left[1]);
    EXPECT_EQ(s[1].RevealTop, k.left[2]);
    EXPECT_EQ(s[2].AnchorX, k.right[0]);
    EXPECT_EQ(s[2].AnchorY, k.right[1]);
    EXPECT_EQ(s[2].RevealTop, k.right[2]);
    EXPECT_EQ(t.c.st.round.HandBaseTop, k.base);
    EXPECT_EQ(t.c.forms.main.cardImage0[7].width, k.cardW);
    EXPECT_EQ(t.c.forms.main.cardImage0[7].height, k.cardH);
  }
}

// DecodeMixed pairs a lead byte with the next byte and stops at a zero. DecodeDoubleByte stops at
// the first zero, so the pair after it is ignored. DecodeSingleByte uses a code page in which 0x80
// is the euro sign.
TEST(TextCodec, ThreeDecodingsAndBadBytes) {
  std::vector<std::uint8_t> hao = {0xBA, 0xC3};  // 好
  std::vector<std::uint8_t> mixed = {'a', 0xBA, 0xC3, 'b', 0};
  EXPECT_EQ(DecodeMixed(mixed), "a好b");
  EXPECT_EQ(DecodeDoubleByte(std::vector<std::uint8_t>{0xBA, 0xC3, 0x00, 0x41, 0xBA, 0xC3}), "好");
  EXPECT_EQ(DecodeSingleByte(std::vector<std::uint8_t>{'h', 'i', 0, 'x'}), "hi");
  EXPECT_EQ(DecodeSingleByte(std::vector<std::uint8_t>{0x80}), "\u20AC");
  // A malformed pair and a lead byte at the end of the field become replacement characters.
  EXPECT_EQ(DecodeMixed(std::vector<std::uint8_t>{0xFF, 0x30, 'x'}), "\uFFFDx");
  EXPECT_EQ(DecodeMixed(std::vector<std::uint8_t>{'x', 0xBA}), "x\uFFFD");
  // The double-byte decoder drops a lone lead byte, while the mixed decoder turns it into a
  // replacement character.
  EXPECT_EQ(DecodeDoubleByte(std::vector<std::uint8_t>{0x81}), "");
  EXPECT_EQ(EncodeAnsi("a好"), (std::vector<std::uint8_t>{'a', 0xBA, 0xC3}));
  // EncodeAnsi writes '?' for a character its code page cannot hold.
  EXPECT_EQ(EncodeAnsi("😀"), std::vector<std::uint8_t>{'?'});
  // The invalid byte counts as one character.
  EXPECT_EQ(CharCount("a好\xff"), 3u);
}

}  // namespace
}  // namespace zandorel::testing
