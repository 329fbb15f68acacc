// The light advert panel shows an operator's page with its pictures, fetched only over the web
// and within its bounds.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>

#include "qt/form_view.h"
#include "qt/light_advert_panel.h"
#include "server/advert_picture.h"
#include "server/http_pages.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

// An operator's web site on loopback: the reference server's pages, and any extra answers a test
// adds by path.
class WebSite {
 public:
  // Every readyRead appends to request_ and tries to answer. The path is the text between the
  // first two spaces of the request line. An added path wins over server::AnswerHttp. When neither
  // answers yet, the partial request stays buffered for the next read. After a reply the buffer is
  // cleared and the socket closed, so a connection serves one request.
  WebSite() {
    // The system picks the port; Url reads it back through serverPort.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          request_ += s->readAll().toStdString();
          std::string path = request_.substr(request_.find(' ') + 1);
          path = path.substr(0, path.find(' '));
          auto extra = extra_.find(path);
          std::optional<std::string> answer =
              extra != extra_.end() ? std::optional(extra->second) : server::AnswerHttp(request_);
          if (!answer) return;
          request_.clear();
          s->write(answer->data(), qint64(answer->size()));
          s->disconnectFromHost();
        });
        // deleteLater on disconnect ties each socket's lifetime to its connection.
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QUrl Url(const std::string& path) const {
    return QUrl(QString("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromStdString(path)));
  }
  // `headers` holds the status code and text plus any further header lines joined by CRLF.
  // Content-Length is computed from the body, so callers never count bytes themselves.
  void Add(const std::string& path, const std::string& headers, const std::string& body) {
    extra_[path] = "HTTP/1.0 " + headers + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

 private:
  QTcpServer server_;
  std::string request_;
  std::map<std::string, std::string> extra_;
};

// Runs events until `done` holds; false when ten seconds pass first.
bool RunUntil(const std::function<bool()>& done) {
  // `done` is polled every 5 ms inside a nested loop, and the 10-second timer quits that loop.
  // Checking before exec skips the loop when the condition already holds, and the final check
  // gives the result either way.
  QEventLoop loop;
  QTimer poll, limit;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(5);
  limit.start(10000);
  if (!done()) loop.exec();
  return done();
}

// Converting to RGB32 lets any format be counted, and masking to the low 24 bits ignores alpha.
int PixelsOfColour(const QImage& image, QRgb colour) {
  int n = 0;
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) n += (rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

// Encodes in memory. The bytes serve both as HTTP bodies and for comparing sizes against the
// limits.
std::string Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// More than 150 coin pixels makes the count meaningful. Each case sets the screen size before
// Start, which decides the page and the panel size. The test passes only when the load answered
// and exactly one picture shows, and the grab holds every coin pixel, so the picture was neither
// clipped nor scaled.
TEST(AdvertPanel, TheOperatorsPageShowsWithItsPictureWithinThePanelAtBothScales) {
  const QImage coin = QImage::fromData(QByteArray::fromStdString(server::AdvertPicturePng()));
  ASSERT_FALSE(coin.isNull());
  const int coinPixels = PixelsOfColour(coin, server::kAdvertCoinColour);
  ASSERT_GT(coinPixels, 150);
  struct Case {
    int screenW, screenH;
    const char* page;
    QSize panel;
  };
  for (const Case& k : {Case{1280, 1024, "/ad/adkvo.php", {160, 120}}, Case{800, 600, "/ad/adkvo_86.php", {125, 94}}}) {
    WebSite site;
    FakeTable t;
    t.system.screenW = k.screenW;
    t.system.screenH = k.screenH;
    ASSERT_TRUE(t.Start());
    // The empty handler drops input; only rendering matters here.
    FormView view(t.c.forms.main, true, [](const InputEvent&) {});
    MainForm& m = t.c.forms.main;
    m.WebBrowser2.visible = true;
    view.Sync();
    // Sync builds a browser widget once WebBrowser2 is visible. The cast fails unless that widget
    // is a LightAdvertPanel.
    auto* panel = dynamic_cast<LightAdvertPanel*>(view.Browser("WebBrowser2"));
    ASSERT_TRUE(panel);
    std::optional<bool> loaded;
    panel->Load(site.Url(k.page), [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(RunUntil([&] { return loaded.has_value() && panel->PicturesShown() == 1; })) << k.page;
    EXPECT_TRUE(*loaded);
    EXPECT_EQ(panel->size(), k.panel);
    // The whole coin, at its own size: every pixel of its face is on show inside the panel.
    EXPECT_EQ(PixelsOfColour(panel->grab().toImage(), server::kAdvertCoinColour), coinPixels) << k.page;
  }
}

// Of the five pictures only the relative one should show: it is fetched over HTTP and fits the
// byte limit. Each source has its own colour, so the grab shows which ones appeared.
TEST(AdvertPanel, OnlyWebPicturesWithinTheBoundsAreFetched) {
  WebSite site;
  QTemporaryDir dir;
  const QRgb local = 0x0000FF, wanted = 0x00C000, large = 0xFF00FF;
  QImage square(20, 20, QImage::Format_RGB32);
  square.fill(local);
  const QString localFile = dir.filePath("local.png");
  ASSERT_TRUE(square.save(localFile));
  const std::string fileUrl = QUrl::fromLocalFile(localFile).toString().toStdString();
  square.fill(wanted);
  site.Add("/pictures/ok.png", "200 OK\r\nContent-Type: image/png", Png(square));
  site.Add("/away.png", "302 Found\r\nLocation: " + fileUrl, "");
  QImage noise(200, 200, QImage::Format_RGB32);
  // The mixed pattern keeps the PNG from compressing well, so its bytes exceed pictureBytes.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) noise.setPixel(x, y, (x * 7919 + y * 104729) % 7 ? large : 0x000001u * ((x ^ y) & 0xFF));
  site.Add("/big.png", "200 OK\r\nContent-Type: image/png", Png(noise));
  // Relative, absolute path, local file, a redirect to a local file, and too many bytes.
  site.Add("/ad/page.html", "200 OK\r\nContent-Type: text/html",
           "<p><img src=\"../pictures/ok.png\"><img src=\"" + fileUrl + "\"><img src=\"" +
               QUrl::fromLocalFile(localFile).path().toStdString() + "\"><img src=\"/away.png\"><img src=\"/big.png\">x</p>");

  AdvertLimits limits;
  limits.pictureBytes = 4000;
  // This guards the test: if the picture compressed below the limit, the too-large case would
  // check nothing.
  ASSERT_GT(Png(noise).size(), std::size_t(limits.pictureBytes));
  LightAdvertPanel panel(nullptr, limits);
  panel.resize(160, 120);
  bool settled = false;
  // The test waits for picturesSettled as well as for the load, so the refused pictures have had
  // their chance to appear before counting.
  QObject::connect(&panel, &LightAdvertPanel::picturesSettled, [&] { settled = true; });
  std::optional<bool> loaded;
  panel.Load(site.Url("/ad/page.html"), [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(RunUntil([&] { return loaded.has_value() && settled; }));
  EXPECT_TRUE(*loaded);
  // The one picture shown is the wanted one; no local or oversized colour appears in the grab.
  EXPECT_EQ(panel.PicturesShown(), 1);
  QImage shot = panel.grab().toImage();
  EXPECT_GT(PixelsOfColour(shot, wanted), 300);
  EXPECT_EQ(PixelsOfColour(shot, local), 0);
  EXPECT_EQ(PixelsOfColour(shot, large), 0);
}

// Each URL must fail: a file URL, a data URL, a page over pageBytes (5000 > 4000), a redirect to a
// file, and an ad path the site has no extra answer for. The callback must not run inside Load
// itself. It must arrive within ten seconds with false, and the panel text must never show the
// local file's "root:" content.
TEST(AdvertPanel, PagesThatAreNotOnTheWebOrTooLargeFail) {
  WebSite site;
  site.Add("/huge.html", "200 OK\r\nContent-Type: text/html", std::string(5000, 'x'));
  site.Add("/elsewhere.html", "302 Found\r\nLocation: file:///etc/passwd", "");
  AdvertLimits limits;
  limits.pageBytes = 4000;
  LightAdvertPanel panel(nullptr, limits);
  for (const QUrl& url : {QUrl("file:///etc/passwd"), QUrl("data:text/html,hello"), site.Url("/huge.html"),
                          site.Url("/elsewhere.html"), site.Url("/ad/none.php")}) {
    // `loaded` is fresh for each URL, while the same panel is reused across all of them.
    std::optional<bool> loaded;
    panel.Load(url, [&](bool ok) { loaded = ok; });
    EXPECT_FALSE(loaded.has_value()) << "answered before the load returned: " << url.toString().toStdString();
    ASSERT_TRUE(RunUntil([&] { return loaded.has_value(); })) << url.toString().toStdString();
    EXPECT_FALSE(*loaded) << url.toString().toStdString();
    EXPECT_EQ(panel.toPlainText().indexOf("root:"), -1);
  }
}

}  // namespace
}  // namespace zandorel::testing
