// A window of the client: its own state plus a name index of its controls, so that tools and
// tests can reach any control by name ("Sysmsg", element 1).
#pragma once
#include <functional>
#include <map>
#include <string>

#include "ui/control.h"

namespace zandorel {

inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerArrow = 1;
inline constexpr int kPointerSizeAll = 15;

class Form {
 public:
  explicit Form(std::string name) : name_(std::move(name)) {}
  Form(const Form&) = delete;
  // Takes on the state of another window of the same kind (a saved start, say) and keeps its own
  // name and its index of its own controls. Every state field of the window is copied here.
  Form& operator=(const Form& o) {
    loaded = o.loaded;
    visible = o.visible;
    enabled = o.enabled;
    minimized = o.minimized;
    topmost = o.topmost;
    left = o.left, top = o.top, width = o.width, height = o.height;
    caption = o.caption;
    alpha = o.alpha;
    mousePointer = o.mousePointer;
    moveRequests = o.moveRequests;
    zTop_ = o.zTop_;
    zBottom_ = o.zBottom_;
    return *this;
  }
  virtual ~Form() = default;

  const std::string& Name() const { return name_; }

  bool loaded = false;
  bool visible = false;
  bool enabled = true;
  bool minimized = false;
  bool topmost = false;
  double left = 0, top = 0, width = 0, height = 0;  // twips
  std::string caption;
  // Alpha of the window, 255 opaque; the small windows turn translucent on some systems.
  int alpha = 255;
  // The pointer's shape over the window: kPointerDefault, kPointerArrow or kPointerSizeAll.
  int mousePointer = 0;
  // Asks for the window system to move the window with the pointer until the button is released:
  // every increase is one request, which the view carries out once.
  int moveRequests = 0;

  // Z-order among the form's controls.
  void BringToFront(Control& c) { c.z = ++zTop_; }
  void SendToBack(Control& c) { c.z = --zBottom_; }

  // The control named `name`, element `index` for control arrays (index ignored for single ones).
  Control* Find(const std::string& name, int index = 0);
  bool IsArray(const std::string& name) const;
  void ForEachControl(const std::function<void(const std::string&, int, Control&)>& fn);

 protected:
  void Register(const std::string& name, Control& c) { singles_[name] = &c; }
  void Register(const std::string& name, ControlArray& a) { arrays_[name] = &a; }

 private:
  std::string name_;
  int zTop_ = 0;
  int zBottom_ = 0;
  std::map<std::string, Control*> singles_;
  std::map<std::string, ControlArray*> arrays_;
};

}  // namespace zandorel
