// Reading and writing curve files, plain and inverted ("QTR mode").
#include <QBuffer>
#include <QtTest>
#include <algorithm>

#include "core/curvefile.h"
#include "core/module1.h"
#include "tests/support/curvefields.h"

using Ints = std::vector<int32_t>;
// Declared so that data rows and QFETCH can carry vectors of 32-bit ints.
Q_DECLARE_METATYPE(Ints)

namespace {
using testsupport::Fields;

const Ints kSteps(std::begin(Module1::kStepLevels), std::end(Module1::kStepLevels));

// ReadCurve reads from an in-memory buffer; endPos reports how many bytes it used, so tests can
// check that reading stops right after the last pair.
core::CurveFileCurve Read(QByteArray bytes, bool qtr, qint64* endPos = nullptr) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  core::CurveFileCurve c = core::ReadCurve(buffer, qtr);
  if (endPos) *endPos = buffer.pos();
  return c;
}

QByteArray Write(const Ints& x, const Ints& y, bool qtr) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A refusal yields the bytes "failed" rather than an empty array, so a comparison with an
  // expected file fails plainly.
  if (!core::WriteCurve(buffer, x, y, qtr)) return QByteArray("failed");
  return bytes;
}
}  // namespace

class TestCurveFile : public QObject {
  Q_OBJECT
 private slots:
  void writtenFilesByteForByte() {
    // Fields writes each value as a two-byte big-endian field, as the hex below shows. A header of
    // version 1, mask 1 and count 16, followed by 16 pairs, gives 3 × 2 + 16 × 4 = 70 bytes.
    QByteArray plain = Fields({1, 1, 16});
    QByteArray inverted = Fields({1, 1, 16});
    for (int k = 0; k < 16; ++k) {
      plain += Fields({kSteps[k], kSteps[k]});
      // Inverted pair k is 255 minus step 15 - k. This flips the levels and reverses their order,
      // so the inputs still rise.
      const int v = 255 - kSteps[15 - k];
      inverted += Fields({v, v});
    }
    QCOMPARE(plain.size(), 70);
    QCOMPARE(plain.left(14), QByteArray::fromHex("0001000100100000000000050005"));
    QCOMPARE(Write(kSteps, kSteps, false), plain);
    QCOMPARE(inverted.mid(6, 16), QByteArray::fromHex("0000000000050005000c000c00180018"));
    QCOMPARE(Write(kSteps, kSteps, true), inverted);
  }

  void invertedFileRoundTrip() {
    const Ints od2 = {0, 2, 9, 20, 41, 66, 94, 120, 148, 175, 204, 216, 231, 243, 250, 255};
    const QByteArray file = Write(kSteps, od2, true);
    const core::CurveFileCurve back = Read(file, true);
    QVERIFY(back.ok);
    QCOMPARE(back.id, kSteps);
    QCOMPARE(back.od, od2);

    // Without QTR mode the stored (inverted) points come as they are.
    const core::CurveFileCurve stored = Read(file, false);
    QVERIFY(stored.ok);
    // Stored point k is the inverse of point 15 - k of what was written.
    for (int k = 0; k < 16; ++k) {
      QCOMPARE(stored.id[k], 255 - kSteps[15 - k]);
      QCOMPARE(stored.od[k], 255 - od2[15 - k]);
    }
  }

