// The advertising panel without a browser engine: the page's text and its pictures, fetched over
// http or https within fixed bounds, laid out as rich text inside the panel's size. Scripts,
// style sheets and frames are left out; nothing is ever read from the local disk.
#pragma once
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTextBrowser>
#include <vector>

#include "qt/advert_panel.h"

namespace zandorel {

// What one page may cost.
struct AdvertLimits {
  qint64 pageBytes = 256 * 1024;
  qint64 pictureBytes = 512 * 1024;
  int pictures = 16;
  int pictureSide = 4096;  // pixels, either side, before the picture is decoded
  int timeoutMs = 10000;   // per request
  int redirects = 5;
};

class LightAdvertPanel : public QTextBrowser, public AdvertPanel {
  Q_OBJECT
 public:
  explicit LightAdvertPanel(QWidget* parent = nullptr, AdvertLimits limits = {});
  QWidget* widget() override { return this; }
  void Load(const QUrl& url, std::function<void(bool ok)> done) override;
  // Pictures of the page shown so far.
  int PicturesShown() const { return picturesShown_; }

 signals:
  // A picture of the page arrived and is on show.
  void pictureShown();
  // Every picture of the page has arrived or failed.
  void picturesSettled();

 private:
  QNetworkReply* Get(const QUrl& url, qint64 limit);
  void ShowPage(const QUrl& base, const QByteArray& body);
  void FetchPictures(const QUrl& base);
  void ShowPicture(const QUrl& address, const QByteArray& data);
  void DropReplies();

  AdvertLimits limits_;
  QNetworkAccessManager network_;
  std::vector<QPointer<QNetworkReply>> replies_;
  int picturesShown_ = 0;
  int picturesPending_ = 0;
};

}  // namespace zandorel
