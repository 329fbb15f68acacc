// The picture tables at both scales and the card faces they show.
#include <gtest/gtest.h>

#include "media/card_face.h"
#include "media/picture_tables.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

TEST(PictureTables, IdsAtBothScales) {
  struct Case {
    float scale;
    int face, card;  // a face and its picture
  };
  const Case cards[] = {{1.0f, 51, 51},   {0.78125f, 51, 342}, {0.78125f, 62, 340}, {1.0f, 16, 16},
                        {0.78125f, 16, 353}, {0.78125f, 17, 354}, {0.78125f, 18, 18},  {1.0f, 18, 18},
                        {0.78125f, 3, 303},  {0.78125f, 14, 301}, {0.78125f, 15, 302}, {0.78125f, 29, 326},
                        {1.0f, 32, 0},       {1.0f, 50, 0},       {0.78125f, 16 + 16, 0}, {1.0f, 2, 0}};
  for (const Case& k : cards) {
    TableState st;
    st.layout.ScaleX = k.scale;
    FillPictureTables(st);
    EXPECT_EQ(st.pictures.CardPictureIds[std::size_t(k.face)], k.card) << k.scale << " face " << k.face;
  }
  // Button ids depend on scale only for some indexes. Index 19 gives 300 when small but 169 at
  // full size, and small indexes 0, 1 and 2 give 150, 151 and 283.
  TableState full, small;
  small.layout.ScaleX = 0.78125f;
  FillPictureTables(full);
  FillPictureTables(small);
  EXPECT_EQ(ButtonPictureId(small, 0), 150);
  EXPECT_EQ(ButtonPictureId(small, 1), 151);
  EXPECT_EQ(ButtonPictureId(small, 2), 283);
  EXPECT_EQ(ButtonPictureId(small, 19), 300);
  EXPECT_EQ(ButtonPictureId(full, 19), 169);
  // These tables are the same at both scales. Backs run 130–149 for the first twenty entries and
  // 260–279 for the next twenty.
  for (const TableState* st : {&full, &small}) {
    const PictureTables& t = st->pictures;
    EXPECT_EQ(t.BackPictureIds[0], 130);
    EXPECT_EQ(t.BackPictureIds[19], 149);
    EXPECT_EQ(t.BackPictureIds[20], 260);
    EXPECT_EQ(t.BackPictureIds[39], 279);
    EXPECT_EQ(t.WindowButtonPictureIds[7], 177);
    EXPECT_EQ(t.OperationPictureIds[14], 192);
    EXPECT_EQ(t.BidPictureIds[5], 217);
    EXPECT_EQ(t.BubblePictureIds[20], 238);
    EXPECT_EQ(t.FacePictureIds[19], 259);
    EXPECT_EQ(t.ReadyPictureIds[2], 282);
  }
}

// A valid face becomes the control's picture id unchanged. An invalid one (below 3, 32 to 62 as
// sampled, 64 and above, negative) returns false, leaves the old picture 7 in place, minimizes the
// main form and restores the lobby exactly once.
TEST(ShowCardFace, LoadsValidFacesAndSendsABrokenHandBackToTheLobby) {
  struct Case {
    int face;
    bool valid;
  };
  const Case cases[] = {{3, true},  {16, true},  {17, true},  {18, true},  {19, true},  {63, true},
                        {0, false}, {1, false},  {2, false},  {32, false}, {34, false}, {48, false},
                        {50, false}, {64, false}, {-1, false}, {200, false}};
  for (const Case& k : cases) {
    FakeTable t;
    ASSERT_TRUE(t.Start());
    // The restores made during Start are counted first, so only the one caused by ShowCardFace is
    // compared.
    const int restores = t.windows.Restores();
    // cardImage1[4] is the control that the arguments 1 and 4 of ShowCardFace address.
    Control& image = t.c.forms.main.cardImage1[4];
    image.picture = 7;
    EXPECT_EQ(ShowCardFace(t.c, 1, 4, k.face), k.valid) << k.face;
    EXPECT_EQ(image.picture, k.valid ? std::optional<int>(k.face) : std::optional<int>(7)) << k.face;
    EXPECT_EQ(t.c.forms.main.minimized, !k.valid) << k.face;
    EXPECT_EQ(t.windows.Restores(), restores + (k.valid ? 0 : 1)) << k.face;
  }
  // When no lobby window exists, an invalid face (33) throws ProgramEnded instead of returning
  // false.
  FakeTable gone;
  ASSERT_TRUE(gone.Start());
  gone.windows.lobbyExists = false;
  EXPECT_THROW(ShowCardFace(gone.c, 0, 0, 33), ProgramEnded) << "no lobby to go back to";
}

}  // namespace
}  // namespace zandorel::testing
