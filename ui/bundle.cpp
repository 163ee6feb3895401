#include "ui/bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace Bundle {

namespace {

QString& folderOverride() {
  static QString folder;
  return folder;
}

platform::PicturePtr& iconCache() {
  static platform::PicturePtr cache;
  return cache;
}
platform::PicturePtr& iconMaskCache() {
  static platform::PicturePtr cache;
  return cache;
}
platform::PicturePtr& sgsCache() {
  static platform::PicturePtr cache;
  return cache;
}
std::shared_ptr<QCursor>& cursorCache() {
  static std::shared_ptr<QCursor> cache;
  return cache;
}

// The path of a file in the resources folder, or empty without a folder.
QString resourcePath(const QString& name) {
  const QString folder = ResourcesFolder();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// Fills the cache from the file when it is empty; a failed load leaves it
// empty so that the next call tries again.
platform::PicturePtr cachedPicture(platform::PicturePtr& cache, const QString& name) {
  if (cache) return cache;
  const QString path = resourcePath(name);
  if (path.isEmpty()) return nullptr;
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) return nullptr;
  cache = std::make_shared<platform::Picture>(image);
  return cache;
}

}  // namespace

QString ResourcesFolder() {
  if (!folderOverride().isEmpty()) return folderOverride();
  if (QCoreApplication::instance()) {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    if (QFileInfo(beside).isDir()) return beside;
    // An installed program finds its data folder relative to itself, so an
    // installation moved to another prefix still finds its pictures.
    const QString relative =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/gradimet");
    if (QFileInfo(relative).isDir()) return QDir(relative).canonicalPath();
  }
  const QString installed = QStringLiteral(GRADIMET_DATADIR);
  if (QFileInfo(installed).isDir()) return installed;
  return QString();
}

platform::PicturePtr IconPicture() {
  return cachedPicture(iconCache(), QStringLiteral("Gradimet.png"));
}

platform::PicturePtr IconMaskPicture() {
  return cachedPicture(iconMaskCache(), QStringLiteral("GradimetMask.png"));
}

platform::PicturePtr sgs() { return cachedPicture(sgsCache(), QStringLiteral("sgs.png")); }

std::shared_ptr<QCursor> cross2() {
  std::shared_ptr<QCursor>& cache = cursorCache();
  if (cache) return cache;
  // A cursor is a window-system object: there is none to make without a
  // GUI application object.
  if (!qGuiApp) return nullptr;
  const QString path = resourcePath(QStringLiteral("cross2.png"));
  if (path.isEmpty()) return nullptr;
  const QImage image = QImageReader(path).read();
  if (image.isNull()) return nullptr;
  // The hot spot is the crosshair's centre.
  cache =
      std::make_shared<QCursor>(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
  static bool releaseRegistered = false;
  if (!releaseRegistered) {
    qAddPostRoutine(ReleaseCursor);
    releaseRegistered = true;
  }
  return cache;
}

void ReleaseCursor() { cursorCache().reset(); }

void setResourcesFolderForTesting(const QString& folder) { folderOverride() = folder; }

void resetCachesForTesting() {
  iconCache().reset();
  iconMaskCache().reset();
  sgsCache().reset();
  cursorCache().reset();
}

}  // namespace Bundle
