/*
 * Turns automation command lines into one-line JSON replies. HandleAutomationCommand splits a line
 * into a command word and space-separated arguments. Read commands serialise a form, a control,
 * the table state or one of the AutomationLog lists. Input commands become an InputEvent, checked
 * against the named form and control before it goes to c.input.Dispatch. Each reply comes from a
 * fresh JsonWriter, and failures return an object whose only key is "error".
 */
#include "automation/automation.h"

#include <array>
#include <sstream>
#include <type_traits>

#include "automation/json.h"

namespace zandorel {

std::string FormJson(const Form& f) {
  JsonWriter w;
  w.BeginObject()
      .Field("loaded", f.loaded)
      .Field("visible", f.visible)
      .Field("enabled", f.enabled)
      .Field("minimized", f.minimized)
      .Field("left", f.left)
      .Field("top", f.top)
      .Field("width", f.width)
      .Field("height", f.height)
      .Field("caption", f.caption)
      .Field("alpha", f.alpha)
      .Field("topmost", f.topmost)
      .EndObject();
  return w.str();
}

// A null control still answers with every key set to null, so a missing control has the same shape
// as a kind that lacks those properties; only "interval" is added, and only for timers.
std::string ControlJson(const Control* c) {
  JsonWriter w;
  // A control whose exists flag is clear reports false here but still writes its other properties
  // below.
  w.BeginObject().Field("exists", c != nullptr && c->exists);
  if (!c) {
    for (const char* k : {"visible", "enabled", "left", "top", "width", "height", "z", "picture", "caption",
                          "forecolor", "fontsize", "items", "topindex", "text"})
      w.Key(k).Null();
    return w.EndObject().str();
  }
  w.Field("visible", c->visible).Field("enabled", c->enabled);
  if (c->HasGeometry())
    w.Field("left", c->left).Field("top", c->top).Field("width", c->width).Field("height", c->height).Field("z", c->z);
  else
    for (const char* k : {"left", "top", "width", "height", "z"}) w.Key(k).Null();
  w.Key("picture");
  if (c->HasPicture() && c->picture)
    w.Value(*c->picture);
  else
    w.Null();
  w.Key("caption");
  c->HasCaption() ? w.Value(c->caption) : w.Null();
  w.Key("forecolor");
  // forecolor goes through the double path, so it prints as a whole number: 0xFFFFFF becomes
  // 16777215.
  c->HasFont() ? w.Value(double(c->forecolor)) : w.Null();
  w.Key("fontsize");
  c->HasFont() ? w.Value(c->fontsize) : w.Null();
  w.Key("items");
  if (c->HasItems()) {
    w.BeginArray();
    for (const auto& item : c->items) w.Value(item);
    w.EndArray();
  } else {
    w.Null();
  }
  w.Key("topindex");
  c->HasItems() ? w.Value(c->topindex) : w.Null();
  w.Key("text");
  c->HasText() ? w.Value(c->text) : w.Null();
  if (c->kind == ControlKind::Timer) w.Field("interval", c->interval);
  return w.EndObject().str();
}

namespace {

// Tells std::array apart from other containers: an array has size() but a fixed length, so a Bulk
// array is left out rather than reported by its size.
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// A type counts as a record when VisitFields accepts it with a visitor taking a name, a field and
// a kind; such records are written as nested objects.
template <class T>
concept HasFields = requires(T& t) { VisitFields(t, [](const char*, auto&, FieldKind) {}); };

// Writes each visited field under its name. Secrets are left out; bulk buffers are told by their
// length when it can change (the overflow queue) and left out when it cannot (the rings).
struct StateWriter {
  JsonWriter& w;

  template <class T>
  void operator()(const char* name, T& field, FieldKind kind) {
    if (kind == FieldKind::Secret) return;
    if (kind == FieldKind::Bulk) {
      // For example, a Bulk std::deque<Packet> writes "name": its length, while a Bulk std::array
      // writes nothing, key included.
      if constexpr (requires { field.size(); } && !IsStdArray<T>::value) w.Field(name, double(field.size()));
      return;
    }
    // The key is written here, so each Write overload below writes only a value.
    w.Key(name);
    Write(field);
  }

