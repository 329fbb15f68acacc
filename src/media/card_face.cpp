/*
 * Checks a card face against the faces the card pictures hold, then loads it into one relative
 * position's card-image array. A face outside that set loads nothing and sends the player back to
 * the lobby.
 */
#include "media/card_face.h"

#include "media/picture_tables.h"
#include "session/lobby_calls.h"

namespace zandorel {

// For example, face 35 gives 35 % 16 = 3 and is kept, face 33 gives 1 in suit 2 and is refused,
// and face 17 passes as suit 1.
bool IsShowableFace(int face) { return face >= 0 && face <= 63 && (face % 16 >= 3 || face / 16 == 1); }

ControlArray* CardImages(Client& c, int p) {
  MainForm& m = c.forms.main;
  switch (p) {
    case 0: return &m.cardImage0;
    case 1: return &m.cardImage1;
    case 2: return &m.cardImage2;
    default: return nullptr;
  }
}

bool ShowCardFace(Client& c, int p, int k, int face) {
  if (!IsShowableFace(face)) {
    c.forms.main.minimized = true;
    RestoreLobby(c);
    return false;
  }
  ControlArray* images = CardImages(c, p);
  if (!images || k < 0 || std::size_t(k) >= images->size()) return true;
  LoadPicture((*images)[std::size_t(k)], c.st.pictures.CardPictureIds, face);
  return true;
}

}  // namespace zandorel
