// An advertising panel on the table as the view holds it: a widget that shows one operator's page
// at a time and says whether the page loaded.
#pragma once
#include <QUrl>
#include <QWidget>
#include <functional>

namespace zandorel {

class AdvertPanel {
 public:
  virtual ~AdvertPanel() = default;
  virtual QWidget* widget() = 0;
  // Loads the page at `url` in place of the one shown; `done` is called once, later, with whether
  // the page loaded. A load started before and not finished is dropped without a call.
  virtual void Load(const QUrl& url, std::function<void(bool ok)> done) = 0;
};

// The panel this build uses: a light rich-text page with its pictures, or, in a build configured
// with ZANDOREL_WEBENGINE, a full browser engine. The panel is a child of `parent`.
AdvertPanel* MakeAdvertPanel(QWidget* parent);

// Whether the panel may fetch `url`: http and https only.
bool IsWebUrl(const QUrl& url);

}  // namespace zandorel