  void Write(bool b) { w.Value(b); }
  void Write(const std::string& s) { w.Value(s); }
  // This catches integer and floating types with no exact overload above; bool still goes to
  // Write(bool), because an exact non-template match wins over a template.
  template <class T>
    requires std::is_arithmetic_v<T>
  void Write(T v) {
    w.Value(double(v));
  }
  // Packets are secret or bulk wherever the state holds them; written as bytes should one be plain.
  void Write(const Packet& p) {
    w.BeginArray();
    for (std::uint8_t b : p.bytes) w.Value(int(b));
    w.EndArray();
  }
  void Write(const std::deque<Packet>& queue) { w.Value(double(queue.size())); }
  void Write(const HandSlot& h) { w.BeginArray().Value(double(h.card)).Value(int(h.imageIndex)).EndArray(); }
  // A reading or a hint: its pattern, then its ranks.
  void Write(const Reading& r) {
    w.BeginArray().Value(int(r.pattern));
    for (std::int16_t x : r.Ranks()) w.Value(int(x));
    w.EndArray();
  }
  // Only the first count rows are written, so the rows past count are never sent.
  template <class Table>
    requires requires(Table t) { t.rows[0].pattern; t.count; }
  void Write(const Table& table) {
    w.BeginArray();
    for (int i = 0; i < table.count; ++i) Write(table.rows[std::size_t(i)]);
    w.EndArray();
  }
  template <class T, std::size_t N>
  void Write(std::array<T, N>& values) {
    w.BeginArray();
    for (T& v : values) Write(v);
    w.EndArray();
  }
  template <HasFields T>
  void Write(T& record) {
    w.BeginObject();
    VisitFields(record, *this);
    w.EndObject();
  }
};

}  // namespace

// The fields of c.st come first, then those of c.rules, side by side in one object rather than
// under separate keys.
std::string StateJson(Client& c) {
  JsonWriter w;
  StateWriter writer{w};
  w.BeginObject();
  VisitFields(c.st, writer);
  VisitFields(c.rules, writer);
  w.EndObject();
  return w.str();
}

namespace {

std::string Error(const std::string& what) {
  JsonWriter w;
  return w.BeginObject().Field("error", what).EndObject().str();
}

// "F.C" into form and control names.
bool SplitTarget(const std::string& target, std::string& form, std::string& control) {
  // Splits at the first dot, so "Main.a.b" gives form "Main" and control "a.b". No dot, or a dot
  // at either end, returns false and leaves form and control unchanged.
  auto dot = target.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) return false;
  form = target.substr(0, dot);
  control = target.substr(dot + 1);
  return true;
}

// Succeeds only when stol consumes the whole string and the value lies within ±2147483647. "12x",
// "" and out-of-range text return false with out untouched, and stol's exceptions are swallowed.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  try {
    std::size_t used = 0;
    long v = std::stol(s, &used);
    if (used != s.size() || v < -2147483647L || v > 2147483647L) return false;
    out = int(v);
    return true;
  } catch (...) {
    return false;
  }
}

std::string Ok() { return "{\"ok\":true}"; }

// Each element is written by the callback into the same writer, inside one array.
template <class Items, class Write>
std::string JsonArray(const Items& items, Write write) {
  JsonWriter w;
  w.BeginArray();
  for (const auto& item : items) write(w, item);
  return w.EndArray().str();
}

}  // namespace

