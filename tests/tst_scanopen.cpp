// Opening a chart scan through the main window: the open dialog and drops,
// fitting to the screen, the title, and refusing bad input without losing
// anything.
#include <sys/stat.h>
#include <tiffio.h>

#include <QAction>
#include <QComboBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <cstdio>

#include "core/scanimage.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "tests/support/logcapture.h"
#include "tests/support/scanfixtures.h"
#include "tests/support/scanlayouts.h"
#include "tests/support/scanstate.h"
#include "tests/support/scanwindow.h"
#include "tests/support/window1_fixture.h"

using fixtures::Kind;
using platform::Dialogs;
using testsupport::LogCapture;
Q_DECLARE_METATYPE(fixtures::Kind)

namespace {

const QString kCannotOpen = QString::fromUtf8("ファイルを開くことができませんでした");
const QString kWillShrink = QString::fromUtf8("画像が大きすぎるので縮小します");
const QString kResizeFailed = QString::fromUtf8("リサイズに失敗しました");

// Everything a refused scan must leave as it was.
struct Snapshot {
  platform::Picture* gspic;
  platform::Picture* offpic;
  std::vector<int32_t> basex, basey, dsx, dsy;
  std::vector<float> ds;
  int page;
  QSize window, canvas;
  QString title, fname;
  bool lagegraph;

  static Snapshot of(const Window1* w) {
    return {w->gspic.get(),
            w->offpic.get(),
            w->basex,
            w->basey,
            w->dsx,
            w->dsy,
            w->ds,
            w->PagePanel1()->Value(),
            QSize(w->Width(), w->Height()),
            w->Canvas1()->size(),
            w->Title(),
            w->fname,
            w->Lagegraph()->isEnabled()};
  }
  bool operator==(const Snapshot& o) const {
    return gspic == o.gspic && offpic == o.offpic && basex == o.basex && basey == o.basey &&
           dsx == o.dsx && dsy == o.dsy && ds == o.ds && page == o.page && window == o.window &&
           canvas == o.canvas && title == o.title && fname == o.fname && lagegraph == o.lagegraph;
  }
};

// Drags the data onto the scan view and drops it there, as the desktop does.
void DropOnCanvas(QWidget* canvas, const QMimeData& data) {
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &enter);
  if (!enter.isAccepted()) return;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &drop);
}

// A noisy JPEG: gray or colour, baseline or progressive.
QByteArray NoisyJpeg(int components, bool progressive, int width, int height) {
  layouts::Jpeg layout;
  layout.components = components;
  layout.progressive = progressive;
  layout.quality = 90;
  return layouts::JpegBytes(layout, components == 1 ? testsupport::NoisyGrayImage(width, height)
                                                    : testsupport::Pattern(width, height));
}

// Where the entropy-coded data of the first scan begin.
qsizetype ScanDataStart(const QByteArray& jpeg) {
  const qsizetype sos = jpeg.indexOf("\xff\xda");
  const int length = (uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]);
  return sos + 2 + length;
}

// A place in the middle of the entropy-coded data, not after an 0xFF byte.
qsizetype MidData(const QByteArray& jpeg) {
  qsizetype at = (ScanDataStart(jpeg) + jpeg.size()) / 2;
  while (uchar(jpeg[at - 1]) == 0xff || uchar(jpeg[at]) == 0xff) ++at;
  return at;
}

