#include "flow/table_buttons.h"

#include "link/exit_confirm.h"
#include "link/sound_settings.h"

namespace zandorel {

void OnTableButtonClick(Client& c, int k) {
  switch (k) {
    case kButtonSettings: ToggleSoundSettings(c); break;
    case kButtonExit: ToggleExitWindow(c); break;
    default: break;
  }
}

void InstallTableButtonInput(Client& c) {
  c.input.On("MainForm", "AnNiu", InputKind::Click, [&c](const InputEvent& e) { OnTableButtonClick(c, e.index); });
}

}  // namespace zandorel