std::string HandleAutomationCommand(Client& c, AutomationLog& log, const std::string& rawLine) {
  // Trailing CR and LF are stripped, so a line ending in \r\n still matches the command names and
  // its line end stays out of settext's text.
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  std::vector<std::string> args;
  // Splitting on whitespace collapses runs of spaces, which is why settext reads its text from
  // line instead of args.
  for (std::string a; in >> a;) args.push_back(a);

  if (cmd == "form") {
    if (args.size() != 1) return Error("usage: form F");
    Form* f = c.forms.Find(args[0]);
    return f ? FormJson(*f) : Error("no form " + args[0]);
  }
  if (cmd == "get") {
    std::string form, control;
    if (args.empty() || !SplitTarget(args[0], form, control)) return Error("usage: get F.C [I]");
    Form* f = c.forms.Find(form);
    if (!f) return Error("no form " + form);
    // With no index given, "get F.C" looks up element 0.
    int index = 0;
    if (args.size() > 1 && !ParseInt(args[1], index)) return Error("bad index");
    return ControlJson(f->Find(control, index));
  }
  if (cmd == "state") return StateJson(c);
  if (cmd == "dialogs")
    return JsonArray(log.dialogs, [](JsonWriter& w, const AutomationLog::Dialog& d) {
      w.BeginObject().Field("title", d.title).Field("text", d.text).EndObject();
    });
  if (cmd == "sounds")
    return JsonArray(log.sounds, [](JsonWriter& w, const AutomationLog::Sound& s) {
      w.BeginObject().Field("file", s.file).Field("loop", s.loop).Field("volume", s.volume).EndObject();
    });
  if (cmd == "browsers")
    return JsonArray(log.browsers, [](JsonWriter& w, const AutomationLog::Browse& b) {
      w.BeginObject().Field("panel", b.panel).Field("address", b.address).Field("visible", b.visible).EndObject();
    });
  if (cmd == "shell") return JsonArray(log.shell, [](JsonWriter& w, const std::string& s) { w.Value(s); });

  // Each input command word maps to its InputKind; settext is dispatched as TextChanged.
  static const std::pair<const char*, InputKind> kInputs[] = {
      {"click", InputKind::Click},         {"dblclick", InputKind::DblClick}, {"mousedown", InputKind::MouseDown},
      {"mouseup", InputKind::MouseUp},     {"mousemove", InputKind::MouseMove}, {"keydown", InputKind::KeyDown},
      {"keypress", InputKind::KeyPress},   {"settext", InputKind::TextChanged}};
  for (const auto& [name, kind] : kInputs) {
    if (cmd != name) continue;
    InputEvent e;
    e.kind = kind;
    if (args.empty() || !SplitTarget(args[0], e.form, e.control)) return Error("usage: " + cmd + " F.C ...");
    Form* f = c.forms.Find(e.form);
    if (!f) return Error("no form " + e.form);
    std::size_t next = 1;
    // A control array needs an index after the target, except for settext, whose text starts right
    // after the target. For example, "click MainForm.AnNiu 8" sets index 8 and moves next to 2.
    if (f->IsArray(e.control) && kind != InputKind::TextChanged) {
      if (args.size() <= next || !ParseInt(args[next], e.index)) return Error("control array needs an index");
      ++next;
    }
    // A negative index is looked up as element 0.
    if (!f->Find(e.control, e.index < 0 ? 0 : e.index)) return Error("no control " + args[0]);
    switch (kind) {
      case InputKind::MouseDown:
      case InputKind::MouseUp:
        // Any word other than "right" counts as the left button (1); with no word given, e.button
        // keeps its default.
        if (args.size() > next) e.button = args[next] == "right" ? 2 : 1;
        break;
      case InputKind::KeyDown:
        if (args.size() <= next || !ParseInt(args[next], e.keyCode)) return Error("usage: keydown F.C KEYCODE [shift]");
        // Shift is set only by the literal word "shift" after the key code.
        e.shift = args.size() > next + 1 && args[next + 1] == "shift";
        break;
      case InputKind::KeyPress:
        if (args.size() <= next || !ParseInt(args[next], e.charCode)) return Error("usage: keypress F.C CHARCODE");
        break;
      case InputKind::TextChanged: {
        // The text is everything after the target, spaces kept.
        std::size_t at = line.find(args[0]) + args[0].size();
        // For "settext MainForm.Chat hi  there", at lands just past the target and substr(at + 1)
        // skips one separator, giving "hi  there". With nothing after the target, the text is
        // empty.
        e.text = at < line.size() ? line.substr(at + 1) : std::string();
        Control* ctl = f->Find(e.control, 0);
        // The control's text is stored before dispatch, so the handlers already see the new value.
        ctl->text = e.text;
        break;
      }
      default: break;
    }
    c.input.Dispatch(e);
    // The reply carries nothing from the handlers; it is ok once dispatch returns.
    return Ok();
  }
  return Error("unknown command");
}

}  // namespace zandorel
