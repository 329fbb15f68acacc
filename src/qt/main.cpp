// The table client. The lobby starts it with one argument of ten `$`-terminated fields.
#include <QApplication>
#include <QFont>
#include <QTimer>
#include <string>

#include "qt/table_app.h"

int main(int argc, char** argv) {
#ifdef ZANDOREL_WEBENGINE
  // The browser engine shares its drawing contexts; it must be told before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zandorel");
  QApplication::setQuitOnLastWindowClosed(false);
  // Several arguments are one command line, joined as the system would show it.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  zandorel::TableApp table(commandLine, QCoreApplication::applicationDirPath().toStdString());
  QTimer::singleShot(0, &table, [&table] { table.Start(); });
  return app.exec();
}
