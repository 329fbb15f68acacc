#include "qt/form_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QWindow>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStaticText>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "qt/pictures.h"
#include "ui/forms.h"

namespace zandorel {

int VirtualKeyOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

FormView::FormView(Form& form, bool table, std::function<void(const InputEvent&)> input)
    : form_(form),
      table_(table),
      input_(std::move(input)),
      playArea_(table ? form.Find("Pic1") : nullptr),
      movesDone_(form.moveRequests) {
  setWindowFlag(Qt::FramelessWindowHint, table);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Every paint covers the whole window (the table's frame, or a small window's background).
  setAttribute(Qt::WA_OpaquePaintEvent);
  form_.ForEachControl([this](const std::string& name, int, Control& c) {
    if (c.kind == ControlKind::TextBox && !edits_.count(name)) {
      auto* edit = new QLineEdit(this);
      edit->setFrame(false);
      // The table keeps the keyboard until the player clicks into the box.
      edit->setFocusPolicy(Qt::ClickFocus);
      edit->setStyleSheet("QLineEdit{background:rgba(10,30,20,190);color:#f4ecd0;border:1px solid #8a6d2f;"
                          "border-radius:3px;padding:0 4px;}");
      connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
        if (Control* ctl = form_.Find(name)) ctl->text = text.toStdString();
        InputEvent e;
        e.form = form_.Name();
        e.control = name;
        e.kind = InputKind::TextChanged;
        e.text = text.toStdString();
        input_(e);
      });
      edit->installEventFilter(this);
      edits_[name] = edit;
    }
    if (c.kind == ControlKind::Browser && !browsers_.count(name)) {
      AdvertPanel* panel = MakeAdvertPanel(this);
      QWidget* w = panel->widget();
      w->hide();
      w->installEventFilter(this);
      browsers_[name] = {panel, w};
    }
  });
}

AdvertPanel* FormView::Browser(const std::string& name) {
  auto it = browsers_.find(name);
  return it == browsers_.end() || !it->second.widget ? nullptr : it->second.panel;
}

QFont FormView::FontOf(const Control& c) const {
  QFont f = font();
  if (c.fixedPitch) {
    // Half-width Latin and full-width Chinese, as the padded lines of the sheets expect.
    f.setFamilies({"Noto Sans Mono CJK SC", "WenQuanYi Micro Hei Mono", "monospace"});
    f.setStyleHint(QFont::Monospace);
  }
  f.setPointSizeF(std::max(1.0, c.fontsize));
  return f;
}

QRectF FormView::RectOf(const Control& c) const {
  if (c.twips) return QRectF(c.left / 15.0, c.top / 15.0, c.width / 15.0, c.height / 15.0);
  QPointF origin;
  if (playArea_) origin = QPointF(playArea_->left / 15.0, playArea_->top / 15.0);
  double width = c.width;
  // A label that sizes itself is as wide as its text.
  if (c.autosize && c.kind == ControlKind::Label)
    width = std::ceil(QFontMetricsF(FontOf(c)).horizontalAdvance(QString::fromStdString(c.caption))) + 1;
  return QRectF(origin.x() + c.left, origin.y() + c.top, width, c.height);
}

