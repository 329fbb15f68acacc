// The advertising panel with a full browser engine, for operators whose pages need scripts. Built
// only when the build is configured with ZANDOREL_WEBENGINE (it costs start-up time and memory).
#pragma once
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "qt/advert_panel.h"

namespace zandorel {

// A page that goes only to web addresses, whatever its links, scripts or redirects ask for.
class WebOnlyPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return IsWebUrl(url); }
};

class WebEngineAdvertPanel : public QWebEngineView, public AdvertPanel {
 public:
  explicit WebEngineAdvertPanel(QWidget* parent) : QWebEngineView(parent) {
    setPage(new WebOnlyPage(this));
    page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    setContextMenuPolicy(Qt::NoContextMenu);
  }
  QWidget* widget() override { return this; }
  void Load(const QUrl& url, std::function<void(bool ok)> done) override {
    const int load = ++loads_;
    disconnect(finished_);
    if (!IsWebUrl(url)) {
      QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
      return;
    }
    finished_ = connect(this, &QWebEngineView::loadFinished, this, [this, load, done](bool ok) {
      if (load != loads_) return;
      disconnect(finished_);
      done(ok);
    });
    QWebEngineView::load(url);
  }

 private:
  int loads_ = 0;
  QMetaObject::Connection finished_;
};

}  // namespace zandorel
