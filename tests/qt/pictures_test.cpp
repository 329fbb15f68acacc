// The program's pictures are decoded when first shown, not at start, and look exactly as a picture
// decoded ahead would: on the table, and every one of them, read again after its encoded bytes were
// given back.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "qt/form_view.h"
#include "qt/pictures.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

QImage Shot(FormView& view) {
  view.Sync();
  return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Eager(int id) {
  return QImage(QStringLiteral(":/pictures/%1.png").arg(id)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(Pictures, APictureIsDecodedWhenFirstShownAndLooksAsIfDecodedAhead) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  MainForm& m = t.c.forms.main;
  // A card face nothing has shown yet in this process.
  int id = -1;
  for (std::int16_t card : t.c.st.pictures.CardPictureIds)
    if (card > 0 && !PictureDecoded(card)) {
      id = card;
      break;
    }
  ASSERT_GT(id, 0);
  const QImage eager = Eager(id);
  ASSERT_FALSE(eager.isNull());

  FormView view(m, true, [](const InputEvent&) {});
  Control& card = m.cardImage0[0];
  card.picture = id;
  card.left = 200;
  card.top = 150;
  card.width = eager.width();
  card.height = eager.height();
  card.z = 1000;
  card.visible = false;
  const QImage without = Shot(view);
  EXPECT_FALSE(PictureDecoded(id)) << "a picture out of sight stays encoded";

  card.visible = true;
  const QImage with = Shot(view);
  EXPECT_TRUE(PictureDecoded(id));

  // What the table would show with the picture decoded ahead: the same background, the picture on it.
  QImage expected = without;
  {
    QPainter p(&expected);
    const QRect box(int(m.Pic1.left / 15 + card.left), int(m.Pic1.top / 15 + card.top), eager.width(), eager.height());
    DrawInBands(p, box.topLeft(), QPixmap::fromImage(eager));
  }
  EXPECT_EQ(with, expected);
}

TEST(Pictures, EveryPictureDecodesAsAheadAndAgainAfterItsBytesWereGivenBack) {
  const QStringList names = QDir(":/pictures").entryList({"*.png"}, QDir::Files);
  ASSERT_GT(names.size(), 100);
  for (const QString& name : names) {
    const int id = name.chopped(4).toInt();
    const QImage shown = Picture(id).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(shown.isNull()) << name.toStdString();
    EXPECT_TRUE(PictureDecoded(id));
    // Decoding reads the encoded bytes once more, from pages that may have been given back.
    EXPECT_EQ(shown, Eager(id)) << name.toStdString();
  }
  EXPECT_TRUE(Picture(999999).isNull()) << "a missing id has no picture";
}

}  // namespace
}  // namespace zandorel::testing
