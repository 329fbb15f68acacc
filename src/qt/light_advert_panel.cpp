#include "qt/light_advert_panel.h"

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>

namespace zandorel {

namespace {

// A document that shows only the resources put into it: a picture the panel fetched. Left to
// itself a rich-text document reads any local file an image or style sheet of the page names, and
// it does so whenever it is given nothing: so it is given an empty stand-in, a picture of one
// clear pixel until the real one arrives.
class FetchedOnlyDocument : public QTextDocument {
 public:
  using QTextDocument::QTextDocument;

 protected:
  QVariant loadResource(int type, const QUrl&) override {
    if (type != ImageResource) return QString();
    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    return clear;
  }
};

}  // namespace

LightAdvertPanel::LightAdvertPanel(QWidget* parent, AdvertLimits limits) : QTextBrowser(parent), limits_(limits) {
  setDocument(new FetchedOnlyDocument(this));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
  // The page is shown within the panel's size, as a picture is: nothing to scroll.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setStyleSheet("QTextBrowser{background:#fbf6e6;border:1px solid #8a6d2f;}");
  document()->setDocumentMargin(2);
  network_.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void LightAdvertPanel::DropReplies() {
  for (const QPointer<QNetworkReply>& reply : replies_) {
    if (!reply) continue;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  replies_.clear();
}

QNetworkReply* LightAdvertPanel::Get(const QUrl& url, qint64 limit) {
  QNetworkRequest request(url);
  request.setTransferTimeout(limits_.timeoutMs);
  request.setMaximumRedirectsAllowed(limits_.redirects);
  QNetworkReply* reply = network_.get(request);
  // A redirect is followed only to another web address.
  connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& to) {
    if (IsWebUrl(to))
      emit reply->redirectAllowed();
    else
      reply->abort();
  });
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
    if (received > limit || total > limit) reply->abort();
  });
  replies_.erase(std::remove_if(replies_.begin(), replies_.end(), [](const auto& r) { return r.isNull(); }),
                 replies_.end());
  replies_.push_back(reply);
  return reply;
}

void LightAdvertPanel::Load(const QUrl& url, std::function<void(bool ok)> done) {
  DropReplies();
  picturesShown_ = picturesPending_ = 0;
  if (!IsWebUrl(url)) {
    QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
    return;
  }
  QNetworkReply* reply = Get(url, limits_.pageBytes);
  connect(reply, &QNetworkReply::finished, this, [this, reply, done] {
    reply->deleteLater();
    QByteArray body;
    bool ok = reply->error() == QNetworkReply::NoError;
    if (ok) body = reply->readAll();
    ok = ok && body.size() <= limits_.pageBytes;
    if (ok) ShowPage(reply->url(), body);
    done(ok);
  });
}

void LightAdvertPanel::ShowPage(const QUrl& base, const QByteArray& body) {
  // The page says its own character set (a meta tag or a byte-order mark); UTF-8 otherwise.
  QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
  setHtml(decoder.isValid() ? QString(decoder.decode(body)) : QString::fromUtf8(body));
  document()->setBaseUrl(base);
  FetchPictures(base);
}

void LightAdvertPanel::FetchPictures(const QUrl& base) {
  QSet<QString> seen;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      if (seen.contains(name)) continue;
      if (seen.size() >= limits_.pictures) break;
      seen.insert(name);
      const QUrl address = base.resolved(QUrl(name));
      if (!IsWebUrl(address)) continue;
      QNetworkReply* reply = Get(address, limits_.pictureBytes);
      ++picturesPending_;
      connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
          QByteArray data = reply->readAll();
          if (data.size() <= limits_.pictureBytes) ShowPicture(address, data);
        }
        if (--picturesPending_ == 0) emit picturesSettled();
      });
    }
  }
  if (picturesPending_ == 0) emit picturesSettled();
}

void LightAdvertPanel::ShowPicture(const QUrl& address, const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The size is read from the header: a picture too large to be worth decoding never is.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > limits_.pictureSide || size.height() > limits_.pictureSide) return;
  QImage image = reader.read();
  if (image.isNull()) return;
  const int margin = int(document()->documentMargin());
  const QSize room = viewport()->size().shrunkBy(QMargins(margin, margin, margin, margin));
  if (!room.isEmpty() && (image.width() > room.width() || image.height() > room.height()))
    image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  document()->addResource(QTextDocument::ImageResource, address, image);
  document()->markContentsDirty(0, document()->characterCount());
  viewport()->update();
  ++picturesShown_;
  emit pictureShown();
}

}  // namespace zandorel
