#include "qt/table_app.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

#include "link/exit_confirm.h"
#include "chrome/advert_panels.h"
#include "link/lobby_link.h"
#include "app/assemble.h"
#include "app/load_handler.h"
#include "flow/chat_filter.h"
#include "qt/chat_filter_file.h"
#include "session/transport.h"

namespace zandorel {

TableApp::TableApp(std::string commandLine, std::string programFolder)
    : automated_(std::getenv("ZANDOREL_AUTOMATION") && *std::getenv("ZANDOREL_AUTOMATION")),
      dialogs_(log_, automated_),
      browser_(log_),
      shell_(log_, automated_),
      sound_(log_, {programFolder + "/../common/music", programFolder + "/../common/mirtol"}),
      system_(std::move(commandLine), std::move(programFolder)) {
  log_.recording = automated_;
  Ports ports;
  ports.socket = &socket_;
  ports.windows = &windows_;
  ports.dialogs = &dialogs_;
  ports.wait = &wait_;
  ports.browser = &browser_;
  ports.shell = &shell_;
  ports.sound = &sound_;
  ports.system = &system_;
  client_ = std::make_unique<Client>(ports);
  AssembleClient(*client_);
  Client& c = *client_;
  pump_ = std::make_unique<PumpClock>(c);
  clock_.start();
  c.chatFilter = LoadChatFilterFile(system_.ProgramFolder() + "/" + kChatFilterFile);

  socket_.onData = [this] {
    BeforeEvent();
    OnSocketData(*client_);
    AfterEvent();
  };
  socket_.onClose = [this] {
    BeforeEvent();
    OnSocketClose(*client_);
    AfterEvent();
  };
  // The link watch reads the socket's state on its ticks: a change must wake a sleeping pump.
  socket_.onStateChanged = [this] {
    BeforeEvent();
    SyncPump();
  };
  // A wait that lets events through lets the pump's ticks through too.
  wait_.beforeWait = [this] { SyncPump(); };
  if (const char* scale = std::getenv("ZANDOREL_TIMER_SCALE"); scale && *scale)
    timerScale_ = std::clamp(std::atoi(scale), 1, 100);
  dialogs_.beforeShow = [this] { AfterEvent(); };
  system_.beforeEnd = [this] {
    if (listener_) listener_->Stop();
  };

  c.forms.ForEach([this](Form& f) {
    bool table = &f == &client_->forms.main;
    views_[f.Name()] = std::make_unique<FormView>(f, table, [this](const InputEvent& e) { Input(e); });
    f.ForEachControl([this](const std::string& name, int, Control& ctl) {
      if (ctl.kind != ControlKind::Timer) return;
      auto timer = std::make_unique<QTimer>();
      timer->setTimerType(Qt::PreciseTimer);
      if (&ctl == &client_->forms.main.TimerBong) {
        timer->setSingleShot(true);
        pumpTimer_ = timer.get();
      }
      connect(timer.get(), &QTimer::timeout, this, [this, name] {
        // A timer the model has switched off meanwhile (a tick waiting for events) does not fire.
        auto it = timers_.find(name);
        if (it == timers_.end() || !it->second.control->enabled) return;
        // An idle pump tick changes nothing anyone can see: no need to bring the screen up to date.
        if (name == "TimerBong") {
          pumpDue_ = -1;
          if (pump_->Tick()) AfterEvent();
          SyncPump();
          return;
        }
        BeforeEvent();
        FireTimer(*client_, name);
        AfterEvent();
      });
      timers_[name] = {&ctl, std::move(timer)};
    });
  });
  for (auto& [name, view] : views_) {
    Form* form = client_->forms.Find(name);
    view->onMovedByUser = [this, form](QPoint topLeft) {
      BeforeEvent();
      form->left = topLeft.x() * 15.0;
      form->top = topLeft.y() * 15.0;
      AfterEvent();
    };
  }
  views_["MainForm"]->onClose = [this] {
    BeforeEvent();
    UnloadMainForm(*client_);
  };
  // The player card comes and goes under the pointer: a pop-up without a frame that never takes the
  // keyboard from the table. The boards carry their own name and close picture, so they have no
  // frame either, and coming up after a settlement they leave the keyboard with the table too.
  FormView* card = views_["Information"].get();
  card->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  card->setAttribute(Qt::WA_ShowWithoutActivating);
  for (const char* board : {"Score", "Hero"}) {
    FormView* view = views_[board].get();
    view->setWindowFlag(Qt::FramelessWindowHint);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  views_["MainForm"]->onMinimizedByUser = [this](bool minimized) {
    BeforeEvent();
    client_->forms.main.minimized = minimized;
    AfterEvent();
  };
  // A panel reports back when its page has loaded, or could not be.
  browser_.onNavigate = [this](int panel, const std::string& url) {
    AdvertPanel* p = views_["MainForm"]->Browser(panel == 1 ? "WebBrowser1" : "WebBrowser2");
    if (!p) return;
    p->Load(QUrl(QString::fromStdString(url)), [this, panel](bool ok) {
      BeforeEvent();
      ok ? OnAdvertLoaded(*client_, panel) : OnAdvertFailed(*client_, panel);
      for (auto& b : log_.browsers)
        if (b.panel == panel) b.visible = ok;
      AfterEvent();
    });
  };

  if (const char* path = std::getenv("ZANDOREL_AUTOMATION"); path && *path) {
    automation_ = std::make_unique<AutomationServer>([this](const std::string& line) {
      BeforeEvent();
      std::string answer = HandleAutomationCommand(*client_, log_, line);
      AfterEvent();
      return answer;
    });
    automation_->Listen(path);
  }
}

TableApp::~TableApp() = default;

void TableApp::Start() {
  OnMainFormLoad(*client_);
  if (client_->windowProcInstalled) {
    listener_ = std::make_unique<WindowListener>(
        kTableTitle, [this](bool, std::uint32_t msg, std::int32_t w, std::int32_t l) {
          BeforeEvent();
          std::int32_t r = client_->windowProc(msg, w, l);
          AfterEvent();
          return r;
        });
    listener_->Listen();
  }
  AfterEvent();
}

void TableApp::Input(const InputEvent& e) {
  BeforeEvent();
  client_->input.Dispatch(e);
  AfterEvent();
}

void TableApp::SyncPump() {
  const Control& ctl = client_->forms.main.TimerBong;
  const std::int64_t now = clock_.elapsed();
  std::optional<std::int64_t> due;
  if (ctl.enabled && ctl.interval > 0) {
    const int period = std::max(1, ctl.interval / timerScale_);
    if (!pump_->Running() || pump_->Period() != period) pump_->Start(now, period);
    due = pump_->Next();
  } else {
    pump_->Stop();
  }
  if (!due) {
    pumpDue_ = -1;
    if (pumpTimer_->isActive()) pumpTimer_->stop();
  } else if (*due != pumpDue_ || !pumpTimer_->isActive()) {
    pumpDue_ = *due;
    pumpTimer_->start(int(std::max<std::int64_t>(0, *due - now)));
  }
}

void TableApp::SyncTimers() {
  for (auto& [name, b] : timers_) {
    if (b.timer.get() == pumpTimer_) {
      SyncPump();
      continue;
    }
    const Control& ctl = *b.control;
    bool on = ctl.enabled && ctl.interval > 0;
    const int interval = std::max(1, ctl.interval / timerScale_);
    if (on && (!b.timer->isActive() || b.timer->interval() != interval)) b.timer->start(interval);
    if (!on && b.timer->isActive()) b.timer->stop();
  }
}

void TableApp::BeforeEvent() {
  if (pump_->Running()) pump_->Catch(clock_.elapsed());
}

void TableApp::AfterEvent() {
  if (inAfterEvent_) return;
  inAfterEvent_ = true;
  CheckTableWindowState(*client_);
  SyncTimers();
  for (auto& [name, v] : views_) v->Sync();
  inAfterEvent_ = false;
}

}  // namespace zandorel
