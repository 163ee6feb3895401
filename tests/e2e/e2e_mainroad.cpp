// The real program on a real display: started as a user starts it, driven
// only with real X input events, from a chart scan to a saved curve file,
// and the enlarged editor opened beside the scan.
#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "core/curvefile.h"
#include "core/fit.h"
#include "core/inversion.h"
#include "core/layout.h"
#include "core/measure.h"
#include "core/module1.h"
#include "core/scaledcopy.h"
#include "core/scanimage.h"
#include "core/splinemath.h"
#include "xdesktop.h"

using namespace e2e;

namespace {

constexpr int kDesignWidth = 788;
constexpr int kDesignHeight = 638;

// The printed response of the test negative: patch n % prints this dark.
int printedLevel(int n) {
  const double dark = 100.0 * std::pow(n / 100.0, 0.8);
  return 255 - static_cast<int>(std::lround(dark * 255.0 / 100.0));
}

// A chart scan: the 101 patches where the layout puts them for the given
// reference points, each a uniform gray, on white paper.
QImage makeChart(int w, int h, const std::array<int32_t, 3>& bx, const std::array<int32_t, 3>& by) {
  const core::MeasuringLayout l = core::LayOutMeasuringPoints(bx, by, w, h);
  QImage img(w, h, QImage::Format_Grayscale8);
  img.fill(255);
  QPainter p(&img);
  for (int k = 0; k < 101; ++k) {
    const int g = printedLevel(k);
    p.fillRect(l.dsx[k] - l.px / 2 + 1, l.dsy[k] - l.py / 2 + 1, l.px - 2, l.py - 2,
               QColor(g, g, g));
  }
  return img;
}

struct Scenario {
  QString fileName;
  int width, height;
  // Reference points as the user sees them on the (possibly shrunken) scan.
  std::array<int32_t, 3> bx, by;
  int movedPoint;
  int draggedStep;
};

std::vector<int32_t> stepLevels() {
  return std::vector<int32_t>(Module1::kStepLevels, Module1::kStepLevels + 16);
}

// Whether the window manager keeps the window at least as large as it is
// now, the size the program gave it: its size hints say so, and asked for
// a wider and much lower window it widens it only; asked then for a
// narrower one, it gives it its width back and no less. Each answer shows
// once the width has changed. Empty when it does; otherwise what happened.
QString holdsItsSize(const QString& window) {
  const QSize least = clientRect(window).size();
  if (minimumSize(window) != least) {
    return QStringLiteral("size hints ask for %1 x %2 at least, the window is %3 x %4")
        .arg(minimumSize(window).width())
        .arg(minimumSize(window).height())
        .arg(least.width())
        .arg(least.height());
  }
  const QSize wider = least + QSize(10, 0);
  QSize got;
  requestSize(window, least + QSize(10, -150));
  if (!waitFor([&] { return (got = clientRect(window).size()).width() == wider.width(); })) {
    return QStringLiteral("the window did not widen");
  }
  if (got == wider) {
    requestSize(window, least - QSize(200, 150));
    waitFor([&] { return (got = clientRect(window).size()).width() != wider.width(); });
    if (got == least) return {};
  }
  return QStringLiteral("squeezed from %1 x %2 to %3 x %4")
      .arg(least.width())
      .arg(least.height())
      .arg(got.width())
      .arg(got.height());
}

}  // namespace

class E2EMainRoad : public QObject {
  Q_OBJECT
 private slots:
  void chartToCurveFile_data() {
    QTest::addColumn<int>("scenario");
    QTest::newRow("scan that fits the screen") << 0;
    QTest::newRow("scan larger than the screen") << 1;
    QTest::newRow("Japanese file name") << 2;
  }
  void chartToCurveFile();
};

