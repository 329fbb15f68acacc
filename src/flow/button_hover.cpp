/*
 * Swaps the faces of the three button rows as the pointer moves over the main form. Parts maps a
 * row to its control array and its hover marks in the table state, and both handlers go through
 * it. OnButtonHover marks one button and gives it its hover face, while EndButtonHover walks every
 * row, clears each mark and restores the face at rest. The marks are the shared state that makes
 * each change happen once per hover. InstallButtonHover wires the rows' mouse-move events to
 * OnButtonHover, and those of Pic1 and imgDilan to EndButtonHover.
 */
#include "flow/button_hover.h"

#include <span>

namespace zandorel {

namespace {

struct RowParts {
  ControlArray& buttons;
  std::span<bool> marks;
};

// Bid, and any value the switch does not name, falls through to the bid row.
RowParts Parts(Client& c, ButtonRow row) {
  MainForm& m = c.forms.main;
  InputMarks& marks = c.st.marks;
  switch (row) {
    case ButtonRow::Table: return {m.AnNiu, marks.ButtonHover};
    case ButtonRow::Operation: return {m.Operation, marks.OperationHover};
    case ButtonRow::Bid: break;
  }
  return {m.btnJiaofen, marks.BidHover};
}

void ShowFace(Client& c, ButtonRow row, int i, Control& button, bool hover) {
  // A zero id from ButtonFacePicture leaves the button's picture as it was.
  if (const int id = ButtonFacePicture(c.st, row, i, hover)) button.picture = id;
}

constexpr ButtonRow kRows[] = {ButtonRow::Table, ButtonRow::Operation, ButtonRow::Bid};
constexpr const char* kRowNames[] = {"AnNiu", "Operation", "btnJiaofen"};

}  // namespace

void OnButtonHover(Client& c, ButtonRow row, int i) {
  RowParts parts = Parts(c, row);
  // The index is checked against both the marks and the buttons, since either may be the shorter.
  if (i < 0 || std::size_t(i) >= parts.marks.size() || std::size_t(i) >= parts.buttons.size()) return;
  // Mouse-move fires again and again while the pointer stays on a button; the mark makes only the
  // first move change the face.
  if (parts.marks[std::size_t(i)]) return;
  parts.marks[std::size_t(i)] = true;
  ShowFace(c, row, i, parts.buttons[std::size_t(i)], true);
}

void EndButtonHover(Client& c) {
  for (ButtonRow row : kRows) {
    RowParts parts = Parts(c, row);
    // Bounded by the shorter of the two, as in OnButtonHover.
    for (std::size_t i = 0; i < parts.marks.size() && i < parts.buttons.size(); ++i) {
      if (!parts.marks[i]) continue;
      parts.marks[i] = false;
      ShowFace(c, row, int(i), parts.buttons[i], false);
    }
  }
}

void InstallButtonHover(Client& c) {
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    const ButtonRow row = kRows[r];
    // The row is captured by value so each handler keeps its own row; the client is captured by
    // reference, so it must outlive the handlers.
    c.input.On("MainForm", kRowNames[r], InputKind::MouseMove,
               [&c, row](const InputEvent& e) { OnButtonHover(c, row, e.index); });
  }
  for (const char* bare : {"Pic1", "imgDilan"})
    c.input.On("MainForm", bare, InputKind::MouseMove, [&c](const InputEvent&) { EndButtonHover(c); });
}

}  // namespace zandorel
