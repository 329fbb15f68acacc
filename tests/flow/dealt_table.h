// A started table at either scale with the round reset done, logged in, connected, the own turn open,
// and a hand dealt the way the deal shows it (faces loaded, laid out in slot order).
#pragma once
#include <string>

#include "flow/hand_display.h"
#include "flow/table_play.h"
#include "media/card_face.h"
#include "rules/cards.h"
#include "session/round_reset.h"
#include "support/fake_table.h"

namespace zandorel::testing {

struct DealtTable {
  FakeTable t;
  Client& c = t.c;
  MainForm& m = t.c.forms.main;

  explicit DealtTable(bool small = false) {
    if (small) t.UseSmallScreen();
    EXPECT_TRUE(t.Start());
    ResetTableDisplay(c);
    t.socket.state = sock::Connected;
    c.st.Seats[0].SeatMask = 1;
    c.st.link.LoggedIn = true;
    c.st.round.RoundInProgress = true;
    c.st.round.MayPlay = true;
    c.rules.TurnOpen = true;
  }

  // The own hand in slot order, element i showing slot i.
  void Deal(const std::string& text) {
    const auto cards = test::Cards(text);
    SeatRecord& own = c.st.Seats[0];
    own.CardCount = std::int16_t(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
      own.HandSlots[i] = {cards[i], std::int16_t(i)};
      ShowCardFace(c, 0, int(i), CardFace(cards[i]));
      m.cardImage0[i].top = c.st.round.HandBaseTop;
    }
    LayOutOwnHand(c);
  }

  Control& OwnSlotImage(int slot) { return m.cardImage0[std::size_t(c.st.Seats[0].HandSlots[std::size_t(slot)].imageIndex)]; }
  void RaiseSlots(std::initializer_list<int> slots) {
    for (int s : slots) RaiseCard(c, c.st.Seats[0].HandSlots[std::size_t(s)].imageIndex);
  }
  // The picture a card image should show for its card.
  std::optional<int> PictureOf(CardCode card) const { return c.st.pictures.CardPictureIds[std::size_t(CardFace(card))]; }
};

}  // namespace zandorel::testing