void FormView::Sync() {
  syncing_ = true;
  QRect want(int(form_.left / 15), int(form_.top / 15), std::max(1, int(form_.width / 15)),
             std::max(1, int(form_.height / 15)));
  bool show = form_.loaded && form_.visible;
  if (!show && !isVisible()) {
    syncing_ = false;
    return;
  }
  if (form_.width > 0) {
    // Every window is as large as the model says and no larger: a window that could be resized
    // would get a resize handle from the window manager, a strip along its bottom edge.
    if (minimumSize() != want.size() || maximumSize() != want.size()) setFixedSize(want.size());
    if (geometry() != want) setGeometry(want);
  }
  QString title = QString::fromStdString(form_.caption);
  if (windowTitle() != title) setWindowTitle(title);
  if (windowOpacity() != form_.alpha / 255.0) setWindowOpacity(form_.alpha / 255.0);
  if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != form_.topmost)
    setWindowFlag(Qt::WindowStaysOnTopHint, form_.topmost);
  if (show && !isVisible()) {
    form_.minimized ? showMinimized() : this->show();
  } else if (!show && isVisible()) {
    hide();
  } else if (show) {
    if (form_.minimized && !isMinimized()) showMinimized();
    if (!form_.minimized && isMinimized()) showNormal();
  }
  for (auto& [name, edit] : edits_) {
    const Control* c = form_.Find(name);
    if (!edit || !c) continue;
    QRect r = RectOf(*c).toRect();
    if (edit->geometry() != r) edit->setGeometry(r);
    if (edit->isVisibleTo(this) != (c->visible && c->exists)) edit->setVisible(c->visible && c->exists);
    if (edit->isEnabled() != c->enabled) edit->setEnabled(c->enabled);
    if (edit->text().toStdString() != c->text) edit->setText(QString::fromStdString(c->text));
  }
  for (auto& [name, slot] : browsers_) {
    const Control* c = form_.Find(name);
    QWidget* b = slot.widget;
    if (!b || !c) continue;
    QRect r = RectOf(*c).toRect();
    if (b->geometry() != r) b->setGeometry(r);
    if (b->isVisibleTo(this) != (c->visible && c->exists)) {
      b->setVisible(c->visible && c->exists);
      b->raise();
    }
  }
  const Qt::CursorShape pointer = form_.mousePointer == kPointerSizeAll ? Qt::SizeAllCursor : Qt::ArrowCursor;
  if (cursor().shape() != pointer) setCursor(pointer);
  syncing_ = false;
  if (form_.moveRequests != movesDone_) {
    movesDone_ = form_.moveRequests;
    StartMove();
  }
  next_.clear();
  LookOf(next_);
  if (next_.size() != looks_.size()) {
    update();
  } else {
    // A few rectangles around the changes: neighbouring changes (the cards of a hand) share one, far
    // apart ones (a hand and a label at the top) keep their own. A region of many small pieces costs
    // the painter more to clip to than the pixels it saves, one box around all of them repaints
    // half the table.
    std::vector<QRect> dirty;
    auto add = [&dirty](QRect r) {
      for (QRect& e : dirty) {
        const QRect u = e.united(r);
        if (qint64(u.width()) * u.height() <= qint64(e.width()) * e.height() + qint64(r.width()) * r.height()) {
          e = u;
          return;
        }
      }
      dirty.push_back(r);
    };
    bool all = false;
    for (std::size_t i = 0; i < next_.size() && !all; ++i) {
      const Look& was = looks_[i];
      const Look& is = next_[i];
      if (was.hash == is.hash && was.area == is.area) continue;
      all = was.spills || is.spills;
      // Antialiased edges reach a pixel past a control's box.
      if (!was.area.isEmpty()) add(was.area.adjusted(-1, -1, 1, 1));
      if (!is.area.isEmpty()) add(is.area.adjusted(-1, -1, 1, 1));
    }
    if (all) {
      update();
    } else if (!dirty.empty()) {
      QRegion region;
      for (const QRect& r : dirty) region += r;
      update(region);
    }
  }
  looks_.swap(next_);
}

namespace {

// Mixes one 64-bit word into a hash (the finaliser of a well-known 64-bit mixer).
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

std::uint64_t Mix(std::uint64_t h, double v) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  return Mix(h, bits);
}

std::uint64_t Mix(std::uint64_t h, const std::string& text) { return Mix(h, std::uint64_t(std::hash<std::string>{}(text))); }

}  // namespace

void FormView::LookOf(std::vector<Look>& out) const {
  // The window itself: its size and the skin its frame is painted from.
  Look window;
  window.area = rect();
  window.spills = true;
  window.hash = Mix(Mix(std::uint64_t(1), form_.width), form_.height);
  if (const Control* skin = const_cast<Form&>(form_).Find("Skin")) window.hash = Mix(window.hash, std::uint64_t(std::int64_t(skin->picture.value_or(-1))));
  out.push_back(window);
  const_cast<Form&>(form_).ForEachControl([this, &out](const std::string&, int, Control& c) {
    if (!c.HasGeometry() || c.kind == ControlKind::TextBox || c.kind == ControlKind::Browser) return;
    Look look;
    // A control out of sight looks the same whatever else it holds.
    if (!c.exists || !c.visible) {
      out.push_back(look);
      return;
    }
    look.area = RectOf(c).toAlignedRect();
    std::uint64_t h = Mix(std::uint64_t(1), std::uint64_t(c.z));
    h = Mix(h, std::uint64_t(std::int64_t(c.picture.value_or(-1))));
    h = Mix(h, c.left);
    h = Mix(h, c.top);
    // Text is drawn clipped to its control's box, so it changes nothing outside the box.
    if (c.kind == ControlKind::Label || c.kind == ControlKind::ListBox) {
      h = Mix(h, std::uint64_t(c.forecolor));
      h = Mix(h, c.fontsize);
      h = Mix(h, std::uint64_t(c.fixedPitch));
      h = Mix(h, std::uint64_t(std::int64_t(c.topindex)));
      h = Mix(h, c.caption);
      h = Mix(h, std::uint64_t(c.fontbold) | std::uint64_t(c.alignment) << 1);
      for (const auto& item : c.items) h = Mix(h, item);
      h = Mix(h, std::uint64_t(c.items.size()));
    }
    look.hash = h;
    out.push_back(look);
  });
}

