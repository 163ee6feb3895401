// Rounding, truncation and number texts the program's arithmetic relies on.
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <limits>

#include "platform/base/numbers.h"
#include "tests/support/commalocale.h"

using namespace platform;

class TestNumbers : public QObject {
  Q_OBJECT
 private slots:
  void round_data() {
    QTest::addColumn<double>("in");
    QTest::addColumn<int>("out");
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3; out-of-range values saturate
    // at the int limit and NaN gives 0.
    QTest::newRow("half up") << 2.5 << 3;
    QTest::newRow("half away from zero") << -2.5 << -3;
    QTest::newRow("below half") << 127.49 << 127;
    QTest::newRow("gray of 50%") << 127.5 << 128;
    QTest::newRow("huge saturates") << 1e12 << std::numeric_limits<int>::max();
    QTest::newRow("nan gives 0") << std::nan("") << 0;
  }
  void round() {
    QFETCH(double, in);
    QFETCH(int, out);
    QCOMPARE(Round(in), out);
  }

  void truncation_data() {
    QTest::addColumn<double>("in");
    QTest::addColumn<int>("out");
    // ToInt32 truncates toward zero: 599.99 gives 599 and -0.7 gives 0.
    QTest::newRow("positive") << 599.99 << 599;
    QTest::newRow("negative toward zero") << -0.7 << 0;
    QTest::newRow("negative") << -20.2 << -20;
  }
  void truncation() {
    QFETCH(double, in);
    QFETCH(int, out);
    QCOMPARE(ToInt32(in), out);
  }

  void intDiv() {
    // IntDiv truncates toward zero (-101 / 5 = -20.2 gives -20), gives 0 for a zero divisor and
    // saturates the one overflowing case, minimum / -1, at the maximum.
    QCOMPARE(IntDiv(-101, 5), -20);
    QCOMPARE(IntDiv(-3, 2), -1);
    QCOMPARE(IntDiv(377, 2), 188);
    QCOMPARE(IntDiv(7, 0), 0);
    QCOMPARE(IntDiv(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::max());
  }

  void strSingle_data() {
    QTest::addColumn<float>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("one decimal") << 49.8f << "49.8";
    QTest::newRow("whole") << 100.0f << "100";
    QTest::newRow("gamma") << 0.58f << "0.58";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("negative zero") << -0.0f << "0";
    QTest::newRow("negative") << -3.5f << "-3.5";
    QTest::newRow("stretched") << 50.3f << "50.3";
  }
  void strSingle() {
    QFETCH(float, in);
    QFETCH(QString, out);
    QCOMPARE(Str(in), out);
    // Reading the text back must give the input, so Str writes enough digits; negative zero is
    // written as "0".
    QCOMPARE(Str(in).toFloat(), in);
  }

  void strInteger() {
    QCOMPARE(Str(int32_t(2)), QString("2"));
    QCOMPARE(Str(int32_t(-15)), QString("-15"));
  }

  void cdbl_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<double>("out");
    // CDbl skips leading spaces, reads the longest leading number and ignores what follows; with
    // no number it gives 0.
    QTest::newRow("sample size") << " 9" << 9.0;
    QTest::newRow("two digits") << "11" << 11.0;
    QTest::newRow("decimal") << "100.5" << 100.5;
    QTest::newRow("negative") << "-1" << -1.0;
    QTest::newRow("trailing text") << "98%" << 98.0;
    QTest::newRow("exponent") << "1e2" << 100.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("plus sign") << "+2.5" << 2.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("exponent and text") << " 12.5e-1xyz" << 1.25;
    QTest::newRow("exponent without digits") << "1e+" << 1.0;
    // The comma is not a decimal mark: "2,5" stops at the comma, and "0x10" reads only the 0.
    QTest::newRow("comma ends the number") << "2,5" << 2.0;
    QTest::newRow("no hexadecimal") << "0x10" << 0.0;
    // Values beyond the double range give infinity of their sign, values too small give 0, and
    // subnormals are kept.
    QTest::newRow("too large") << "1e999" << std::numeric_limits<double>::infinity();
    QTest::newRow("too large, negative") << "-1e999" << -std::numeric_limits<double>::infinity();
    QTest::newRow("just above the largest")
        << "1.7976931348623159e308" << std::numeric_limits<double>::infinity();
    QTest::newRow("too large by its digits")
        << "1" + QString(400, '0') << std::numeric_limits<double>::infinity();
    QTest::newRow("too small") << "1e-999" << 0.0;
    QTest::newRow("too small by its digits") << "0." + QString(400, '0') + "1" << 0.0;
    QTest::newRow("huge exponent of zero") << "0e99999999999" << 0.0;
    QTest::newRow("subnormal") << "4e-320" << 4e-320;
  }
  void cdbl() {
    QFETCH(QString, in);
    QFETCH(double, out);
    QCOMPARE(CDbl(in), out);
  }

  // The C library's locale does not change how numbers read or write: under
  // one that writes decimals with a comma, a point still makes the decimals.
  void underCommaLocale_data() { cdbl_data(); }
  // Runs over every cdbl row again, this time under the comma locale.
  void underCommaLocale() {
    QFETCH(QString, in);
    QFETCH(double, out);
    // Static, so the folder and locale are made once for all rows; whyNot gives the reason for
    // skipping when the locale is not available.
    static QTemporaryDir folder;
    static const testsupport::CommaLocale comma = testsupport::MakeCommaLocale(folder.path());
    if (!comma.available()) QSKIP(qPrintable(comma.whyNot));
    // The current C locale name is copied before switching, and the guard restores it even when a
    // check returns early.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, previous.constData()); });
    QVERIFY2(comma.setInProcess(), qPrintable("the locale " + comma.name + " was not taken"));
    QCOMPARE(CDbl(in), out);
    // Str must write a point as well under the comma locale.
    QCOMPARE(Str(49.8f), QString("49.8"));
    QCOMPARE(Str(138.28), QString("138.28"));
  }

  void leftB() {
    // LeftB keeps at most n bytes: " 9x9" gives " 9", and a count beyond the text gives the whole
    // text.
    QCOMPARE(LeftB(" 9x9", 2), QString(" 9"));
    QCOMPARE(LeftB("15x15", 2), QString("15"));
    QCOMPARE(LeftB("ab", 5), QString("ab"));
    // A three-byte character is not split.
    QCOMPARE(LeftB(QString::fromUtf8("a画"), 2), QString("a"));
  }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
