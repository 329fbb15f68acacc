// Draws the table as a player sees it, with the client's own view, to PNG files:
//   zandorel-tablepic [FOLDER]    (default docs)
//   FOLDER/table-1.0.png, FOLDER/table-0.78.png   a round in play at both scales: the own turn open
//                                                 against a pair with a wild card, after a bomb
//   FOLDER/settlement-1.0.png                     the end of that round: the hands revealed and the
//                                                 score sheet over the table, where the client puts it
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <exception>

#include "tablepic/demo_table.h"
#include "qt/form_view.h"

namespace {

using zandorel::Form;
using zandorel::FormView;

QPixmap Draw(Form& form, bool table) {
  FormView view(form, table, [](const zandorel::InputEvent&) {});
  view.Sync();
  return view.grab();
}

// The table window with every other window of the client that shows, each where the model puts it
// (window positions are in twips of the screen).
QPixmap DrawScreen(zandorel::Client& c) {
  QPixmap screen = Draw(c.forms.main, true);
  QPainter p(&screen);
  for (Form* f : c.forms.All()) {
    if (f == &c.forms.main || !f->loaded || !f->visible) continue;
    p.drawPixmap(QPointF((f->left - c.forms.main.left) / 15.0, (f->top - c.forms.main.top) / 15.0), Draw(*f, false));
  }
  return screen;
}

bool Save(const QPixmap& picture, const QDir& folder, const char* name) {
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
  bool ok = true;
  try {
    for (const bool small : {false, true}) {
      zandorel::DemoTable table(small);
      table.PlayToOwnTurn();
      ok &= Save(DrawScreen(table.client()), folder, small ? "table-0.78.png" : "table-1.0.png");
      if (small) continue;
      table.PlayToSettlement();
      ok &= Save(DrawScreen(table.client()), folder, "settlement-1.0.png");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return ok ? 0 : 1;
}