void E2EMainRoad::chartToCurveFile() {
  QFETCH(int, scenario);
  const Scenario scenarios[] = {
      {"chart.tif", 600, 640, {150, 155, 350}, {80, 500, 82}, 40, 7},
      {"bigchart.tif", 2000, 3000, {150, 155, 350}, {120, 700, 122}, 63, 9},
      {QString::fromUtf8("チャート画像.tif"), 600, 640, {150, 155, 350}, {80, 500, 82}, 12, 5},
  };
  const Scenario& sc = scenarios[scenario];
  const QString tag = QStringLiteral("s%1-").arg(scenario);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString scanPath = dir.filePath(sc.fileName);
  const QString curvePath = dir.filePath(QStringLiteral("result.acv"));

  // Start it as a user does.
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QStringLiteral(GRADIMET_EXE), {});
  QVERIFY(program.waitForStarted(kPatience));
  auto cleanup = qScopeGuard([&] {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  });

  QVERIFY2(waitFor([] { return !visibleWindows(QStringLiteral("^名称未設定$")).isEmpty(); }),
           "the splash window did not appear");
  QVERIFY2(visibleWindows(QStringLiteral("^Gradimet$")).isEmpty(),
           "the main window showed before the splash closed");
  keepScreenshot(tag + "0-splash");
  QStringList mains;
  QVERIFY2(
      waitFor([&] { return !(mains = visibleWindows(QStringLiteral("^Gradimet$"))).isEmpty(); }),
      "the main window did not appear");
  QVERIFY(waitFor([] { return visibleWindows(QStringLiteral("^名称未設定$")).isEmpty(); }));
  const QString main = mains.first();
  // The window as built: the content at its designed size under the menu
  // bar, in the window manager's frame.
  QRect startClient;
  QVERIFY(waitFor([&] {
    startClient = clientRect(main);
    return startClient.width() == kDesignWidth && startClient.height() > kDesignHeight;
  }));
  const int menuBar = startClient.height() - kDesignHeight;
  QVERIFY2(menuBar < 60, qPrintable(QString::number(menuBar)));
  QMargins frame;
  QVERIFY2(waitFor([&] { return !(frame = frameExtents(main)).isNull(); }),
           "the window manager gave the window no frame");
  keepScreenshot(tag + "1-curve-page-at-start");
  const QString squeezed = holdsItsSize(main);
  QVERIFY2(squeezed.isEmpty(), qPrintable("at start: " + squeezed));

  // Where the program will show the scan: shrunk when the window, its menu
  // bar and frame included, would not fit the screen.
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  const core::ScreenFit fit = core::FitToScreen(
      sc.width, sc.height, avail.width() - frame.left() - frame.right(),
      avail.height() - frame.top() - frame.bottom() - menuBar, 280, kDesignHeight);
  const double s = fit.shrink ? double(fit.newWidth) / sc.width : 1.0;
  std::array<int32_t, 3> obx, oby;
  for (int i = 0; i < 3; ++i) {
    obx[i] = static_cast<int32_t>(std::lround(sc.bx[i] / s));
    oby[i] = static_cast<int32_t>(std::lround(sc.by[i] / s));
  }
  const QImage chart = makeChart(sc.width, sc.height, obx, oby);
  QImageWriter writer(scanPath, "tiff");
  QVERIFY2(writer.write(chart), qPrintable(writer.errorString()));
  QImage shown = core::LoadScanFile(QFile::encodeName(scanPath)).image;
  QVERIFY(!shown.isNull());
  if (fit.shrink) shown = core::ScaledCopy(shown, fit.newWidth, fit.newHeight);

  // What the program must compute from the three clicks and the one moved point.
  core::MeasuringLayout layout =
      core::LayOutMeasuringPoints(sc.bx, sc.by, shown.width(), shown.height());
  QVERIFY(layout.laidOut() && !layout.tenout);
  const QPoint from(layout.dsx[sc.movedPoint], layout.dsy[sc.movedPoint]);
  const QPoint to = from + QPoint(2, 1);
  layout.dsx[sc.movedPoint] = to.x();
  layout.dsy[sc.movedPoint] = to.y();
  const core::MeasuredTable ds = core::MeasurePatches(shown, layout.dsx, layout.dsy, 9, false);
  const core::StepPercentages cd = core::InvertMeasurement(core::kStepPercents, ds);
  const std::vector<int32_t> id = stepLevels();
  std::vector<double> z;
  core::maketable(id, id, z);
  const core::StepLevels od2 = core::CorrectedOutputs(cd, id, id, z);

  // Open the scan through the menu shortcut and the open dialog.
  key(QStringLiteral("ctrl+alt+o"));
  QStringList dialogs;
  QVERIFY2(waitFor([&] {
             return !(dialogs = visibleWindows(QStringLiteral("72dpi"))).isEmpty() &&
                    activeWindow() == dialogs.first();
           }),
           "the open dialog did not appear");
  key(QStringLiteral("ctrl+a"));
  pasteText(scanPath);
  key(QStringLiteral("Return"));
  const QString wantTitle = QStringLiteral("Gradimet (%1)").arg(sc.fileName);
  QVERIFY2(waitFor([&] { return windowName(main) == wantTitle; }),
           qPrintable(QStringLiteral("title is '%1'").arg(windowName(main))));

  // The window takes the scan's size and all of it, frame included, lies on
  // the screen.
  const QSize wantClient(std::max(fit.windowWidth, kDesignWidth),
                         std::max(fit.windowHeight, kDesignHeight) + menuBar);
  QRect client;
  const bool placed = waitFor([&] {
    client = clientRect(main);
    return client.size() == wantClient && avail.contains(client.marginsAdded(frame));
  });
  keepScreenshot(tag + "2-reference-page");
  QVERIFY2(placed, qPrintable(QStringLiteral("client %1,%2 %3x%4, wanted %5x%6 on the screen")
                                  .arg(client.x())
                                  .arg(client.y())
                                  .arg(client.width())
                                  .arg(client.height())
                                  .arg(wantClient.width())
                                  .arg(wantClient.height())));
  const QString squeezedOverScan = holdsItsSize(main);
  keepScreenshot(tag + "2-reference-page-squeezed");
  QVERIFY2(squeezedOverScan.isEmpty(), qPrintable("with the scan: " + squeezedOverScan));
  QCOMPARE(clientRect(main), client);
  const QPoint origin = client.topLeft() + QPoint(0, menuBar);
  const int dx = client.width() - kDesignWidth;  // right-anchored controls move by this
  auto at = [&](int x, int y) { return origin + QPoint(x, y); };
  auto right = [&](int x, int y) { return origin + QPoint(x + dx, y); };
  auto around = [&](QPoint p) { return QRect(at(p.x() - 12, p.y() - 12), QSize(25, 25)); };
  const QRect scanView(at(0, 0), shown.size());
  const QRect pointPopup(right(539, 412), QSize(54, 20));
  const QRect plotArea(right(515, 49), QSize(266, 266));

  // Reference points 1, 2 and 3; Tab moves on to the next point. Each step
  // waits for its mark or the popup's new number.
  for (int i = 0; i < 3; ++i) {
    const QPoint p(sc.bx[i], sc.by[i]);
    QVERIFY2(changes(around(p), [&] { click(at(p.x(), p.y())); }),
             qPrintable(QStringLiteral("reference point %1 was not marked").arg(i + 1)));
    if (i < 2) {
      QVERIFY2(changes(pointPopup, [] { key(QStringLiteral("Tab")); }),
               "Tab did not choose the next reference point");
    }
  }
  keepScreenshot(tag + "3-reference-points");
  QVERIFY2(changes(scanView, [&] { click(right(528 + 44, 454 + 10)); }),  // 完了
           "the measuring points were not laid out");
  keepScreenshot(tag + "4-measuring-page");

  // Move one measuring point: pick it, then drop it.
  const QRect moved = around(from).united(around(to));
  QVERIFY2(changes(moved, [&] { click(at(from.x(), from.y())); }), "no measuring point was picked");
  QVERIFY2(changes(moved, [&] { click(at(to.x(), to.y())); }), "the measuring point did not move");
  keepScreenshot(tag + "5-point-moved");
  QVERIFY2(changes(scanView, [&] { click(right(671 + 34, 459 + 10)); }),  // 測定
           "no measured values were shown");
  keepScreenshot(tag + "6-results-page");
  QVERIFY2(changes(plotArea, [&] { click(right(671 + 34, 459 + 10)); }),  // OK
           "the curve page did not show");
  keepScreenshot(tag + "7-curve-page");

  // Take hold of one corrected point: the pointer jumps onto it.
  const int k = sc.draggedStep;
  const QPoint plot = right(515, 49);
  const QPoint onPoint = plot + QPoint(id[k] + 5, 260 - od2[k]);
  const QImage plotBefore = grab(plotArea);
  mouseDown(plot + QPoint(id[k] + 5, 200));
  QVERIFY2(waitFor([&] { return pointer() == onPoint; }),
           qPrintable(QStringLiteral("pointer at (%1, %2), point at (%3, %4)")
                          .arg(pointer().x())
                          .arg(pointer().y())
                          .arg(onPoint.x())
                          .arg(onPoint.y())));
  mouseMoveTo(onPoint + QPoint(0, -5));
  mouseMoveTo(onPoint + QPoint(0, -10));
  mouseUp();
  QVERIFY2(waitFor([&] { return grab(plotArea) != plotBefore; }), "the curve was not redrawn");
  keepScreenshot(tag + "8-point-dragged");
  core::StepLevels edited = od2;
  edited[k] = std::min(255, od2[k] + 10);

  // Save through the shortcut and the save dialog, then quit.
  key(QStringLiteral("ctrl+s"));
  QString saveDialog;
  QVERIFY2(waitFor([&] {
             saveDialog = activeWindow();
             return !saveDialog.isEmpty() && saveDialog != main &&
                    visibleWindows(QStringLiteral(".")).contains(saveDialog);
           }),
           "the save dialog did not appear");
  keepScreenshot(tag + "9-save-dialog");
  key(QStringLiteral("ctrl+a"));
  pasteText(curvePath);
  key(QStringLiteral("Return"));
  // Saved once the dialog has gone and the file is there.
  QVERIFY2(waitFor([&] {
             return QFile::exists(curvePath) &&
                    !visibleWindows(QStringLiteral(".")).contains(saveDialog);
           }),
           "nothing was saved");

  // The enlarged editor beside the scan view, where all of it, frame
  // included, lies on the screen; beside a wide scan it would reach past the
  // right edge and is moved in until its frame ends on that edge. The
  // window manager frames a new window only after it shows, so the test
  // waits for the place that frame and all lead to.
  click(right(702 + 34, 320 + 10));  // 拡大表示
  QStringList editors;
  QVERIFY2(
      waitFor([&] { return !(editors = visibleWindows(QStringLiteral("^拡大表示$"))).isEmpty(); }),
      "the enlarged editor did not appear");
  const QString editor = editors.first();
  const int besideX = clientRect(main).x() + shown.width() + 5;
  QRect editorOuter;
  const bool editorPlaced = waitFor([&] {
    const QMargins margins = frameExtents(editor);
    editorOuter = clientRect(editor).marginsAdded(margins);
    const bool beside = editorOuter.x() + margins.left() == besideX;
    return !margins.isNull() && avail.contains(editorOuter) &&
           (beside || editorOuter.right() == avail.right());
  });
  keepScreenshot(tag + "10-enlarged-editor");
  QVERIFY2(editorPlaced, qPrintable(QStringLiteral("editor with frame at %1,%2 %3x%4")
                                        .arg(editorOuter.x())
                                        .arg(editorOuter.y())
                                        .arg(editorOuter.width())
                                        .arg(editorOuter.height())));

  key(QStringLiteral("ctrl+q"));
  const bool quit = program.state() == QProcess::NotRunning || program.waitForFinished(kPatience);
  if (!quit) keepScreenshot(tag + "11-did-not-quit");
  QVERIFY2(quit, "the program did not quit");
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);

  QByteArray expected;
  QBuffer buf(&expected);
  buf.open(QIODevice::WriteOnly);
  QVERIFY(core::WriteCurve(buf, id, std::vector<int32_t>(edited.begin(), edited.end()), false));
  QFile saved(curvePath);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll().toHex(' '), expected.toHex(' '));
}

QTEST_MAIN(E2EMainRoad)
#include "e2e_mainroad.moc"
