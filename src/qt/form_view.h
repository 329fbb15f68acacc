// Shows one window of the model on screen and turns a person's input on it into input events.
#pragma once
#include <QHash>
#include <QLineEdit>
#include <QStaticText>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qt/advert_panel.h"
#include "ui/form.h"
#include "ui/input.h"

namespace zandorel {

class FormView : public QWidget {
  Q_OBJECT
 public:
  // `table` places the form's pixel controls relative to the control named "Pic1".
  FormView(Form& form, bool table, std::function<void(const InputEvent&)> input);
  // Mirrors the model into the window: geometry, visibility, children, then a repaint.
  void Sync();
  // The advert panel shown for the browser control `name`, or null.
  AdvertPanel* Browser(const std::string& name);
  // Set when the view itself changed the window's state (the window system minimised it).
  std::function<void(bool minimized)> onMinimizedByUser;
  // The window system closes the window.
  std::function<void()> onClose;
  // The window system (or a drag) moved the window: the new top left corner, in pixels.
  std::function<void(QPoint topLeft)> onMovedByUser;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  bool eventFilter(QObject* watched, QEvent* ev) override;
  void changeEvent(QEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  struct Hit {
    std::string name;
    int index = -1;
    const Control* control = nullptr;
  };
  QRectF RectOf(const Control& c) const;
  static bool Drawn(const Control& c) { return c.exists && c.visible && c.HasGeometry(); }
  QFont FontOf(const Control& c) const;
  Hit HitTest(QPointF p) const;
  void Emit(InputKind kind, const Hit& hit, Qt::MouseButton button = Qt::LeftButton);
  void EmitKey(const std::string& control, const QKeyEvent* ev);
  void PaintControl(QPainter& p, const std::string& name, const Control& c);
  // A line of text laid out for `font`, kept for the next paint; with a `width`, cut to it with an
  // ellipsis first.
  const QStaticText& LaidOut(const QString& text, const QFont& font, qreal width = -1);
  void StartMove();

  Form& form_;
  bool table_;
  std::function<void(const InputEvent&)> input_;
  // The table's play area "Pic1", which the pixel controls are placed on; none for the small windows.
  const Control* playArea_;
  std::map<std::string, QPointer<QLineEdit>> edits_;
  struct Panel {
    AdvertPanel* panel;
    QPointer<QWidget> widget;
  };
  std::map<std::string, Panel> browsers_;
  // What each drawn control looked like at the last sync, in the order the form lists them: a sync
  // that changes nothing visible repaints nothing, and one that changes a few cards repaints only
  // where they were and are.
  struct Look {
    std::uint64_t hash = 0;
    QRect area;  // where it is drawn, empty when it is not
    bool spills = false;  // a change repaints the whole window (the window's own look)
  };
  void LookOf(std::vector<Look>& out) const;
  std::vector<Look> looks_;
  QHash<QPair<QString, QPair<size_t, int>>, QStaticText> laidOut_;
  QRegion painting_;  // the parts of the window the paint under way repaints
  std::vector<const Control*> underlaid_;  // lists whose shaded boxes came with the background
  std::vector<Look> next_;
  Hit pressed_;
  bool syncing_ = false;
  // The model's move requests carried out so far, and the drag the view runs itself when the
  // window system will not move the window.
  int movesDone_ = 0;
  bool leftDown_ = false;
  QPoint pressedAt_;  // global position of the last left press
  bool userMoving_ = false;  // from a move request until the next press
  bool dragging_ = false;
  QPoint dragOffset_;
};

// Windows virtual-key number of a Qt key, 0 when it has none.
int VirtualKeyOf(int qtKey);

}  // namespace zandorel
