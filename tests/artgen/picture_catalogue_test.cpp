// The generator makes every picture the client looks up, at the size the layout assumes, and the
// same bytes on every run.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <map>
#include <set>

#include "catalogue.h"

namespace zandorel::art {
namespace {

// Maps each id to its recipe. The pointers point into `all`, which must outlive the map, and a
// repeated id keeps its last recipe.
std::map<int, const PictureRecipe*> ById(const std::vector<PictureRecipe>& all) {
  std::map<int, const PictureRecipe*> m;
  for (const auto& s : all) m[s.id] = &s;
  return m;
}

TEST(PictureCatalogue, HoldsExactlyTheResourceIdsAndTheTablePictures) {
  std::set<int> want = {kTableGreen, kTableSmall, kTableBlue, kWindowSkin, kWindowIcon, kLandlord, kTurnClock, kWildFrame};
  for (int f = 0; f < 3; ++f) want.insert({kMinimise + f, kClose + f});
  for (auto [lo, hi] : {std::pair{3, 31}, {35, 47}, {51, 63}, {130, 192}, {212, 238}, {240, 354}})
    for (int id = lo; id <= hi; ++id) want.insert(id);
  const auto all = Catalogue();
  // A multiset keeps repeats. The set comparison checks which ids exist; the size comparison
  // checks that none is drawn twice.
  std::multiset<int> got;
  for (const auto& s : all) got.insert(s.id);
  EXPECT_EQ(std::set<int>(got.begin(), got.end()), want);
  EXPECT_EQ(got.size(), want.size()) << "an id is drawn twice";
}

TEST(PictureCatalogue, SizesFollowTheLayout) {
  struct Range {
    int first, last, w, h;
  };
  // Ids 3..17, 19..31, 35..47 and 51..63 are the full card faces, all 92 × 122; ids 301..354 are
  // the reduced cards, at 72 × 95.
  const Range ranges[] = {
      {1, 1, 1024, 768},   {2, 2, 800, 600},    {1003, 1003, 1024, 768}, {1004, 1004, 46, 220}, {1006, 1011, 19, 17},
      {3, 17, 92, 122},    {19, 31, 92, 122},   {35, 47, 92, 122},   {51, 63, 92, 122},
      {18, 18, 78, 103},   {130, 130, 78, 103}, {260, 260, 78, 103}, {149, 149, 215, 148}, {279, 279, 230, 169},
      {150, 151, 48, 30},  {152, 169, 55, 31},  {283, 300, 43, 24},
      {170, 173, 70, 29},  {174, 177, 64, 26},  {178, 186, 66, 38},  {187, 192, 62, 25},
      {212, 217, 62, 34},  {240, 259, 85, 90},  {280, 282, 70, 29},  {301, 354, 72, 95},
  };
  const auto all = Catalogue();
  const auto by = ById(all);
  for (const Range& r : ranges)
    for (int id = r.first; id <= r.last; ++id) {
      ASSERT_TRUE(by.count(id)) << id;
      EXPECT_EQ(by.at(id)->size, QSize(r.w, r.h)) << "picture " << id;
    }
  // Fans grow with the number of cards; bubbles stay within their range.
  for (int base : {130, 260})
    for (int id = base + 1; id < base + 20; ++id) {
      EXPECT_GT(by.at(id)->size.width(), by.at(id - 1)->size.width()) << id;
      EXPECT_GE(by.at(id)->size.height(), by.at(id - 1)->size.height()) << id;
    }
  for (int id = 218; id <= 238; ++id) {
    QSize s = by.at(id)->size;
    EXPECT_TRUE(s.width() >= 89 && s.width() <= 219 && s.height() >= 116 && s.height() <= 142) << id;
  }
}

// Mean absolute difference per channel between two images of one size.
double Difference(const QImage& a, const QImage& b) {
  // Sums the absolute differences of all four channels over every pixel. Dividing by 4 × width ×
  // height gives a mean between 0 and 255.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
             std::abs(qAlpha(p) - qAlpha(q));
    }
  return sum / (4.0 * a.width() * a.height());
}

TEST(PictureCatalogue, ReducedCardsShowTheSameCardAsTheFullScaleFace) {
  // Each suit's reduced run starts with the ace and the two.
  EXPECT_EQ(ReducedCardId(3, 3), 342);
  EXPECT_EQ(ReducedCardId(3, 14), 340);
  EXPECT_EQ(ReducedCardId(0, 14), 301);
  EXPECT_EQ(ReducedCardId(0, 15), 302);
  EXPECT_EQ(ReducedCardId(3, 13), 352);
  const auto all = Catalogue();
  const auto by = ById(all);
  auto reducedOf = [&](int face) {
    return Render(*by.at(face)).scaled(72, 95, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  // Face ids are 16 × suit + rank, so suit 1's three is 19. Faces 16 and 17 are the jokers, paired
  // with 353 and 354.
  std::vector<std::pair<int, int>> pairs = {{16, 353}, {17, 354}};
  for (int s = 0; s < 4; ++s)
    for (int r = 3; r <= 15; ++r) pairs.push_back({16 * s + r, ReducedCardId(s, r)});
  for (auto [face, reduced] : pairs) {
    QImage small = Render(*by.at(reduced));
    // Each reduced picture is compared with its own face scaled to 72 × 95 and with a neighbour's
    // face. It must be less than half as far from its own.
    const double same = Difference(small, reducedOf(face));
    // A card one rank away, or the other colour of joker, must look clearly further off.
    const int other = face == 16 ? 17 : face == 17 ? 16 : (face % 16 == 15 ? face - 1 : face + 1);
    const double near = Difference(small, reducedOf(other));
    EXPECT_LT(same * 2.0, near) << "face " << face << " against picture " << reduced;
  }
}

// Encodes into memory, so that two renders can be compared byte for byte rather than by similar
// pixels.
QByteArray Png(const QImage& img) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG", 0);
  return bytes;
}

TEST(PictureCatalogue, EveryPictureHasInkAndComesOutTheSameTwice) {
  const auto all = Catalogue();
  for (const auto& recipe : all) {
    QImage img = Render(recipe);
    ASSERT_EQ(img.size(), recipe.size) << recipe.id;
    std::set<QRgb> colours;
    // Samples about a 30 × 30 grid. The step is the shorter side over 30, but at least 1, so a 19
    // × 17 picture is read at every pixel.
    const int step = std::max(1, std::min(img.width(), img.height()) / 30);
    for (int y = 0; y < img.height(); y += step)
      for (int x = 0; x < img.width(); x += step) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 12u) << "picture " << recipe.id << " is nearly blank";
    if (!recipe.opaque) {
      EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "picture " << recipe.id << " has a square corner";
    }
  }
  // Textured and fanned pictures carry the most drawing; they must not vary between runs.
  const auto by = ById(all);
  for (int id : {kTableGreen, kTableSmall, 149, 279, 17, 240})
    EXPECT_EQ(Png(Render(*by.at(id))), Png(Render(*by.at(id)))) << "picture " << id;
}

}  // namespace
}  // namespace zandorel::art

int main(int argc, char** argv) {
  // The offscreen platform must be set before QGuiApplication is built, so the pictures render
  // without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