// The bytes of a damaged scan file, by the damage's name.
QByteArray Damaged(const QString& damage, const QString& scratch) {
  const auto cut = [](QByteArray bytes, int percent) {
    bytes.truncate(bytes.size() * percent / 100);
    return bytes;
  };
  if (damage.startsWith("baseline JPEG cut at ")) {
    return cut(NoisyJpeg(3, false, 400, 300), damage.mid(21).chopped(1).toInt());
  }
  if (damage.startsWith("progressive JPEG cut at ")) {
    return cut(NoisyJpeg(3, true, 400, 300), damage.mid(24).chopped(1).toInt());
  }
  if (damage == "gray JPEG cut at 50%") return cut(NoisyJpeg(1, false, 400, 300), 50);
  if (damage == "large JPEG cut at 50%") return cut(NoisyJpeg(1, false, 2480, 1754), 50);
  if (damage == "large progressive JPEG cut at 70%") {
    return cut(NoisyJpeg(3, true, 2480, 1754), 70);
  }
  if (damage == "JPEG headers only") {
    const QByteArray whole = NoisyJpeg(3, false, 400, 300);
    return whole.left(ScanDataStart(whole));
  }
  if (damage == "JPEG frame claiming 16000 x 16000") {
    return layouts::ClaimingSize(NoisyJpeg(1, false, 64, 48), 16000, 16000);
  }
  if (damage == "JPEG marker inside the data") {
    QByteArray bytes = NoisyJpeg(3, false, 400, 300);
    const qsizetype at = MidData(bytes);
    bytes[at] = char(0xff);
    bytes[at + 1] = char(0xd5);
    return bytes;
  }
  if (damage == "JPEG data overwritten") {
    QByteArray bytes = NoisyJpeg(3, false, 400, 300);
    const qsizetype at = MidData(bytes);
    // Stuffed 0xFF bytes: a run of one-bits, which no Huffman code is.
    for (int i = 0; i < 64; i += 2) {
      bytes[at + i] = char(0xff);
      bytes[at + i + 1] = 0;
    }
    return bytes;
  }
  if (damage == "JPEG extraneous bytes") {
    QByteArray bytes = NoisyJpeg(3, false, 400, 300);
    bytes.insert(bytes.size() - 2, "not JPEG data");
    return bytes;
  }
  // TIFFs with the directory ahead of the data, which are cut.
  const QString tiff = scratch + "/whole.tif";
  QFile::remove(tiff);
  if (damage == "TIFF LZW strips cut short") {
    layouts::Tiff layout;
    layout.compression = COMPRESSION_LZW;
    if (!layouts::WriteTiff(tiff, layout, testsupport::NoisyGrayImage(400, 300), nullptr))
      return {};
    return cut(layouts::DirectoryFirst(tiff), 60);
  }
  if (damage == "TIFF tiles cut short") {
    layouts::Tiff layout;
    layout.compression = COMPRESSION_ADOBE_DEFLATE;
    layout.tile = 32;
    if (!layouts::WriteTiff(tiff, layout, testsupport::NoisyGrayImage(400, 300), nullptr))
      return {};
    return cut(layouts::DirectoryFirst(tiff), 90);
  }
  if (damage == "large TIFF strips cut short") {
    layouts::Tiff layout;
    if (!layouts::WriteTiff(tiff, layout, testsupport::NoisyGrayImage(2480, 1754), nullptr))
      return {};
    return cut(layouts::DirectoryFirst(tiff), 50);
  }
  return {};
}

platform::DragItem FileDrop(const QString& path) {
  platform::DragItem d;
  d.FolderItemNativePath = QFile::encodeName(path);
  return d;
}

}  // namespace

