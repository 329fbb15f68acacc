#include "media/picture_tables.h"

namespace zandorel {

int ButtonPictureId(const TableState& st, int element) {
  return element < 2 || st.layout.ScaleX == 1.0f ? 150 + element : 281 + element;
}

}  // namespace zandorel
