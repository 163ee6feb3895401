// Opening a chart scan: the open dialog, dropped files, fitting the scan to the screen.

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/fileaccess.h"
#include "core/filetypes.h"
#include "core/fit.h"
#include "core/scanimage.h"
#include "core/textutilities.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace {

const char kOpenPrompt[] =
    "72dpiでスキャンした8ビットグレースケールTIFFまたはJPEGファイルを開いて下さい。";
const char kCannotOpen[] = "ファイルを開くことができませんでした";
const char kWillShrink[] = "画像が大きすぎるので縮小します";
const char kResizeFailed[] = "リサイズに失敗しました";
constexpr int kPictureDepth = 32;

void Tell(const char* text) { platform::Dialogs::MsgBox(QString::fromUtf8(text)); }

// The scan types in the order the open dialog lists them.
QList<platform::FileType> ScanTypes() {
  QList<platform::FileType> types;
  if (FileTypes1::pImageTiff) types << *FileTypes1::pImageTiff;
  if (FileTypes1::pJpeg) types << *FileTypes1::pJpeg;
  return types;
}

// The last component of a path as the file system's bytes.
QByteArray BaseName(const QByteArray& nativePath) {
  const int slash = nativePath.lastIndexOf('/');
  return slash < 0 ? nativePath : nativePath.mid(slash + 1);
}

}  // namespace

void Window1::Canvas1_Open() {
  // Start-up makes the file types before any window; a window built without
  // them accepts no drops rather than failing.
  if (FileTypes1::pJpeg) Canvas1()->AcceptFileDrop(*FileTypes1::pJpeg);
  if (FileTypes1::pImageTiff) Canvas1()->AcceptFileDrop(*FileTypes1::pImageTiff);
  watchKeys();
}

void Window1::OpenTifFile() {
  const QString path =
      platform::Dialogs::GetOpenFile(this, ScanTypes(), QString::fromUtf8(kOpenPrompt));
  if (path.isEmpty()) {
    Tell(kCannotOpen);
    return;
  }
  core::ScanSource scan(QFile::encodeName(path));
  const QString name =
      TextUtilities::ConvertToSystemEncoding(QFile::encodeName(QFileInfo(path).fileName()));
  showScan(scan, name, false);
}

void Window1::Canvas1_DropObject(const platform::DragItem& obj) {
  // A picture that comes with the file is taken as it is. The file is
  // opened by its bytes: a name that is not UTF-8 (an old Japanese name in
  // Shift_JIS, say) has no text path that reaches it.
  const std::unique_ptr<core::ScanSource> scan =
      obj.PictureAvailable ? std::make_unique<core::ScanSource>(obj.Picture)
                           : std::make_unique<core::ScanSource>(obj.FolderItemNativePath);
  const QString name = TextUtilities::ConvertToSystemEncoding(BaseName(obj.FolderItemNativePath));
  showScan(*scan, name, true);
}

// Everything that can refuse the scan is settled before anything changes, so
// a refused scan leaves the previous one, its points, the page, the window
// and its title as they were.
void Window1::showScan(core::ScanSource& source, const QString& name, bool dropped) {
  if (!source.ok()) {
    core::LogFileProblem(name, source.error());
    Tell(kCannotOpen);
    return;
  }
  const QSize size = source.size();
  // The fit rule leaves room for a title bar only; here the window manager's
  // frame and the menu bar in the window take their share of the screen too.
  const QSize screen = platform::WindowFrame::AvailableForContent(content_);
  const core::ScreenFit fit = core::FitToScreen(size.width(), size.height(), screen.width(),
                                                screen.height(), PagePanel1()->width(), Height());
  // A shrunken size below one pixel (a scan of extreme aspect ratio) could
  // only be shown as nothing.
  if (fit.shrink && fit.resizeFailed) {
    core::LogFileProblem(name, QStringLiteral("the picture would shrink below one pixel"));
    Tell(kCannotOpen);
    return;
  }
  int dw = fit.windowWidth;
  int dh = fit.windowHeight;
  // A picture is there already and shrinks without fail; a file is
  // announced once it has been read without fault.
  if (fit.shrink && dropped && source.isPicture()) Tell(kWillShrink);
  // The file is decoded straight into the fitted size; only a damaged file
  // is found out on the way, and it changes nothing.
  core::ScanLoad read;
  {
    const platform::BusyCursor busy;
    read = fit.shrink ? source.read(fit.newWidth, fit.newHeight)
                      : source.read(size.width(), size.height());
  }
  QImage scan = std::move(read.image);
  if (scan.isNull() && fit.shrink && source.isPicture()) {
    // A dropped picture is there whole; it is shown unshrunk.
    Tell(kResizeFailed);
    read = source.read(size.width(), size.height());
    scan = std::move(read.image);
    const core::ScreenFit unshrunk = core::UnshrunkFit(size.width(), size.height(), Height());
    dw = unshrunk.windowWidth;
    dh = unshrunk.windowHeight;
  }
  if (scan.isNull()) {
    core::LogFileProblem(name, read.error);
    Tell(kCannotOpen);
    return;
  }
  if (fit.shrink && dropped && !source.isPicture()) Tell(kWillShrink);
  auto picture = std::make_shared<platform::Picture>(scan);
  scan = QImage();  // the picture holds its own copy; let a large original go
  auto overlay =
      std::make_shared<platform::Picture>(picture->Width(), picture->Height(), kPictureDepth);
  if (picture->isNull() || overlay->isNull()) {
    core::LogFileProblem(name, QStringLiteral("not enough memory for the picture"));
    Tell(kCannotOpen);
    return;
  }

  // The window cannot be made smaller than the scan and the controls
  // beside it, as far as the screen allows.
  setContentSize(dw, dh,
                 core::LeastContentSize(QSize(dw, dh), picture->Height(),
                                        QSize(kDesignWidth, kDesignHeight), screen));
  platform::WindowFrame::KeepOnScreen(this);
  gspic = std::move(picture);
  Canvas1()->resize(gspic->Width(), gspic->Height());
  setPage(Page::ReferencePoints);
  offpic = std::move(overlay);
  picinit();
  DrawScreen();
  Canvas2()->graphics().DrawRect(0, 0, 199, 199);
  setTitle(QStringLiteral("Gradimet (") + name + QStringLiteral(")"));
  fname = name;
  DrawLargeView(Canvas1()->width() / 2, Canvas1()->height() / 2);
  if (QAction* item = Lagegraph()) item->setEnabled(false);
}

// A new scan starts without the points and values of the previous one: kept
// points would be drawn on the new scan and, being set, would let "完了" lay
// out a chart that is not there.
void Window1::picinit() {
  ds.assign(101, 0.0f);
  basex.assign(3, 0);
  basey.assign(3, 0);
  dsx.assign(101, 0);
  dsy.assign(101, 0);
}
