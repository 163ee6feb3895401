// The small controls the windows are built from: the rectangle's inner
// border, the image well, the label with closer lines and the popup menu
// that changes only by a choice from its opened list.
#include <QAbstractItemView>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/base/picture.h"
#include "platform/controls.h"

class TestControls : public QObject {
  Q_OBJECT
 private slots:
  void rectangleBorderLiesInside_data() {
    QTest::addColumn<int>("border");
    QTest::addColumn<QColor>("edge");
    QTest::newRow("frame, border 1") << 1 << QColor(0, 0, 0);
    QTest::newRow("swatch, no border") << 0 << QColor(51, 51, 51);
  }
  // With border 1 every sampled edge pixel is black while (1, 1) and (28, 30) already show the
  // fill, so the border is one pixel wide and lies within the 30 by 32 size; with border 0 the
  // edges show the fill.
  void rectangleBorderLiesInside() {
    QFETCH(int, border);
    QFETCH(QColor, edge);
    platform::Rectangle r;
    r.resize(30, 32);
    r.setFillColor(QColor(51, 51, 51));
    r.setBorderWidth(border);
    r.setBorderColors(QColor(0, 0, 0), QColor(0, 0, 0));
    // grab renders the widget into a pixmap without it being shown.
    const QImage img = r.grab().toImage();
    for (QPoint p : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 31), QPoint(29, 31), QPoint(15, 0),
                     QPoint(29, 16)})
      QCOMPARE(img.pixelColor(p), edge);
    QCOMPARE(img.pixelColor(1, 1), QColor(51, 51, 51));
    QCOMPARE(img.pixelColor(28, 30), QColor(51, 51, 51));
  }

  void imageWellCentresItsPicture() {
    platform::ImageWell well;
    well.resize(120, 216);
    auto pic = std::make_shared<platform::Picture>(20, 16);
    pic->graphics().ForeColor = QColor(200, 0, 0);
    pic->graphics().FillRect(0, 0, 20, 16);
    well.setImage(pic);
    QCOMPARE(well.Image(), pic);
    const QImage img = well.grab().toImage();
    // Centred means left (120 - 20) / 2 = 50 and top (216 - 16) / 2 = 100, so the 20 by 16 picture
    // covers columns 50..69 and rows 100..115.
    QCOMPARE(img.pixelColor(50, 100), QColor(200, 0, 0));  // top-left of the picture
    QCOMPARE(img.pixelColor(69, 115), QColor(200, 0, 0));  // bottom-right
    QVERIFY(img.pixelColor(49, 100) != QColor(200, 0, 0));
    QVERIFY(img.pixelColor(70, 115) != QColor(200, 0, 0));
    well.setImage(nullptr);
    // Clearing the image must also clear what is drawn, checked at the well's centre.
    QVERIFY(well.grab().toImage().pixelColor(60, 108) != QColor(200, 0, 0));
  }

  void labelLinesCloserThanTheFontSetsThem() {
    // One character repeated: 40 copies, a line break, then 10 more, so the first paragraph wraps
    // into four lines and the second takes one.
    platform::Label l(QString(40, QChar(0x6E2C)) + "\n" + QString(10, QChar(0x6E2C)));
    QFont f(platform::DefaultFontFamily());
    f.setPixelSize(12);
    l.setFont(f);
    l.setWordWrap(true);
    l.resize(120, 200);  // ten characters a line: 4 + 1 lines
    l.setLineSpacing(1.25);
    const QFontMetricsF fm(f);
    // The line pitch is 12 × 1.25 = 15 pixels; the height is four pitches down to the fifth line
    // plus that line's own ascent and descent.
    QCOMPARE(l.TextHeight(), 4 * 15 + fm.ascent() + fm.descent());
    // Drawn lines: ink in the fifth line's band, none below it.
    const QImage img = l.grab().toImage();
    // Any pixel darker than mid gray counts as ink.
    auto inkInRows = [&](int from, int to) {
      for (int y = from; y < to; ++y)
        for (int x = 0; x < img.width(); ++x)
          if (qGray(img.pixel(x, y)) < 128) return true;
      return false;
    };
    // The fifth line starts at 4 × 15 = 60, so its ink falls in rows 60..74, and nothing may
    // appear from row 80 on.
    QVERIFY(inkInRows(60, 75));
    QVERIFY(!inkInRows(80, 200));
  }

  // The keys and the wheel that a closed combo box of Qt would take to step
  // to another row. They reach the parent instead.
  void closedPopupIgnoresStepping_data() {
    QTest::addColumn<int>("key");  // 0: the wheel
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wheel");
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "" << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << "" << 0;
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier) << "" << 0;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << "" << 0;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0 << "" << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "" << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << "" << 0;
    QTest::newRow("typed first letter") << int(Qt::Key_1) << 0 << "1" << 0;
    QTest::newRow("wheel down") << 0 << 0 << "" << -120;
    QTest::newRow("wheel up") << 0 << 0 << "" << 120;
  }
  void closedPopupIgnoresStepping() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, wheel);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* popup = new platform::PopupMenu(&window);
    popup->addItems({" 3x3", " 5x5", " 9x9", "11x11", "13x13"});
    popup->setCurrentIndex(2);
    layout->addWidget(other);
    layout->addWidget(popup);
    window.show();
    window.activateWindow();
    // Focus changes take hold only in an active window, hence the wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts on the other widget so that the wheel case can show the popup did not take it;
    // the key case moves focus onto the popup first.
    other->setFocus();
    QSignalSpy changes(popup, &QComboBox::currentIndexChanged);

    const QPoint centre = popup->rect().center();
    if (key) {
      popup->setFocus();
      // The event is sent directly so that its accepted flag can be read after delivery; left
      // unaccepted, a key event goes on to the parent.
      QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
      QApplication::sendEvent(popup, &press);
      QCOMPARE(popup->currentIndex(), 2);
      QVERIFY(!press.isAccepted());
    } else {
      // A delta of 120 up or down is one wheel notch.
      QWheelEvent turn(centre, popup->mapToGlobal(centre), QPoint(), QPoint(0, wheel), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(popup, &turn);
      QCOMPARE(popup->currentIndex(), 2);
      QVERIFY(!turn.isAccepted());
      // Nor does the wheel take the focus in passing.
      QVERIFY(other->hasFocus());
    }
    // Whatever the input, the row, the change-signal count and the closed list must all be as
    // before.
    QCOMPARE(popup->currentIndex(), 2);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!popup->view()->isVisible());
  }

  // Space, F4 and Alt+Down open the list; the keyboard then moves in it and
  // Return chooses.
  void openedPopupChoosesByKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << 0;
    QTest::newRow("F4") << int(Qt::Key_F4) << 0;
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
  }
  void openedPopupChoosesByKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    platform::PopupMenu popup;
    popup.addItems({" 3x3", " 5x5", " 9x9", "11x11", "13x13"});
    popup.setCurrentIndex(2);
    popup.show();
    popup.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    popup.setFocus();
    QTest::keyClick(&popup, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // QTRY_VERIFY keeps running the event loop until the list shows or time runs out.
    QTRY_VERIFY(popup.view()->isVisible());
    QCOMPARE(popup.currentIndex(), 2);
    // Two Down presses move the highlight from row 2 to row 4, but only Return makes that row
    // current.
    QTest::keyClick(popup.view(), Qt::Key_Down);
    QTest::keyClick(popup.view(), Qt::Key_Down);
    QCOMPARE(popup.currentIndex(), 2);  // nothing is chosen before Return
    QTest::keyClick(popup.view(), Qt::Key_Return);
    QTRY_VERIFY(!popup.view()->isVisible());
    QCOMPARE(popup.currentIndex(), 4);
    QCOMPARE(popup.currentText(), QString("13x13"));
  }
};

// QTEST_MAIN creates a full application object, which the widgets need.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