  void accepted_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("qtr");
    QTest::addColumn<Ints>("id");
    QTest::addColumn<Ints>("od");
    QTest::addColumn<int>("endPos");  // where reading stopped
    // Each pair is stored output first, then input: (0, 0), (40, 64), (120, 128) and so on. The 13
    // two-byte fields end at byte 26.
    const QByteArray five = Fields({4, 1, 5, 0, 0, 40, 64, 120, 128, 210, 192, 255, 255});
    const Ints fiveId = {0, 64, 128, 192, 255};
    const Ints fiveOd = {0, 40, 120, 210, 255};
    QTest::newRow("v4 five points") << five << false << fiveId << fiveOd << 26;
    // QTR mode leaves this version 4 file as stored; of these rows, only version 1 is inverted.
    QTest::newRow("v4 read plain in QTR mode") << five << true << fiveId << fiveOd << 26;
    // Photoshop's own v4 files carry more after the curves; never read.
    QTest::newRow("v4 with trailing data")
        << five + Fields({0, 2, 0, 0, 255, 255}) + QByteArray("8BIM", 4) << false << fiveId
        << fiveOd << 26;
    // In v1 the second field is a bit mask of curves: here five curves.
    QTest::newRow("v1 with five curves")
        << Fields({1, 5, 3, 10, 0, 128, 100, 245, 255, 2, 0, 0, 255, 255}) + QByteArray("\xff", 1)
        << false << Ints{0, 100, 255} << Ints{10, 128, 245} << 18;
    // Outputs may fall; only the inputs have to rise.
    QTest::newRow("two points are a line")
        << Fields({1, 1, 2, 255, 0, 0, 255}) << false << Ints{0, 255} << Ints{255, 0} << 14;
    QTest::newRow("values taken as stored")
        << Fields({1, 1, 3, -20, -5, 128, 128, 300, 400}) << false << Ints{-5, 128, 400}
        << Ints{-20, 128, 300} << 18;
    // Stored inputs 0, 55, 255 and outputs 0, 100, 255 become 255 minus the reversed values:
    // inputs 0, 200, 255 and outputs 0, 155, 255.
    QTest::newRow("v1 in QTR mode is inverted")
        << Fields({1, 1, 3, 0, 0, 100, 55, 255, 255}) << true << Ints{0, 200, 255}
        << Ints{0, 155, 255} << 18;
  }
  void accepted() {
    QFETCH(QByteArray, file);
    QFETCH(bool, qtr);
    QFETCH(Ints, id);
    QFETCH(Ints, od);
    QFETCH(int, endPos);
    qint64 pos = -1;
    const core::CurveFileCurve c = Read(file, qtr, &pos);
    QVERIFY2(c.ok, qPrintable(c.error));
    QCOMPARE(c.id, id);
    QCOMPARE(c.od, od);
    QCOMPARE(pos, qint64{endPos});
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("qtr");
    const QByteArray pairs = Fields({0, 0, 128, 128, 255, 255});
    // These rows refuse versions other than 1 and 4, point counts below two, inputs that do not
    // rise and files cut short.
    QTest::newRow("version 2") << Fields({2, 1, 3}) + pairs << false;
    QTest::newRow("version 0") << Fields({0, 1, 3}) + pairs << false;
    QTest::newRow("version -1") << Fields({-1, 1, 3}) + pairs << false;
    QTest::newRow("no points") << Fields({1, 1, 0}) << false;
    QTest::newRow("one point") << Fields({1, 1, 1, 0, 0}) << false;
    QTest::newRow("negative count") << Fields({4, 1, -3}) + pairs << false;
    // Inputs must rise strictly: a repeated input is refused as well as a falling one, and in QTR
    // mode too.
    QTest::newRow("equal inputs") << Fields({1, 1, 3, 0, 0, 100, 128, 200, 128}) << false;
    QTest::newRow("falling inputs") << Fields({1, 1, 3, 0, 255, 100, 128, 200, 0}) << false;
    QTest::newRow("falling inputs in QTR mode")
        << Fields({1, 1, 3, 0, 255, 100, 128, 200, 0}) << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("one byte") << QByteArray(1, '\x01') << false;
    QTest::newRow("header only") << Fields({1, 1, 16}) << false;
    QTest::newRow("ends inside a pair") << Fields({1, 1, 3, 0, 0, 128, 128, 255}) << false;
    QTest::newRow("version only") << Fields({4}) << false;
  }
  void refused() {
    QFETCH(QByteArray, file);
    QFETCH(bool, qtr);
    const core::CurveFileCurve c = Read(file, qtr);
    // A refusal gives an error text and no points at all, never a partial curve.
    QVERIFY(!c.ok);
    QVERIFY(!c.error.isEmpty());
    QVERIFY(c.id.empty() && c.od.empty());
  }

  void writeRefusals() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Fifteen output values against sixteen inputs are refused before any byte is written.
    QVERIFY(!core::WriteCurve(buffer, kSteps, Ints(15, 0), false));
    QVERIFY(bytes.isEmpty());  // nothing half-written
    buffer.close();

    buffer.open(QIODevice::ReadOnly);
    // ignoreMessage expects this Qt warning from the write to a read-only buffer and keeps it out
    // of the output.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!core::WriteCurve(buffer, kSteps, kSteps, false));
  }

  void writtenValuesAreLevels_data() {
    QTest::addColumn<Ints>("x");
    QTest::addColumn<Ints>("y");
    QTest::addColumn<bool>("qtr");
    QTest::addColumn<QByteArray>("file");
    // An overshooting spline: below black and far above white.
    const Ints x = {0, 128, 255};
    const Ints y = {-8, 130, 543};
    // Outputs are limited to 0..255, so plain mode stores pairs (0, 0), (130, 128), (255, 255).
    // QTR mode inverts and reverses those limited values, giving inputs 0, 127, 255 and outputs 0,
    // 125, 255.
    QTest::newRow("plain") << x << y << false << Fields({1, 1, 3, 0, 0, 130, 128, 255, 255});
    // Brought into range first, then inverted: -8 is stored as 255, not 263.
    QTest::newRow("QTR mode") << x << y << true << Fields({1, 1, 3, 0, 0, 125, 127, 255, 255});
    // Far outside the 16-bit field: limited, not wrapped into another level.
    QTest::newRow("beyond 16 bits")
        << Ints{0, 255} << Ints{-40000, 40000} << false << Fields({1, 1, 2, 0, 0, 255, 255});
    // Inputs are limited too: -5 becomes 0 and 260 becomes 255.
    QTest::newRow("inputs too") << Ints{-5, 260} << Ints{10, 20} << false
                                << Fields({1, 1, 2, 10, 0, 20, 255});
  }
  void writtenValuesAreLevels() {
    QFETCH(Ints, x);
    QFETCH(Ints, y);
    QFETCH(bool, qtr);
    QFETCH(QByteArray, file);
    QCOMPARE(Write(x, y, qtr), file);
  }

  void shortWriteFails() {
    // A device that takes only part of the file (as a full disk does).
    class Short : public QIODevice {
     public:
      // Bytes the device still accepts; 40 is fewer than the 70-byte file.
      qint64 room = 40;
      qint64 readData(char*, qint64) override { return -1; }
      qint64 writeData(const char*, qint64 len) override {
        const qint64 n = std::min(len, room);
        room -= n;
        // Once room is spent, -1 reports a write error to QIODevice.
        return n > 0 ? n : -1;
      }
    } device;
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QVERIFY(!core::WriteCurve(device, kSteps, kSteps, false));
  }

  void defaultFileName() {
    // Year, month, day, hour, minute and second follow "untitled" with no padding or separators,
    // so a second of zero adds a single 0.
    QCOMPARE(core::DefaultFileName(QDateTime(QDate(2011, 3, 5), QTime(9, 7, 2))),
             QString("untitled 201135972"));
    QCOMPARE(core::DefaultFileName(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0))),
             QString("untitled 2024123123590"));
  }
};

// Only buffers and plain devices are used, so no application object is created.
QTEST_APPLESS_MAIN(TestCurveFile)
#include "tst_curvefile.moc"
