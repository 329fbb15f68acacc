#include "chrome/chrome_input.h"

#include <initializer_list>
#include <utility>

namespace zandorel {

namespace {

// Elements of `ImgMin` and `ImgClose`: 0 is the button on show, 1..3 hold its faces.
constexpr std::size_t kShown = 0, kNormalFace = 1, kHoverFace = 2, kPressedFace = 3;
constexpr int kExitTableButton = 8;

void ShowFace(ControlArray& button, std::size_t face) { button[kShown].picture = button[face].picture; }

}  // namespace

void OnChromeButtonMove(Client& c, ControlArray& button) {
  MainForm& m = c.forms.main;
  if (!m.ChromeFacesNormal) return;
  ShowFace(button, kHoverFace);
  m.ChromeFacesNormal = false;
}

void OnChromeButtonDown(ControlArray& button) { ShowFace(button, kPressedFace); }

void OnChromeButtonUp(ControlArray& button) { ShowFace(button, kHoverFace); }

void OnWindowBackgroundMove(Client& c) {
  MainForm& m = c.forms.main;
  if (m.ChromeFacesNormal) return;
  ShowFace(m.ImgMin, kNormalFace);
  ShowFace(m.ImgClose, kNormalFace);
  m.ChromeFacesNormal = true;
}

void OnDragStripMove(Client& c) {
  OnWindowBackgroundMove(c);
  // After a drag the pointer is still the size-all one; the strip gives the arrow back.
  c.forms.main.mousePointer = kPointerArrow;
}

void OnDragStripDown(Client& c, int button) {
  if (button != 1) return;
  Forms& f = c.forms;
  // The side windows would be left behind where the table was.
  for (Form* side : std::initializer_list<Form*>{&f.talk, &f.chuPai, &f.score, &f.hero, &f.vosSet})
    side->visible = false;
  f.main.mousePointer = kPointerSizeAll;
  ++f.main.moveRequests;
}

void InstallChromeInput(Client& c) {
  MainForm& m = c.forms.main;
  for (const auto& entry : {std::pair{"ImgMin", &m.ImgMin}, std::pair{"ImgClose", &m.ImgClose}}) {
    // Named copies rather than structured bindings, which clang 14 cannot capture.
    const char* name = entry.first;
    auto* button = entry.second;
    // Only element 0 is ever on show; the others hold faces.
    auto shown = [](const InputEvent& e) { return e.index <= 0; };
    c.input.On("MainForm", name, InputKind::MouseMove, [&c, button, shown](const InputEvent& e) {
      if (shown(e)) OnChromeButtonMove(c, *button);
    });
    c.input.On("MainForm", name, InputKind::MouseDown, [button, shown](const InputEvent& e) {
      if (shown(e)) OnChromeButtonDown(*button);
    });
    c.input.On("MainForm", name, InputKind::MouseUp, [button, shown](const InputEvent& e) {
      if (shown(e)) OnChromeButtonUp(*button);
    });
  }
  // The close picture is another way to the exit table button, whatever that button does.
  c.input.On("MainForm", "ImgClose", InputKind::Click, [&c](const InputEvent& e) {
    if (e.index > 0) return;
    InputEvent exit = e;
    exit.control = "AnNiu";
    exit.index = kExitTableButton;
    c.input.Dispatch(exit);
  });
  c.input.On("MainForm", "ImgMin", InputKind::Click, [&c](const InputEvent& e) {
    if (e.index <= 0) c.forms.main.minimized = true;
  });
  // The bare window and the frame's bars drawn on it are the window's background.
  for (const char* background : {"", "imgDinglan", "imgDilan"})
    c.input.On("MainForm", background, InputKind::MouseMove, [&c](const InputEvent&) { OnWindowBackgroundMove(c); });
  c.input.On("MainForm", "LbMove", InputKind::MouseMove, [&c](const InputEvent&) { OnDragStripMove(c); });
  c.input.On("MainForm", "LbMove", InputKind::MouseDown, [&c](const InputEvent& e) { OnDragStripDown(c, e.button); });
}

}  // namespace zandorel