class TestScanOpen : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  Window1* w_ = nullptr;

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A noisy gray TIFF of that size, written once.
  QString Scan(int width, int height) {
    const QString path = Path(QString("noisy_%1x%2.tif").arg(width).arg(height));
    if (!QFile::exists(path)) {
      if (!testsupport::WriteGrayTiff(path, testsupport::NoisyGrayImage(width, height)))
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
  }

  // A window with a scan open, points set and a later page shown, as a
  // user has it before trying another file.
  void SessionInProgress() {
    testsupport::OpenThroughDialog(w_, Scan(600, 400));
    QCOMPARE(w_->gspic->Width(), 600);
    w_->basex = {100, 105, 200};
    w_->basey = {60, 300, 62};
    w_->dsx[40] = 150;
    w_->dsy[40] = 170;
    w_->ds[40] = 41.5f;
    w_->PagePanel1()->setValue(2);
    w_->Lagegraph()->setEnabled(true);
    Dialogs::clearRecord();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    w_ = testsupport::mainWindow();
    platform::Screen::setAvailableSizeOverride(QSize(1440, 878));
    // The window adds nothing around its content, as with the menu bar at
    // the top of the screen: the fit's own figures.
    platform::WindowFrame::setAroundOverride(QSize(0, 0));
  }

  void init() {
    w_->init();
    Dialogs::clearRecord();
  }

  void fitsTheScanToTheScreen_data() {
    QTest::addColumn<QSize>("scan");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("window");
    QTest::newRow("600x400 fits") << QSize(600, 400) << QSize(600, 400) << QSize(1010, 638);
    QTest::newRow("A4 at 300 dpi") << QSize(2480, 3508) << QSize(599, 848) << QSize(1009, 850);
    // 377 pixels high fits, but the window is never lower than its minimum.
    QTest::newRow("wide") << QSize(3000, 1100) << QSize(1025, 375) << QSize(1435, 638);
    QTest::newRow("639 tall") << QSize(700, 639) << QSize(700, 639) << QSize(1110, 641);
  }
  void fitsTheScanToTheScreen() {
    QFETCH(QSize, scan);
    QFETCH(QSize, shown);
    QFETCH(QSize, window);
    w_->PagePanel1()->setValue(3);
    w_->Lagegraph()->setEnabled(true);

    testsupport::OpenThroughDialog(w_, Scan(scan.width(), scan.height()));

    QCOMPARE(Dialogs::messages(), QStringList());
    QVERIFY(w_->gspic);
    QCOMPARE(QSize(w_->gspic->Width(), w_->gspic->Height()), shown);
    QCOMPARE(w_->Canvas1()->size(), shown);
    QCOMPARE(QSize(w_->offpic->Width(), w_->offpic->Height()), shown);
    QCOMPARE(QSize(w_->Width(), w_->Height()), window);
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    QVERIFY(!w_->Lagegraph()->isEnabled());
    // The magnifier looks at the middle of the scan view: (299, 424) for the
    // shrunken A4 page.
    const QString off = testsupport::MagnifierMismatch(w_, w_->gspic->image(), shown.width() / 2,
                                                       shown.height() / 2);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  // The menu bar and the window manager's frame take their share of the
  // screen: here 2 x 48 as openbox's frame and title bar with a menu bar in
  // the window give it.
  void fitLeavesRoomAroundTheContent_data() {
    QTest::addColumn<QSize>("around");
    QTest::addColumn<QSize>("scan");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("window");
    const QSize openbox(2, 48);
    QTest::newRow("600x400 still fits")
        << openbox << QSize(600, 400) << QSize(600, 400) << QSize(1010, 638);
    // s = min(800 / 3508, 1023 / 2480)
    QTest::newRow("A4 at 300 dpi")
        << openbox << QSize(2480, 3508) << QSize(565, 800) << QSize(975, 802);
    // Fits the bare screen (842 high) but not beside the frame and menu bar.
    QTest::newRow("840 tall") << openbox << QSize(600, 840) << QSize(571, 800) << QSize(981, 802);
    QTest::newRow("wide") << openbox << QSize(3000, 1100) << QSize(1023, 375) << QSize(1433, 638);
    QTest::newRow("frame without menu bar")
        << QSize(10, 30) << QSize(2480, 3508) << QSize(578, 818) << QSize(988, 820);
  }
  void fitLeavesRoomAroundTheContent() {
    QFETCH(QSize, around);
    QFETCH(QSize, scan);
    QFETCH(QSize, shown);
    QFETCH(QSize, window);
    platform::WindowFrame::setAroundOverride(around);
    const auto restore = qScopeGuard([] { platform::WindowFrame::setAroundOverride(QSize(0, 0)); });

    testsupport::OpenThroughDialog(w_, Scan(scan.width(), scan.height()));

    QCOMPARE(Dialogs::messages(), QStringList());
    QCOMPARE(QSize(w_->gspic->Width(), w_->gspic->Height()), shown);
    QCOMPARE(w_->Canvas1()->size(), shown);
    QCOMPARE(QSize(w_->Width(), w_->Height()), window);
    QVERIFY(w_->Width() + around.width() <= 1440);
    QVERIFY(w_->Height() + around.height() <= 878);
  }

  // Wherever the window stood, after opening all of it, frame and menu bar
  // included, lies on the screen; it moves no further than needed.
  void wholeWindowStaysOnScreen_data() {
    QTest::addColumn<QSize>("scan");
    QTest::addColumn<QPoint>("at");  // the frame's top-left corner before
    QTest::addColumn<bool>("movesLeft");
    QTest::addColumn<bool>("movesUp");
    QTest::newRow("small scan, stays") << QSize(600, 400) << QPoint(200, 100) << false << false;
    QTest::newRow("A4 low on the screen") << QSize(2480, 3508) << QPoint(200, 100) << false << true;
    QTest::newRow("A4 right and low") << QSize(2480, 3508) << QPoint(700, 200) << true << true;
    QTest::newRow("wide, right") << QSize(3000, 1100) << QPoint(300, 50) << true << false;
    QTest::newRow("tall at the top") << QSize(600, 840) << QPoint(100, 0) << false << false;
  }
  void wholeWindowStaysOnScreen() {
    QFETCH(QSize, scan);
    QFETCH(QPoint, at);
    QFETCH(bool, movesLeft);
    QFETCH(bool, movesUp);
    // What the window really adds on this platform.
    platform::WindowFrame::setAroundOverride(QSize());
    const auto restore = qScopeGuard([this] {
      platform::WindowFrame::setAroundOverride(QSize(0, 0));
      w_->move(0, 0);
    });
    const QRect area = platform::Screen::AvailableGeometry(w_);
    QCOMPARE(area.size(), QSize(1440, 878));
    w_->move(area.topLeft() + at);
    QCOMPARE(w_->frameGeometry().topLeft(), area.topLeft() + at);

    testsupport::OpenThroughDialog(w_, Scan(scan.width(), scan.height()));

    QCOMPARE(Dialogs::messages(), QStringList());
    const QRect frame = w_->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QString("frame %1,%2 %3x%4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    QCOMPARE(frame.x(), movesLeft ? area.right() + 1 - frame.width() : area.x() + at.x());
    QCOMPARE(frame.y(), movesUp ? area.bottom() + 1 - frame.height() : area.y() + at.y());
  }

  void asksForAScanOnTheDesktop() {
    testsupport::OpenThroughDialog(w_, Scan(600, 400));
    QCOMPARE(Dialogs::requests().size(), 1);
    const platform::DialogRequest r = Dialogs::requests().first();
    QCOMPARE(r.kind, platform::DialogRequest::Open);
    QCOMPARE(r.typeNames, QStringList({"image/tiff", "image/jpeg"}));
    QCOMPARE(r.prompt, QString::fromUtf8("72dpiでスキャンした8ビットグレースケールTIFFまたはJPEG"
                                         "ファイルを開いて下さい。"));
    QCOMPARE(r.initialDirectory, Dialogs::DesktopFolder());
  }

  // A short scan keeps the height a tall one gave the window.
  void shortScanKeepsTheWindowHeight() {
    testsupport::OpenThroughDialog(w_, Scan(700, 639));
    QCOMPARE(w_->Height(), 641);
    testsupport::OpenThroughDialog(w_, Scan(700, 638));
    QCOMPARE(w_->Height(), 641);
    QCOMPARE(w_->Width(), 1110);
    w_->init();
    testsupport::OpenThroughDialog(w_, Scan(700, 638));
    QCOMPARE(w_->Height(), 638);
  }

  // On a short screen (1280 x 660, with openbox's frame and a menu bar in
  // the window) the window's own height does not fit, though a small scan
  // would: the scan is shown at its own size, by either route, without a
  // word, and the window keeps the height its controls need.
  void smallScanOnAShortScreen_data() {
    QTest::addColumn<QSize>("scan");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("window");
    QTest::newRow("600x400, dialog")
        << QSize(600, 400) << false << QSize(600, 400) << QSize(1010, 638);
    QTest::newRow("600x400, dropped")
        << QSize(600, 400) << true << QSize(600, 400) << QSize(1010, 638);
    QTest::newRow("400x500, dialog")
        << QSize(400, 500) << false << QSize(400, 500) << QSize(810, 638);
    // Too wide for the screen: shrunk as ever (s = (1278 - 415) / 1000).
    QTest::newRow("1000x400, dialog")
        << QSize(1000, 400) << false << QSize(863, 345) << QSize(1273, 638);
  }
  void smallScanOnAShortScreen() {
    QFETCH(QSize, scan);
    QFETCH(bool, dropped);
    QFETCH(QSize, shown);
    QFETCH(QSize, window);
    platform::Screen::setAvailableSizeOverride(QSize(1280, 660));
    platform::WindowFrame::setAroundOverride(QSize(2, 48));
    const auto restore = qScopeGuard([] {
      platform::Screen::setAvailableSizeOverride(QSize(1440, 878));
      platform::WindowFrame::setAroundOverride(QSize(0, 0));
    });

    const QString path = Scan(scan.width(), scan.height());
    if (dropped) {
      w_->Canvas1_DropObject(FileDrop(path));
    } else {
      testsupport::OpenThroughDialog(w_, path);
    }

    QCOMPARE(Dialogs::messages(), QStringList());
    QVERIFY(w_->gspic);
    QCOMPARE(QSize(w_->gspic->Width(), w_->gspic->Height()), shown);
    QCOMPARE(w_->Canvas1()->size(), shown);
    QCOMPARE(QSize(w_->Width(), w_->Height()), window);
    QCOMPARE(w_->PagePanel1()->Value(), 0);
  }

  // The window can be made larger, never smaller than what the scan shown
  // and the controls need: that is its minimum, the one the window manager
  // is told, so a shrink request (a drag at the window's corner) stops
  // there, with the whole scan beside the swatch column. A height the
  // window keeps for a short scan (the user's, a taller scan's) is no
  // minimum, and no minimum is larger than the screen, whatever the window's
  // size. Steps: "scan WxH", "reset", "stretch DWxDH" (the user makes the
  // window larger), "short screen" (1280 x 660 with openbox's frame and a
  // menu bar in the window), "unshrunk WxH" (a dropped picture whose shrink
  // fails, shown at its own size).
  void windowCannotBeSqueezedOverItsScan_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QSize>("least");  // of the content area
    QTest::newRow("at start") << QStringList{} << QSize(788, 638);
    QTest::newRow("700x820") << QStringList{"scan 700x820"} << QSize(1110, 822);
    QTest::newRow("A4 shrunk") << QStringList{"scan 2480x3508"} << QSize(1009, 850);
    QTest::newRow("wide, shrunk") << QStringList{"scan 3000x1100"} << QSize(1435, 638);
    QTest::newRow("narrow") << QStringList{"scan 300x200"} << QSize(788, 638);
    QTest::newRow("700x820, then reset") << QStringList{"scan 700x820", "reset"} << QSize(788, 638);
    QTest::newRow("700x820, then 600x400")
        << QStringList{"scan 700x820", "scan 600x400"} << QSize(1010, 638);
    // The tallest scan that keeps the height needs its margin below it.
    QTest::newRow("700x820, then 700x638")
        << QStringList{"scan 700x820", "scan 700x638"} << QSize(1110, 640);
    QTest::newRow("A4 shrunk, then 600x400")
        << QStringList{"scan 2480x3508", "scan 600x400"} << QSize(1010, 638);
    // Its window is 1610 x 1002, larger than the screen.
    QTest::newRow("shrink failed") << QStringList{"unshrunk 1200x1000"} << QSize(1440, 878);
    QTest::newRow("stretched, then 600x400")
        << QStringList{"stretch 100x200", "scan 600x400"} << QSize(1010, 638);
    QTest::newRow("639 tall, stretched, then 600x400")
        << QStringList{"scan 700x639", "stretch 0x150", "scan 600x400"} << QSize(1010, 638);
    QTest::newRow("short screen, 400x500")
        << QStringList{"short screen", "scan 400x500"} << QSize(810, 638);
  }
  void windowCannotBeSqueezedOverItsScan() {
    QFETCH(QStringList, steps);
    QFETCH(QSize, least);
    const auto restore = qScopeGuard([] {
      platform::Screen::setAvailableSizeOverride(QSize(1440, 878));
      platform::WindowFrame::setAroundOverride(QSize(0, 0));
      core::ScanSource::setPictureShrinkFails(false);
    });
    bool scanOverScreen = false;  // the whole scan cannot be in view
    for (const QString& step : steps) {
      const QStringList size = step.section(' ', -1).split('x');
      const QSize scan(size[0].toInt(), size.value(1).toInt());
      if (step.startsWith("scan ")) {
        testsupport::OpenThroughDialog(w_, Scan(scan.width(), scan.height()));
        QCOMPARE(Dialogs::messages(), QStringList());
        scanOverScreen = false;
      } else if (step.startsWith("unshrunk ")) {
        platform::DragItem d = FileDrop(Scan(600, 400));
        d.PictureAvailable = true;
        d.Picture = testsupport::NoisyGrayImage(scan.width(), scan.height());
        core::ScanSource::setPictureShrinkFails(true);
        w_->Canvas1_DropObject(d);
        core::ScanSource::setPictureShrinkFails(false);
        QCOMPARE(Dialogs::messages(), QStringList({kWillShrink, kResizeFailed}));
        Dialogs::clearRecord();
        QCOMPARE(w_->Canvas1()->size(), scan);
        // The window is sized for the scan all the same.
        QCOMPARE(QSize(w_->Width(), w_->Height()), scan + QSize(410, 2));
        scanOverScreen = true;
      } else if (step.startsWith("stretch ")) {
        w_->resize(w_->size() + scan);
      } else if (step == "reset") {
        w_->init();
      } else if (step == "short screen") {
        platform::Screen::setAvailableSizeOverride(QSize(1280, 660));
        platform::WindowFrame::setAroundOverride(QSize(2, 48));
      }
    }
    const QSize content(w_->Width(), w_->Height());
    const QSize around = w_->size() - content;  // the menu bar
    QCOMPARE(w_->centralWidget()->minimumSize(), least);
    QCOMPARE(w_->minimumSize(), least + around);
    QCOMPARE(w_->windowHandle()->minimumSize(), least + around);
    // Still resizable.
    QVERIFY(w_->windowHandle()->maximumSize().width() > least.width() + around.width());
    QVERIFY(w_->windowHandle()->maximumSize().height() > least.height() + around.height());

    w_->resize(QSize(300, 200));
    QCOMPARE(QSize(w_->Width(), w_->Height()), least);
    if (w_->gspic && !scanOverScreen) {
      const QRect scanView = testsupport::windowRect(w_->Canvas1());
      QVERIFY(QRect(QPoint(0, 0), least).contains(scanView));
      QVERIFY(scanView.right() < testsupport::windowRect(w_->percent(0)).left());
    }
    QVERIFY(QRect(QPoint(0, 0), least).contains(testsupport::windowRect(w_->PagePanel1())));

    w_->resize(w_->size() + QSize(40, 30));
    QCOMPARE(QSize(w_->Width(), w_->Height()), least + QSize(40, 30));
  }

  void dropAnnouncesTheShrinking() {
    w_->Canvas1_DropObject(FileDrop(Scan(2480, 3508)));
    QCOMPARE(Dialogs::messages(), QStringList({kWillShrink}));
    QCOMPARE(QSize(w_->gspic->Width(), w_->gspic->Height()), QSize(599, 848));
    QCOMPARE(QSize(w_->Width(), w_->Height()), QSize(1009, 850));

    Dialogs::clearRecord();
    w_->Canvas1_DropObject(FileDrop(Scan(600, 400)));
    QCOMPARE(Dialogs::messages(), QStringList());
  }

  void titleAndNameFromTheFile_data() {
    QTest::addColumn<QByteArray>("fileName");  // as the file system has it
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("shown");
    const QString japanese = QString::fromUtf8("スキャン.tif");
    QTest::newRow("plain, dialog") << QByteArray("scan.tif") << false << QString("scan.tif");
    QTest::newRow("plain, drop") << QByteArray("scan.tif") << true << QString("scan.tif");
    QTest::newRow("UTF-8, dialog") << japanese.toUtf8() << false << japanese;
    QTest::newRow("UTF-8, drop") << japanese.toUtf8() << true << japanese;
    // "スキャン.tif" in Shift_JIS: Qt has no path text for it, only the drop
    // brings its bytes.
    QTest::newRow("Shift_JIS, drop")
        << QByteArray("\x83\x58\x83\x4c\x83\x83\x83\x93.tif") << true << japanese;
  }
  void titleAndNameFromTheFile() {
    QFETCH(QByteArray, fileName);
    QFETCH(bool, dropped);
    QFETCH(QString, shown);
    QTemporaryDir sub(Path("nameXXXXXX"));
    const QByteArray nativePath = QFile::encodeName(sub.path()) + '/' + fileName;
    // Qt cannot see a name that is not UTF-8, so it could not remove it.
    const auto removeFile = qScopeGuard([&] { std::remove(nativePath.constData()); });
    {
      QFile source(Scan(600, 400));
      QVERIFY(source.open(QIODevice::ReadOnly));
      const QByteArray bytes = source.readAll();
      FILE* f = std::fopen(nativePath.constData(), "wb");
      QVERIFY(f);
      QCOMPARE(std::fwrite(bytes.constData(), 1, bytes.size(), f), size_t(bytes.size()));
      std::fclose(f);
    }

    if (dropped) {
      // Through the scan view, as a file manager offers the file.
      QMimeData md;
      md.setData("text/uri-list", "file://" + nativePath.toPercentEncoding("/") + "\r\n");
      DropOnCanvas(w_->Canvas1(), md);
    } else {
      testsupport::OpenThroughDialog(w_, QFile::decodeName(nativePath));
    }

    QCOMPARE(Dialogs::messages(), QStringList());
    QVERIFY(w_->gspic);
    QCOMPARE(w_->Title(), "Gradimet (" + shown + ")");
    QCOMPARE(w_->fname, shown);
  }

  // Drops are taken for TIFF and JPEG files, by extension or by content.
  void dropTakesScanTypesOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("tiff") << "a.tiff" << true;
    QTest::newRow("TIF upper case") << "b.TIF" << true;
    QTest::newRow("jpg") << "c.jpg" << true;
    QTest::newRow("tiff without extension") << "scan" << true;
    QTest::newRow("png") << "d.png" << false;
    QTest::newRow("text") << "e.txt" << false;
  }
  void dropTakesScanTypesOnly() {
    QFETCH(QString, name);
    QFETCH(bool, taken);
    const QString path = Path(name);
    QFile::remove(path);
    if (name.endsWith(".jpg")) {
      QVERIFY(fixtures::WriteJpeg(path, Kind::Gray8, 64, 32, false));
    } else if (name.endsWith(".png")) {
      QVERIFY(fixtures::BandImage(Kind::Gray8, 64, 32).save(path, "PNG"));
    } else if (name.endsWith(".txt")) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not a picture");
    } else {
      QVERIFY(fixtures::WriteTiff(path, Kind::Gray8, COMPRESSION_LZW, 64, 32));
    }
    QMimeData md;
    md.setUrls({QUrl::fromLocalFile(path)});
    DropOnCanvas(w_->Canvas1(), md);
    QCOMPARE(w_->gspic != nullptr, taken);
    if (taken) QCOMPARE(w_->fname, name);
    QCOMPARE(Dialogs::messages(), QStringList());
  }

  // Of several dropped files the first scan is opened: the one that made
  // the drop acceptable, whatever comes before it.
  void dropOfSeveralFilesOpensTheFirstScan_data() {
    QTest::addColumn<QStringList>("names");  // "remote" is a file not on this machine
    QTest::addColumn<QString>("opened");
    QTest::newRow("text, then scan") << QStringList{"notes.txt", "first.tif"} << "first.tif";
    QTest::newRow("scan, then text") << QStringList{"first.tif", "notes.txt"} << "first.tif";
    QTest::newRow("png, then JPEG") << QStringList{"other.png", "photo.jpg"} << "photo.jpg";
    QTest::newRow("two scans") << QStringList{"second.tif", "first.tif"} << "second.tif";
    QTest::newRow("remote, then scan") << QStringList{"remote", "first.tif"} << "first.tif";
  }
  void dropOfSeveralFilesOpensTheFirstScan() {
    QFETCH(QStringList, names);
    QFETCH(QString, opened);
    QList<QUrl> urls;
    for (const QString& name : names) {
      if (name == "remote") {
        urls << QUrl("https://example.org/scan.tif");
        continue;
      }
      const QString path = Path(name);
      if (!QFile::exists(path)) {
        if (name.endsWith(".txt")) {
          QFile f(path);
          QVERIFY(f.open(QIODevice::WriteOnly));
          f.write("not a picture");
        } else if (name.endsWith(".png")) {
          QVERIFY(fixtures::BandImage(Kind::Gray8, 64, 32).save(path, "PNG"));
        } else if (name.endsWith(".jpg")) {
          QVERIFY(fixtures::WriteJpeg(path, Kind::Gray8, 64, 32, false));
        } else {
          QVERIFY(fixtures::WriteTiff(path, Kind::Gray8, COMPRESSION_LZW, 64, 32));
        }
      }
      urls << QUrl::fromLocalFile(path);
    }
    QMimeData md;
    md.setUrls(urls);
    DropOnCanvas(w_->Canvas1(), md);
    QCOMPARE(Dialogs::messages(), QStringList());
    QVERIFY(w_->gspic);
    QCOMPARE(w_->fname, opened);
    QCOMPARE(w_->Title(), "Gradimet (" + opened + ")");
  }

  void readsEveryKindOfScan_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("gray TIFF") << Kind::Gray8 << "gray.tif" << 0;
    QTest::newRow("RGB JPEG") << Kind::Rgb << "rgb.jpg" << 6;
    QTest::newRow("CMYK TIFF") << Kind::Cmyk << "cmyk.tif" << 0;
    QTest::newRow("16-bit CMYK TIFF") << Kind::Cmyk16 << "cmyk16.tif" << 1;
  }
  void readsEveryKindOfScan() {
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(int, tolerance);
    const QString path = Path(name);
    if (name.endsWith(".jpg")) {
      QVERIFY(fixtures::WriteJpeg(path, kind, 400, 300, false));
    } else {
      QVERIFY(fixtures::WriteTiff(path, kind, COMPRESSION_LZW, 400, 300));
    }
    testsupport::OpenThroughDialog(w_, path);
    QCOMPARE(Dialogs::messages(), QStringList());
    QVERIFY(w_->gspic);
    QCOMPARE(w_->Canvas1()->size(), QSize(400, 300));
    for (int band = 0; band < 4; ++band) {
      const QRgb got = w_->gspic->image().pixel((2 * band + 1) * 50, 150);
      const QRgb want = fixtures::BandColour(kind, band);
      QVERIFY2(std::abs(qRed(got) - qRed(want)) <= tolerance &&
                   std::abs(qGreen(got) - qGreen(want)) <= tolerance &&
                   std::abs(qBlue(got) - qBlue(want)) <= tolerance,
               qPrintable(QString("band %1: %2").arg(band).arg(got, 8, 16)));
    }
    QCOMPARE(w_->fname, name);
  }

  void badInputKeepsEverything_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("dropped");
    for (const char* what :
         {"cancelled", "empty", "not an image", "png named tif", "over the size bound", "cut short",
          "thinner than a pixel", "missing file", "folder", "named pipe", "link to a device"}) {
      QTest::newRow(qPrintable(QString("%1, dialog").arg(what))) << QString(what) << false;
      if (QString(what) != "cancelled")
        QTest::newRow(qPrintable(QString("%1, drop").arg(what))) << QString(what) << true;
    }
  }
  void badInputKeepsEverything() {
    QFETCH(QString, what);
    QFETCH(bool, dropped);
    SessionInProgress();
    const Snapshot before = Snapshot::of(w_);

    QString path = Path("bad_" + QString(what).replace(' ', '_') + ".tif");
    if (what != "folder") QFile::remove(path);
    // A pipe and a device named like a scan: neither is read at all, so
    // neither can hang the window or fill its memory.
    if (what == "named pipe") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (what == "link to a device") QVERIFY(QFile::link("/dev/zero", path));
    if (what == "empty" || what == "not an image") {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (what == "not an image") f.write("II*\0 this is no TIFF at all", 28);
    } else if (what == "png named tif") {
      QVERIFY(fixtures::BandImage(Kind::Gray8, 64, 32).save(path, "PNG"));
    } else if (what == "over the size bound") {
      QVERIFY(fixtures::WriteHugeTiffHeader(path, 100000, 100000));
    } else if (what == "cut short") {
      QVERIFY(fixtures::WriteHugeTiffHeader(path, 640, 480));
    } else if (what == "folder") {
      QVERIFY(QDir().mkpath(path));
    } else if (what == "thinner than a pixel") {
      // Shrunk to fit 1025 pixels across it would be 0.05 pixels tall.
      QVERIFY(testsupport::WriteGrayTiff(path, testsupport::NoisyGrayImage(20000, 1)));
    }

    if (!dropped) {
      if (what == "cancelled") {
        Dialogs::cancelNext();
        w_->OpenTifFile();
      } else {
        testsupport::OpenThroughDialog(w_, path);
      }
    } else {
      w_->Canvas1_DropObject(FileDrop(path));
    }

    QCOMPARE(Dialogs::messages(), QStringList({kCannotOpen}));
    QVERIFY(Snapshot::of(w_) == before);
  }

  // A damaged file is refused whole, however much of it could be read: the
  // message, the reason in the log, and nothing changed.
  void damagedFilesAreRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("reason");  // part of what the log says
    const struct {
      const char* damage;
      const char* reason;
    } cases[] = {
        {"baseline JPEG cut at 10%", "Premature end of JPEG file"},
        {"baseline JPEG cut at 50%", "Premature end of JPEG file"},
        {"baseline JPEG cut at 99%", "Premature end of JPEG file"},
        {"progressive JPEG cut at 10%", "Premature end of JPEG file"},
        {"progressive JPEG cut at 50%", "Premature end of JPEG file"},
        {"progressive JPEG cut at 99%", "Premature end of JPEG file"},
        {"gray JPEG cut at 50%", "Premature end of JPEG file"},
        {"large JPEG cut at 50%", "Premature end of JPEG file"},
        {"large progressive JPEG cut at 70%", "Premature end of JPEG file"},
        {"JPEG headers only", "too short for a page of 400 x 300 pixels"},
        {"JPEG frame claiming 16000 x 16000", "too short for a page of 16000 x 16000 pixels"},
        {"JPEG marker inside the data", "Corrupt JPEG data"},
        {"JPEG data overwritten", "Corrupt JPEG data"},
        {"JPEG extraneous bytes", "extraneous bytes before marker 0xd9"},
        {"TIFF LZW strips cut short", "reach past the end of the file"},
        {"TIFF tiles cut short", "reach past the end of the file"},
        {"large TIFF strips cut short", "reach past the end of the file"},
    };
    for (const auto& c : cases) {
      QTest::addRow("%s, dialog", c.damage) << QString(c.damage) << false << QString(c.reason);
      QTest::addRow("%s, drop", c.damage) << QString(c.damage) << true << QString(c.reason);
    }
  }
  void damagedFilesAreRefused() {
    QFETCH(QString, damage);
    QFETCH(bool, dropped);
    QFETCH(QString, reason);
    const QByteArray bytes = Damaged(damage, dir_.path());
    QVERIFY(!bytes.isEmpty());
    const QString name = QString("damaged.") + (damage.contains("TIFF") ? "tif" : "jpg");
    const QString path = Path(name);
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(bytes), bytes.size());
    }
    SessionInProgress();
    const Snapshot before = Snapshot::of(w_);

    LogCapture log;
    if (dropped) {
      w_->Canvas1_DropObject(FileDrop(path));
    } else {
      testsupport::OpenThroughDialog(w_, path);
    }

    QCOMPARE(Dialogs::messages(), QStringList({kCannotOpen}));
    QVERIFY(Snapshot::of(w_) == before);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(LogCapture::lines().size(), 1);
    const QString line = LogCapture::lines().first();
    QVERIFY2(line.startsWith(name + ": ") && line.contains(reason), qPrintable(line));
  }

  // Refusals that the file's header already shows are logged with the
  // library's reason.
  void headerRefusalsAreLogged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("4-byte TIFF") << QByteArray("II*\0", 4) << "Cannot read TIFF header";
    QTest::newRow("JPEG start only") << QByteArray("\xff\xd8\xff") << "Premature end of JPEG file";
  }
  void headerRefusalsAreLogged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = Path("foo");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    LogCapture log;
    testsupport::OpenThroughDialog(w_, path);
    QCOMPARE(Dialogs::messages(), QStringList({kCannotOpen}));
    QCOMPARE(LogCapture::lines().size(), 1);
    QVERIFY2(LogCapture::lines().first().startsWith("foo: ") &&
                 LogCapture::lines().first().contains(reason),
             qPrintable(LogCapture::lines().first()));
  }

  void droppedPictureWithItsFile() {
    platform::DragItem d = FileDrop(Scan(600, 400));
    d.PictureAvailable = true;
    d.Picture = fixtures::BandImage(Kind::Rgb, 320, 200);
    w_->Canvas1_DropObject(d);
    QCOMPARE(w_->Canvas1()->size(), QSize(320, 200));
    QCOMPARE(w_->fname, QString("noisy_600x400.tif"));
  }

  // A new scan starts without the previous scan's points and values.
  void newScanStartsWithoutPoints() {
    SessionInProgress();
    w_->PopupMenu1()->setCurrentIndex(2);
    testsupport::OpenThroughDialog(w_, Scan(700, 638));
    QCOMPARE(w_->basex, std::vector<int32_t>(3));
    QCOMPARE(w_->basey, std::vector<int32_t>(3));
    QCOMPARE(w_->dsx, std::vector<int32_t>(101));
    QCOMPARE(w_->dsy, std::vector<int32_t>(101));
    QCOMPARE(w_->ds, std::vector<float>(101));
    // "完了" now asks for the first point instead of laying out a ghost chart.
    Dialogs::clearRecord();
    w_->PushButton5_Action();
    QCOMPARE(Dialogs::messages(), QStringList({QString::fromUtf8("1点が選択されていません")}));
  }

  void cleanupTestCase() {
    platform::Screen::setAvailableSizeOverride(QSize());
    platform::WindowFrame::setAroundOverride(QSize());
  }
};

QTEST_MAIN(TestScanOpen)
#include "tst_scanopen.moc"
