/*
 * Binds the lobby window procedure to the client, then runs each listed module's install step on
 * that same client, one after another. Each install step receives the client by reference. The
 * client must outlive windowProc, since the lambda stored there keeps only a reference to it.
 */
#include "app/assemble.h"

#include "chrome/chrome_input.h"
#include "flow/deal_auction.h"
#include "flow/seats.h"
#include "flow/button_hover.h"
#include "flow/card_select.h"
#include "flow/hand_display.h"
#include "flow/settlement.h"
#include "flow/side_windows.h"
#include "flow/table_buttons.h"
#include "flow/table_play.h"
#include "flow/turn_play.h"
#include "link/exit_confirm.h"
#include "link/lobby_link.h"
#include "link/sound_settings.h"
#include "link/proxy.h"
#include "link/reconnect.h"
#include "link/table_keys.h"
#include "media/sound.h"

namespace zandorel {

void AssembleClient(Client& c) {
  // The lambda captures the client by reference, so every later call through windowProc acts on
  // this same client.
  c.windowProc = [&c](std::uint32_t message, std::int32_t w, std::int32_t l) {
    return LobbyWindowProc(c, message, w, l);
  };
  InstallExitInput(c);
  InstallTableButtonInput(c);
  InstallChromeInput(c);
  InstallTableKeys(c);
  InstallRulesInput(c);
  InstallCardSelectInput(c);
  InstallButtonHover(c);
  InstallSideWindows(c);
  InstallHandDisplayInput(c);
  InstallSound(c);
  InstallSoundSettingsInput(c);
  InstallSeats(c);
  InstallDealAuction(c);
  InstallTurnPlay(c);
  InstallSettlement(c);
  InstallProxy(c);
  InstallReconnect(c);
}

}  // namespace zandorel
