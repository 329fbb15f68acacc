#include "media/button_faces.h"

#include <span>

namespace zandorel {

namespace {

// Every face under the mouse follows its face at rest in the same picture table.
struct Face {
  std::span<const std::int16_t> table;
  int element = -1;
};

Face NormalFace(const TableState& st, ButtonRow row, int i) {
  const PictureTables& t = st.pictures;
  switch (row) {
    case ButtonRow::Table:
      if (i < 0 || i > 8) return {};
      return {t.ButtonPictureIds, TableButtonNormalElement(st, i)};
    case ButtonRow::Operation:
      if (i < 0 || i > 5) return {};
      // Play, hint and pass have a disabled face as well, hence three pictures each.
      return {t.OperationPictureIds, i < 3 ? 3 * i : 2 * i + 3};
    case ButtonRow::Bid:
      if (i < 0 || i > 3) return {};
      // The no-bid button wears the pass face of the play controls.
      if (i == 3) return {t.OperationPictureIds, 6};
      return {t.BidPictureIds, 2 * i};
  }
  return {};
}

}  // namespace

int TableButtonNormalElement(const TableState& st, int k) {
  if (k < 2) return 2 * k;
  if (k == 2) return st.round.StartPending && st.round.RoundCount < 1 ? 4 : 6;
  return 2 * k + 2;
}

int ButtonFacePicture(const TableState& st, ButtonRow row, int i, bool hover) {
  const Face f = NormalFace(st, row, i);
  const int element = f.element + (hover ? 1 : 0);
  if (f.element < 0 || std::size_t(element) >= f.table.size()) return 0;
  return f.table[std::size_t(element)];
}

}  // namespace zandorel
