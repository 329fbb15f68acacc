// A person's input on a control, as the view (or the automation port) reports it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace zandorel {

enum class InputKind { Click, DblClick, MouseDown, MouseUp, MouseMove, KeyDown, KeyPress, TextChanged };

struct InputEvent {
  std::string form;
  std::string control;
  int index = -1;  // element of a control array, -1 for a single control
  InputKind kind = InputKind::Click;
  int button = 1;  // 1 left, 2 right
  int keyCode = 0;
  bool shift = false;
  int charCode = 0;
  std::string text;
  double x = 0, y = 0;  // pointer position inside the control, pixels
};

class InputRouter {
 public:
  using Handler = std::function<void(const InputEvent&)>;
  // Several modules may listen to the same input (the keys on the table picture, say); their
  // handlers run in the order they were registered.
  void On(const std::string& form, const std::string& control, InputKind kind, Handler h) {
    handlers_[{form, control, kind}].push_back(std::move(h));
  }
  // True when some handler took the event.
  bool Dispatch(const InputEvent& e) const {
    auto it = handlers_.find({e.form, e.control, e.kind});
    if (it == handlers_.end()) return false;
    // A copy: a handler may register further handlers while it runs.
    const std::vector<Handler> handlers = it->second;
    for (const Handler& h : handlers) h(e);
    return true;
  }
  bool Has(const std::string& form, const std::string& control, InputKind kind) const {
    return handlers_.count({form, control, kind}) != 0;
  }

 private:
  std::map<std::tuple<std::string, std::string, InputKind>, std::vector<Handler>> handlers_;
};

}  // namespace zandorel
