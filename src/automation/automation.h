// The automation port's commands, answered from the model: test tools read forms, controls and the
// table state, and give input as a person would.
#pragma once
#include <string>
#include <vector>

#include "session/client.h"

namespace zandorel {

// What the client showed, played, navigated and opened since it started; the front end's adapters
// record into it.
struct AutomationLog {
  struct Dialog {
    std::string title, text;
  };
  struct Sound {
    std::string file;
    bool loop;
    int volume;
  };
  struct Browse {
    int panel;
    std::string address;
    bool visible;
  };
  std::vector<Dialog> dialogs;
  std::vector<Sound> sounds;
  std::vector<Browse> browsers;
  std::vector<std::string> shell;
};

// Answers one command line with one line of JSON. Input commands are handed to the client's input
// handlers.
std::string HandleAutomationCommand(Client& c, AutomationLog& log, const std::string& line);

std::string FormJson(const Form& f);
std::string ControlJson(const Control* ctl);
std::string StateJson(Client& c);

}  // namespace zandorel
