#include "link/table_keys.h"

#include "link/exit_confirm.h"
#include "link/lobby_link.h"

namespace zandorel {

void OnTableKeyDown(Client& c, int keyCode, bool) {
  if (keyCode == kKeyF1) HideByKey(c);
  if (keyCode == kKeyEscape) ToggleExitWindowByKey(c);
}

void InstallTableKeys(Client& c) {
  c.input.On("MainForm", "Pic1", InputKind::KeyDown,
             [&c](const InputEvent& e) { OnTableKeyDown(c, e.keyCode, e.shift); });
  // The other picture areas and the chat box know only the hide key.
  for (const char* name : {"Pic2", "pic3", "pic4", "Chat"})
    c.input.On("MainForm", name, InputKind::KeyDown, [&c](const InputEvent& e) {
      if (e.keyCode == kKeyF1) HideByKey(c);
    });
}

}  // namespace zandorel
