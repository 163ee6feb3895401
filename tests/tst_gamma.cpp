// The calculator's arithmetic: the worked gammas, the range test and the
// defined results at its edges.
#include <QtTest>

#include "core/gamma.h"
#include "tests/support/gammacases.h"

using core::CalculateGamma;
using core::GammaResult;

class TestGamma : public QObject {
  Q_OBJECT
 private slots:
  void shownText_data() {
    testsupport::AddWorkedGammaRows();
    QTest::newRow("-0") << "-0"
                        << "Gamma = 0";
    QTest::newRow("below single range") << "1e-50"
                                        << "Gamma = 0";
    // The number is read as the rest of the program reads typed numbers.
    QTest::newRow("blanks around") << " 50 "
                                   << "Gamma = 1";
    QTest::newRow("trailing text") << "50abc"
                                   << "Gamma = 1";
    QTest::newRow("exponent") << "5e1"
                              << "Gamma = 1";
    QTest::newRow("point first") << ".5e2"
                                 << "Gamma = 1";
    // Just below 100 the gamma grows large but stays a plain number.
    QTest::newRow("99.9") << "99.9"
                          << "Gamma = 692.81";
    QTest::newRow("100") << "100"
                         << "100% ではガンマ値は求まりません";
    QTest::newRow("100.0") << "100.0"
                           << "100% ではガンマ値は求まりません";
  }
  void shownText() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const GammaResult r = CalculateGamma(typed);
    QVERIFY(r.kind != GammaResult::Refused);
    QCOMPARE(core::GammaText(r), shown);
  }

  // The two decimals come from rounding the hundredfold gamma, halves away
  // from zero, and the result is a single.
  void valueIsRoundedSingle() {
    const GammaResult r = CalculateGamma("30");
    QCOMPARE(r.kind, GammaResult::Value);
    QCOMPARE(r.value, 0.58f);
  }

  void refused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("above 100") << "100.5";
    QTest::newRow("negative") << "-1";
    QTest::newRow("slightly negative") << "-0.001";
    QTest::newRow("far above") << "1e300";
    // Too large for a double: read as infinity, which must not pass as 0.
    QTest::newRow("overflow") << "1e999";
    QTest::newRow("negative overflow") << "-1e999";
    // No number at all is not a typed 0.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("sign only") << "-";
    QTest::newRow("point only") << ".";
    QTest::newRow("full-width digits") << "５０";
  }
  void refused() {
    QFETCH(QString, typed);
    QCOMPARE(CalculateGamma(typed).kind, GammaResult::Refused);
  }

  // Every percentage the range test lets through gives a readable text.
  void everyAcceptedValueIsReadable() {
    for (int hundredths = 0; hundredths <= 10000; ++hundredths) {
      const QString typed = QString::number(hundredths / 100.0, 'f', 2);
      const GammaResult r = CalculateGamma(typed);
      QVERIFY2(r.kind != GammaResult::Refused, qPrintable(typed));
      const QString text = core::GammaText(r).toLower();
      QVERIFY2(!text.contains("inf") && !text.contains("nan") && !text.contains('-'),
               qPrintable(typed + " -> " + text));
    }
    for (const char* nearFull : {"99.99999", "99.999999", "99.9999999"}) {
      const QString text = core::GammaText(CalculateGamma(nearFull)).toLower();
      QVERIFY2(!text.contains("inf") && !text.contains("nan") && !text.contains('-'),
               qPrintable(text));
    }
  }
};

QTEST_APPLESS_MAIN(TestGamma)
#include "tst_gamma.moc"
