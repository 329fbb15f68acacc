// zandorel-artgen OUTDIR [--sheet FILE]: draws every picture of the table into OUTDIR/<id>.png;
// with --sheet, also a contact sheet of all of them for looking over.
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "catalogue.h"
#include "contact_sheet.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--sheet"))) {
    std::fprintf(stderr, "usage: zandorel-artgen OUTDIR [--sheet FILE]\n");
    return 2;
  }
  QDir dir(args[1]);
  if (!dir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "zandorel-artgen: cannot create %s\n", qPrintable(args[1]));
    return 1;
  }
  const auto pictures = zandorel::art::Catalogue();
  std::vector<std::pair<int, QImage>> made;
  for (const auto& recipe : pictures) {
    QImage img = zandorel::art::Render(recipe);
    const QString path = dir.filePath(QStringLiteral("%1.png").arg(recipe.id));
    // Quality 0 is the strongest compression; Qt writes no time stamp.
    if (!img.save(path, "PNG", 0)) {
      std::fprintf(stderr, "zandorel-artgen: cannot write %s\n", qPrintable(path));
      return 1;
    }
    made.emplace_back(recipe.id, std::move(img));
  }
  if (args.size() == 4 && !zandorel::art::ContactSheet(made).save(args[3], "PNG")) {
    std::fprintf(stderr, "zandorel-artgen: cannot write %s\n", qPrintable(args[3]));
    return 1;
  }
  std::printf("%zu pictures in %s\n", made.size(), qPrintable(dir.absolutePath()));
  return 0;
}
