#include "app/assemble.h"

#include "flow/button_hover.h"
#include "flow/card_select.h"
#include "flow/hand_display.h"
#include "flow/table_buttons.h"
#include "flow/table_play.h"
#include "link/exit_confirm.h"
#include "link/lobby_link.h"
#include "link/table_keys.h"
#include "media/sound.h"

namespace zandorel {

void AssembleClient(Client& c) {
  c.windowProc = [&c](std::uint32_t message, std::int32_t w, std::int32_t l) {
    return LobbyWindowProc(c, message, w, l);
  };
  InstallExitInput(c);
  InstallTableButtonInput(c);
  InstallTableKeys(c);
  InstallRulesInput(c);
  InstallCardSelectInput(c);
  InstallButtonHover(c);
  InstallHandDisplayInput(c);
  InstallSound(c);
}

}  // namespace zandorel
