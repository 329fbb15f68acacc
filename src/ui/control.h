// A control of a form: one plain record whatever its kind; the kind says which members it has.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zandorel {

enum class ControlKind { Image, Label, PictureBox, ListBox, TextBox, Timer, Browser, Socket };

// How a label sets its caption in its box.
inline constexpr int kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2;

struct Control {
  ControlKind kind = ControlKind::Image;
  bool exists = true;  // false for an element of a control array that is not loaded
  bool visible = true;
  bool enabled = true;
  double left = 0, top = 0, width = 0, height = 0;
  int z = 0;                         // larger is nearer the front
  std::optional<int> picture;        // picture resource id, none when empty
  std::string caption;               // labels
  std::uint32_t forecolor = 0;       // 0xRRGGBB
  double fontsize = 9;               // points
  bool fixedPitch = false;           // text in a fixed-pitch face: lines padded with spaces stay in columns
  bool autosize = false;             // labels: as wide as their caption, whatever the width says
  std::vector<std::string> items;    // list boxes
  int topindex = 0;                  // list boxes: first line shown
  std::string text;                  // text boxes
  int interval = 0;                  // timers, milliseconds
  bool topmost = false;
  bool fontbold = false;
  int alignment = kAlignLeft;  // labels: kAlignLeft, kAlignRight or kAlignCentre
  bool twips = false;  // placed on the window itself (frame, chrome, play area) rather than on the table

  bool HasCaption() const { return kind == ControlKind::Label; }
  bool HasItems() const { return kind == ControlKind::ListBox; }
  bool HasText() const { return kind == ControlKind::TextBox; }
  bool HasPicture() const { return kind == ControlKind::Image || kind == ControlKind::PictureBox; }
  bool HasFont() const {
    return kind == ControlKind::Label || kind == ControlKind::ListBox || kind == ControlKind::TextBox;
  }
  bool HasGeometry() const { return kind != ControlKind::Timer && kind != ControlKind::Socket; }
};

inline Control MakeControl(ControlKind kind, bool visible = true) {
  Control c;
  c.kind = kind;
  c.visible = visible;
  if (kind == ControlKind::Timer) c.enabled = false;
  return c;
}

// A control array: element i is control (i); elements not loaded have exists = false.
// A button shown and usable, or hidden and out of reach, in one step.
inline void ShowEnabled(Control& ctl, bool on) {
  ctl.visible = on;
  ctl.enabled = on;
}

using ControlArray = std::vector<Control>;

inline ControlArray MakeControlArray(ControlKind kind, std::size_t n, bool visible = true,
                                     std::size_t loaded = SIZE_MAX) {
  ControlArray a(n, MakeControl(kind, visible));
  for (std::size_t i = loaded; i < n; ++i) a[i].exists = false;
  return a;
}

}  // namespace zandorel
