// The automation port's commands, answered from the model: test tools read forms, controls and the
// table state, and give input as a person would.
#pragma once
#include <string>
#include <vector>

#include "session/client.h"

namespace zandorel {

// What the client showed, played, navigated and opened since it started; the front end's adapters
// record into it through Record. Only a client whose automation port listens keeps the record: one
// that plays all evening would otherwise hold every sound and dialog of it, some thousands a hour.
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
  bool recording = false;

  void Record(Dialog d) { Keep(dialogs, std::move(d)); }
  void Record(Sound s) { Keep(sounds, std::move(s)); }
  void Record(Browse b) { Keep(browsers, std::move(b)); }
  void RecordShell(std::string target) { Keep(shell, std::move(target)); }

 private:
  template <typename T>
  void Keep(std::vector<T>& list, T item) {
    if (recording) list.push_back(std::move(item));
  }
};

// Answers one command line with one line of JSON. Input commands are handed to the client's input
// handlers.
std::string HandleAutomationCommand(Client& c, AutomationLog& log, const std::string& line);

std::string FormJson(const Form& f);
std::string ControlJson(const Control* ctl);
std::string StateJson(Client& c);

}  // namespace zandorel