void FormView::paintEvent(QPaintEvent* ev) {
  QPainter p(this);
  // Only what lies in the parts being repainted is drawn, tested against each part: a few changes far
  // apart (a hand, a label at the top) would otherwise draw everything between them.
  painting_ = ev->region();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF all = rect();
  if (const auto* main = table_ ? dynamic_cast<const MainForm*>(&form_) : nullptr) {
    PaintWindowFrame(p, all, *main);
  } else {
    // A small window's lists lie straight on its background: their shaded boxes come with it, in
    // one copy. A box that lies over a picture is drawn in its turn instead.
    underlaid_.clear();
    std::vector<QRect> boxes;
    form_.ForEachControl([&](const std::string& name, int, Control& c) {
      if (c.kind != ControlKind::ListBox || !Drawn(c) || (c.items.empty() && name == "Sysmsg")) return;
      const QRect box = RectOf(c).toAlignedRect();
      bool overPicture = false;
      form_.ForEachControl([&](const std::string&, int, Control& under) {
        overPicture |= (under.kind == ControlKind::Image || under.kind == ControlKind::PictureBox) && Drawn(under) &&
                       under.z <= c.z && RectOf(under).intersects(box);
      });
      if (overPicture) return;
      boxes.push_back(box);
      underlaid_.push_back(&c);
    });
    DrawInBands(p, QPoint(0, 0), SmallWindowBackground(size(), boxes));
  }
  std::vector<std::tuple<int, int, std::string, const Control*>> order;
  int seq = 0;
  form_.ForEachControl([&](const std::string& name, int, Control& c) {
    if (Drawn(c) && painting_.intersects(RectOf(c).toAlignedRect().adjusted(-1, -1, 1, 1)))
      order.emplace_back(c.z, seq++, name, &c);
  });
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    // The play area is the table itself: every other control lies on it.
    bool pa = std::get<2>(a) == "Pic1", pb = std::get<2>(b) == "Pic1";
    if (pa != pb) return pa;
    return std::get<0>(a) < std::get<0>(b);
  });
  for (const auto& [z, s, name, c] : order) PaintControl(p, name, *c);
}

