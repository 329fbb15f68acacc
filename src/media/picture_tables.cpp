/*
 * Fills each picture table with resource ids, picking the full-scale or small picture set by
 * whether ScaleX is exactly 1.0. Most tables are plain consecutive runs, while card faces, backs
 * and buttons are built piecewise. Readers go through LoadPicture or ButtonPictureId, which turn
 * elements outside a table into no picture.
 */
#include "media/picture_tables.h"

namespace zandorel {

namespace {

template <std::size_t N>
void Fill(std::array<std::int16_t, N>& table, int first) {
  for (std::size_t i = 0; i < N; ++i) table[i] = std::int16_t(first + int(i));
}

}  // namespace

void FillPictureTables(TableState& st) {
  PictureTables& t = st.pictures;
  const bool full = st.layout.ScaleX == 1.0f;
  t.CardPictureIds.fill(0);
  if (full) {
    // Suit 0 runs on to the jokers and the face-down card.
    for (int s = 0; s < 4; ++s)
      for (int r = 3; r <= (s == 0 ? 18 : 15); ++r) t.CardPictureIds[std::size_t(16 * s + r)] = std::int16_t(16 * s + r);
  } else {
    // The small set runs ace, 2, 3 .. king per suit.
    for (int s = 0; s < 4; ++s)
      for (int r = 3; r <= 15; ++r)
        t.CardPictureIds[std::size_t(16 * s + r)] = std::int16_t((r <= 13 ? 300 : 287) + 13 * s + r);
    // In the small set above, rank 3 of suit 0 gives 300 + 3 = 303 and rank 14 gives 287 + 14 =
    // 301, so ranks 14 and 15 come just before rank 3.
    t.CardPictureIds[16] = 353;
    t.CardPictureIds[17] = 354;
    t.CardPictureIds[18] = 18;
  }
  // For example, back 19 gives 149 and back 20 jumps to 260.
  for (std::size_t i = 0; i < t.BackPictureIds.size(); ++i)
    t.BackPictureIds[i] = std::int16_t(i < 20 ? 130 + int(i) : 260 + int(i) - 20);
  // At small scale, element 2 onward becomes 281 + element, so element 2 gives 283.
  for (std::size_t i = 0; i < t.ButtonPictureIds.size(); ++i)
    t.ButtonPictureIds[i] = std::int16_t(full || i < 2 ? 150 + int(i) : 281 + int(i));
  Fill(t.WindowButtonPictureIds, 170);
  Fill(t.OperationPictureIds, 178);
  Fill(t.BidPictureIds, 212);
  Fill(t.BubblePictureIds, 218);
  Fill(t.FacePictureIds, 240);
  Fill(t.ReadyPictureIds, 280);
}

int ButtonPictureId(const TableState& st, int element) {
  const auto& table = st.pictures.ButtonPictureIds;
  return element >= 0 && std::size_t(element) < table.size() ? table[std::size_t(element)] : 0;
}

}  // namespace zandorel
