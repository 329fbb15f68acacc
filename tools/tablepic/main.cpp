// Draws the table in the middle of a round at both scales, with the client's own view, to PNG files.
//   zandorel-tablepic [FOLDER]    writes FOLDER/table-1.0.png and FOLDER/table-0.78.png (default docs)
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "demo_table.h"
#include "qt/form_view.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir folder(argc > 1 ? argv[1] : "docs");
  int status = 0;
  for (const bool small : {false, true}) {
    zandorel::Client c{zandorel::Ports{}};
    zandorel::BuildDemoTable(c, small);
    zandorel::FormView view(c.forms.main, true, [](const zandorel::InputEvent&) {});
    view.Sync();
    const QString path = folder.filePath(small ? "table-0.78.png" : "table-1.0.png");
    if (view.grab().save(path)) {
      std::printf("%s\n", qPrintable(path));
    } else {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      status = 1;
    }
  }
  return status;
}
