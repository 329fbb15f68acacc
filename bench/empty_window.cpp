// What the client's start, memory and idle figures are read against: an empty Qt 6 window of the
// table's size; with --timer the same window with a 50 ms timer that does nothing, as the table's
// pump timer was before it learned to sleep; with --text PICTURE the least a table shows, the window
// painted with the table's picture and one line of Chinese text on it (the fonts, shaping and
// decoded picture any table must have). bench/client_figures.sh builds it with one g++ line.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {

class Window : public QWidget {
 public:
  QPixmap picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window window;
  window.setWindowTitle(QStringLiteral("Empty"));
  window.resize(1024, 768);
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  if (argc > 1 && std::strcmp(argv[1], "--timer") == 0) {
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(50);
  }
  if (argc > 2 && std::strcmp(argv[1], "--text") == 0) {
    window.picture = QPixmap(QString::fromLocal8Bit(argv[2]));
    auto* line = new QLabel(QStringLiteral("系统消息：欢迎来到牌桌，请点击开始按钮。"), &window);
    line->move(40, 700);
    line->adjustSize();
  }
  window.show();
  return app.exec();
}