const QStaticText& FormView::LaidOut(const QString& text, const QFont& font, qreal width) {
  // A list's lines come back on every repaint and often from round to round (the sheet's headers,
  // the system messages): each is cut to its width and laid out once. A long session's many lines do
  // not pile up.
  if (laidOut_.size() > 1024) laidOut_.clear();
  const auto key = qMakePair(text, qMakePair(qHash(font), width < 0 ? -1 : qRound(width * 64)));
  auto it = laidOut_.find(key);
  if (it == laidOut_.end()) {
    QStaticText line(width < 0 ? text : QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    line.setTextFormat(Qt::PlainText);
    line.setPerformanceHint(QStaticText::AggressiveCaching);
    line.prepare(QTransform(), font);
    it = laidOut_.insert(key, line);
  }
  return *it;
}

void FormView::PaintControl(QPainter& p, const std::string& name, const Control& c) {
  const QRectF r = RectOf(c);
  switch (c.kind) {
    case ControlKind::PictureBox:
    case ControlKind::Image: {
      if (name == "Pic1") {
        PaintTable(p, r, c.picture, painting_);
      } else if (c.picture) {
        // On whole pixels, from a copy already at the control's size: a plain copy to the screen.
        const QRect box = r.toAlignedRect();
        QPixmap pm = PictureSized(*c.picture, box.size());
        if (!pm.isNull()) DrawInBands(p, box.topLeft(), pm);
      }
      break;
    }
    case ControlKind::Label: {
      p.setFont(FontOf(c));
      p.setPen(QColor(QRgb(c.forecolor)));
      if (c.fontbold) {
        QFont bold = p.font();
        bold.setBold(true);
        p.setFont(bold);
      }
      if (c.caption.empty()) break;
      // One line, laid out once, set in its box as the label's alignment says and cut at its edges.
      const QStaticText& line = LaidOut(QString::fromStdString(c.caption), p.font());
      const QSizeF size = line.size();
      const double x = c.alignment == kAlignCentre  ? r.left() + (r.width() - size.width()) / 2
                       : c.alignment == kAlignRight ? r.right() - size.width()
                                                    : r.left();
      p.save();
      p.setClipRect(r, Qt::IntersectClip);
      p.drawStaticText(QPointF(x, r.top() + (r.height() - size.height()) / 2), line);
      p.restore();
      break;
    }
    case ControlKind::ListBox: {
      if (c.items.empty() && name == "Sysmsg") break;
      if (std::find(underlaid_.begin(), underlaid_.end(), &c) == underlaid_.end())
        DrawInBands(p, r.toAlignedRect().topLeft(), ListBackground(r.toAlignedRect().size()));
      const QFont f = FontOf(c);
      p.setFont(f);
      p.setPen(QColor(QRgb(c.forecolor)));
      QFontMetricsF fm(f);
      double lineH = fm.height() + 2;
      double y = r.top() + 1;
      // A list box scrolls no further than to show its last line at the bottom, and a line too long
      // for it ends in an ellipsis.
      const int rows = std::max(1, int((r.height() + 1) / lineH));
      const int top = std::clamp(c.topindex, 0, std::max(0, int(c.items.size()) - rows));
      p.save();
      p.setClipRect(QRectF(r.left() + 6, r.top(), r.width() - 8, r.height()), Qt::IntersectClip);
      for (std::size_t i = std::size_t(top); i < c.items.size() && y + lineH <= r.bottom() + 2; ++i) {
        p.drawStaticText(QPointF(r.left() + 6, y + 1), LaidOut(QString::fromStdString(c.items[i]), p.font(), r.width() - 8));
        y += lineH;
      }
      p.restore();
      break;
    }
    default: break;
  }
}

FormView::Hit FormView::HitTest(QPointF pos) const {
  Hit best;
  int bestZ = 0;
  bool found = false;
  const_cast<Form&>(form_).ForEachControl([&](const std::string& name, int index, Control& c) {
    if (!c.exists || !c.visible || !c.HasGeometry() || c.kind == ControlKind::TextBox) return;
    if (c.kind == ControlKind::Timer || c.kind == ControlKind::Socket) return;
    if (!RectOf(c).contains(pos)) return;
    int z = name == "Pic1" ? -1000000 : c.z;
    if (!found || z >= bestZ) {
      best = {name, index, &c};
      bestZ = z;
      found = true;
    }
  });
  return best;
}

void FormView::Emit(InputKind kind, const Hit& hit, Qt::MouseButton button) {
  InputEvent e;
  e.form = form_.Name();
  e.control = hit.name;  // empty: the window itself, where no control lies
  e.index = hit.index;
  e.kind = kind;
  e.button = button == Qt::RightButton ? 2 : 1;
  input_(e);
}

void FormView::StartMove() {
  // Only while the left button that asked is still down: a request from a test command, with no
  // button down, moves nothing.
  if (!leftDown_) return;
  userMoving_ = true;
  if (QWindow* w = windowHandle(); w && w->startSystemMove()) return;
  // The window system will not move it (no window manager, or none that takes such requests): the
  // window follows the pointer itself until the button is released.
  dragging_ = true;
  dragOffset_ = pressedAt_ - pos();
}

void FormView::mousePressEvent(QMouseEvent* ev) {
  userMoving_ = false;
  if (ev->button() == Qt::LeftButton) {
    leftDown_ = true;
    pressedAt_ = ev->globalPosition().toPoint();
  }
  pressed_ = HitTest(ev->position());
  Emit(InputKind::MouseDown, pressed_, ev->button());
}

void FormView::mouseReleaseEvent(QMouseEvent* ev) {
  if (ev->button() == Qt::LeftButton) leftDown_ = false;
  // A drag ends as a move by the window system does: the release is the window's, not a control's.
  if (dragging_ && ev->button() == Qt::LeftButton) {
    dragging_ = false;
    return;
  }
  Hit h = HitTest(ev->position());
  Emit(InputKind::MouseUp, pressed_, ev->button());
  if (h.name == pressed_.name && h.index == pressed_.index && ev->button() == Qt::LeftButton) Emit(InputKind::Click, h);
}

void FormView::mouseDoubleClickEvent(QMouseEvent* ev) { Emit(InputKind::DblClick, HitTest(ev->position()), ev->button()); }

void FormView::mouseMoveEvent(QMouseEvent* ev) {
  if (dragging_) {
    if (ev->buttons() & Qt::LeftButton) {
      move(ev->globalPosition().toPoint() - dragOffset_);
      return;
    }
    dragging_ = false;
  }
  Emit(InputKind::MouseMove, HitTest(ev->position()));
}

void FormView::EmitKey(const std::string& control, const QKeyEvent* ev) {
  InputEvent e;
  e.form = form_.Name();
  e.control = control;
  e.kind = InputKind::KeyDown;
  e.keyCode = VirtualKeyOf(ev->key());
  e.shift = ev->modifiers() & Qt::ShiftModifier;
  if (e.keyCode) input_(e);
  // Characters reach the control as typed, and so do Enter, Backspace and Esc, which the chat box
  // and the like act on.
  const QChar ch = ev->text().isEmpty() ? QChar() : ev->text()[0];
  if (ch.isPrint() || ch == u'\r' || ch == u'\b' || ch == QChar(0x1B)) {
    e.kind = InputKind::KeyPress;
    e.charCode = ch.unicode();
    input_(e);
  }
}

void FormView::keyPressEvent(QKeyEvent* ev) {
  if (table_) return EmitKey("Pic1", ev);
  // On a small window the keyboard belongs to its first list, the one control of such a window
  // that can take it (the chat window's history).
  std::string target;
  form_.ForEachControl([&target](const std::string& name, int index, Control& c) {
    if (target.empty() && c.kind == ControlKind::ListBox && c.exists && index <= 0) target = name;
  });
  EmitKey(target, ev);
}

bool FormView::eventFilter(QObject* watched, QEvent* ev) {
  if (ev->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, ev);
  std::string name;
  for (const auto& [n, edit] : edits_)
    if (edit == watched) name = n;
  for (const auto& [n, b] : browsers_)
    if (b.widget == watched) name = n;
  if (name.empty()) return QWidget::eventFilter(watched, ev);
  // A key typed into a text box or an advert panel is a key on that control. The widget does its
  // own editing or scrolling, and whatever it does not use ends there: left to travel on, it would
  // reach the window and count as a key on the table (Esc in the chat box opening the exit window).
  QPointer<QObject> alive(watched);  // the key's handler may wait, and events meanwhile may remove it
  EmitKey(name, static_cast<QKeyEvent*>(ev));
  if (alive) alive->event(ev);
  ev->accept();
  return true;
}

void FormView::changeEvent(QEvent* ev) {
  if (ev->type() == QEvent::WindowStateChange && !syncing_ && onMinimizedByUser) {
    bool now = isMinimized();
    if (now != form_.minimized) onMinimizedByUser(now);
  }
  QWidget::changeEvent(ev);
}

void FormView::moveEvent(QMoveEvent* ev) {
  // Only a move the model does not know of yet: the window system confirming a place the model
  // gave is no news. The table window has no frame of the window system's to be dragged by, so
  // it is moved only by the drag its strip asks for; a window manager placing it elsewhere when it
  // first shows is overruled by the model.
  const QPoint modelTopLeft(int(form_.left / 15), int(form_.top / 15));
  const bool byUser = !table_ || userMoving_;
  if (!syncing_ && byUser && isVisible() && onMovedByUser && geometry().topLeft() != modelTopLeft)
    onMovedByUser(geometry().topLeft());
  QWidget::moveEvent(ev);
}

void FormView::closeEvent(QCloseEvent* ev) {
  // The small windows close through their own buttons; the table window's close ends the program.
  ev->ignore();
  if (onClose) onClose();
  else form_.visible = false;
}

}  // namespace zandorel
