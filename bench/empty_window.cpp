// What the client's start, memory and idle figures are read against: an empty Qt 6 window of the
// table's size, and with --timer the same window with a 50 ms timer that does nothing, as the table's
// pump timer was before it learned to sleep. bench/client_figures.sh builds it with one g++ line.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Empty"));
  window.resize(1024, 768);
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  if (argc > 1 && std::strcmp(argv[1], "--timer") == 0) {
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(50);
  }
  return app.exec();
}
