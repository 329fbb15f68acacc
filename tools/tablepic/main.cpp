// Draws the table as a player sees it, with the client's own view, to PNG files, each window that
// shows painted over the table where it stands on the screen.
//   zandorel-tablepic [FOLDER]    writes into FOLDER (default docs):
//     table-1.0.png, table-0.78.png   a round in play, played through the client: the own turn open
//                                     against a pair with a wild card, after a bomb
//     settlement-1.0.png              the end of that round: a hand revealed and the score sheet
//   and for each scale S (1.0 and 0.78):
//     information-S.png   the player card of the left seat, the pointer on its head
//     score-S.png         the record board after the fifth round's settlement
//     hero-S.png          the hero board after five rounds
//     chat-S.png          a few lines of chat in the strip and in the open chat window
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <exception>
#include <functional>

#include "flow/side_windows.h"
#include "qt/form_view.h"
#include "tablepic/demo_boards.h"
#include "tablepic/demo_table.h"

namespace {

using zandorel::Client;
using zandorel::Form;
using zandorel::FormView;

void NoInput(const zandorel::InputEvent&) {}

// The table window with every small window that shows painted where it stands on the screen.
QPixmap Screen(Client& c) {
  FormView table(c.forms.main, true, NoInput);
  table.Sync();
  QPixmap out = table.grab();
  QPainter p(&out);
  c.forms.ForEach([&](Form& f) {
    if (&f == &c.forms.main || !f.loaded || !f.visible) return;
    FormView view(f, false, NoInput);
    view.Sync();
    p.setOpacity(f.alpha / 255.0);
    const QPoint at(int((f.left - c.forms.main.left) / 15), int((f.top - c.forms.main.top) / 15));
    p.drawPixmap(at, view.grab());
  });
  return out;
}

bool Save(const QPixmap& picture, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name);
  if (!picture.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir folder(argc > 1 ? argv[1] : "docs");
  int status = 0;
  try {
    for (const bool small : {false, true}) {
      zandorel::DemoTable table(small);
      table.PlayToOwnTurn();
      if (!Save(Screen(table.client()), folder, small ? "table-0.78.png" : "table-1.0.png")) status = 1;
      if (small) continue;
      table.PlayToSettlement();
      if (!Save(Screen(table.client()), folder, "settlement-1.0.png")) status = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  struct Scene {
    const char* name;
    std::function<void(Client&, bool)> build;
  };
  const Scene scenes[] = {
      {"information",
       [](Client& c, bool small) {
         zandorel::BuildDemoSeats(c, small, false);
         zandorel::ShowPlayerInfo(c, 1);
       }},
      {"score", [](Client& c, bool small) { zandorel::BuildDemoSeats(c, small, true); }},
      {"hero",
       [](Client& c, bool small) {
         zandorel::BuildDemoSeats(c, small, true);
         c.forms.score.visible = false;
         zandorel::ShowBoard(c, c.forms.hero);
       }},
      {"chat",
       [](Client& c, bool small) {
         zandorel::BuildDemoTable(c, small);
         zandorel::AddDemoChat(c);
       }},
  };
  for (const Scene& scene : scenes)
    for (const bool small : {false, true}) {
      Client c{zandorel::Ports{}};
      scene.build(c, small);
      const QString name = QString("%1-%2.png").arg(scene.name, small ? "0.78" : "1.0");
      if (!Save(Screen(c), folder, name)) status = 1;
    }
  return status;
}
