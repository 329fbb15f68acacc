#include "link/table_keys.h"

#include "link/exit_confirm.h"
#include "link/lobby_link.h"

namespace zandorel {

void LoadTalkWindow(Client& c) {
  TalkForm& talk = c.forms.talk;
  if (talk.loaded) return;
  LoadSmallWindow(c, talk);
  talk.top = 0.66 * c.forms.main.height;
  talk.left = 0.3 * c.forms.main.width;
}

void ShowTalkOverTable(Client& c) {
  const MainForm& m = c.forms.main;
  TalkForm& talk = c.forms.talk;
  LoadTalkWindow(c);
  talk.top = m.top + m.Pic1.top + 0.66 * m.Pic1.height;
  talk.left = m.left + m.Pic1.left + 0.3 * m.Pic1.width;
  talk.topmost = true;
  talk.visible = true;
}

namespace {

// Alt and C open the chat window when they come one after the other, in either order; any key
// between them but Esc breaks the pair.
void TrackChatKeys(Client& c, int keyCode) {
  InputMarks& marks = c.st.marks;
  if (keyCode == kKeyAlt)
    marks.ChatKeyAlt = true;
  else if (keyCode == kKeyC)
    marks.ChatKeyC = true;
  else if (keyCode != kKeyEscape)
    marks.ChatKeyAlt = marks.ChatKeyC = false;
  if (marks.ChatKeyAlt && marks.ChatKeyC) {
    marks.ChatKeyAlt = marks.ChatKeyC = false;
    ShowTalkOverTable(c);
  }
}

}  // namespace

void OnTableKeyDown(Client& c, int keyCode, bool) {
  if (keyCode == kKeyF1) HideByKey(c);
  if (keyCode == kKeyEscape) ToggleExitWindowByKey(c);
  TrackChatKeys(c, keyCode);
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
