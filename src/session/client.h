// The whole client without its front end: the table state, the model of every window, the ports
// it reaches the world through, and the input handlers of its controls.
#pragma once
#include "platform/ports.h"
#include "rules/rules_state.h"
#include "session/table_state.h"
#include "ui/forms.h"
#include "ui/input.h"

namespace zandorel {

struct Client {
  explicit Client(const Ports& ports);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  Ports ports;
  TableState st;
  Forms forms;
  InputRouter input;
  RulesState rules;
};

}  // namespace zandorel
