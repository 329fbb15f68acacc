// The running client: the core wired to the real ports, its windows on screen, its timers on Qt
// timers, and the lobby's and the test tools' messages coming in.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "qt/app_ports.h"
#include "qt/automation_server.h"
#include "qt/form_view.h"
#include "qt/window_messages.h"
#include "session/client.h"
#include "session/pump_clock.h"
#include "automation/automation.h"

namespace zandorel {

class TableApp : public QObject {
  Q_OBJECT
 public:
  TableApp(std::string commandLine, std::string programFolder);
  ~TableApp() override;
  // Runs the load handler and starts taking messages once it has installed the window procedure.
  void Start();
  // Before every event the core is handed: the pump's ticks that fell meanwhile are counted.
  void BeforeEvent();
  // After every event: the model's timers and windows are brought onto the screen.
  void AfterEvent();

 private:
  void Input(const InputEvent& e);
  void SyncTimers();
  // Sets the pump timer to the next tick that will find work, or stops it while none will.
  void SyncPump();

  AutomationLog log_;
  bool automated_;
  QtSocket socket_;
  UnixWindowMessages windows_;
  QtDialogs dialogs_;
  QtWait wait_;
  QtBrowser browser_;
  QtShell shell_;
  QtSound sound_;
  QtSystem system_;
  std::unique_ptr<Client> client_;
  std::map<std::string, std::unique_ptr<FormView>> views_;
  struct TimerBinding {
    Control* control;
    std::unique_ptr<QTimer> timer;
  };
  std::map<std::string, TimerBinding> timers_;
  // The pump timer is a one-shot timer the pump clock sets; it sleeps at an idle table.
  std::unique_ptr<PumpClock> pump_;
  QTimer* pumpTimer_ = nullptr;
  std::int64_t pumpDue_ = -1;
  QElapsedTimer clock_;
  std::unique_ptr<WindowListener> listener_;
  std::unique_ptr<AutomationServer> automation_;
  bool inAfterEvent_ = false;
  // Tests that must see minutes of the client's timers pass in seconds run them this many times
  // faster (ZANDOREL_TIMER_SCALE, 1 to 100); 1 otherwise.
  int timerScale_ = 1;
};

}  // namespace zandorel
