// The declared file types and the file-name encoding conversion.
#include <QtTest>

#include "core/filetypes.h"
#include "core/textutilities.h"

namespace {
// "チャート画像.tif" in the three Japanese encodings.
const QByteArray kShiftJis("\x83\x60\x83\x83\x81\x5b\x83\x67\x89\xe6\x91\x9c.tif");
const QByteArray kEucJp("\xa5\xc1\xa5\xe3\xa1\xbc\xa5\xc8\xb2\xe8\xc1\xfc.tif");
const QByteArray kIso2022Jp("\x1b$B%A%c!<%H2hA|\x1b(B.tif");
}  // namespace

class TestFileTypes : public QObject {
  Q_OBJECT
 private slots:
  void fileTypeTable() {
    FileTypes1::Create();
    const struct {
      const platform::FileType* type;
      const char* name;
      const char* extensions;
      const char* macType;
      const char* macCreator;
    } rows[] = {
        {FileTypes1::pJpeg.get(), "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw"},
        {FileTypes1::pImageTiff.get(), "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????"},
        {FileTypes1::pApplicationCurve.get(), "application/curve", ".acv", "8BSC", ""},
    };
    for (const auto& r : rows) {
      QVERIFY(r.type);
      QCOMPARE(r.type->Name, QString(r.name));
      QCOMPARE(r.type->Extensions, QString(r.extensions));
      QCOMPARE(r.type->MacType, QString(r.macType));
      QCOMPARE(r.type->MacCreator, QString(r.macCreator));
    }
    QVERIFY(FileTypes1::pImageTiff->matchesFileName("Chart.TIF"));
    QVERIFY(FileTypes1::pApplicationCurve->matchesFileName("curve.acv"));
    FileTypes1::Release();
    QVERIFY(!FileTypes1::pJpeg && !FileTypes1::pImageTiff && !FileTypes1::pApplicationCurve);
  }

  void conversion_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");  // the guess; empty: none
    QTest::addColumn<QString>("converted");
    const QString japanese = QString::fromUtf8("チャート画像.tif");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("scan.tif") << QByteArray() << QString("scan.tif");
    QTest::newRow("utf-8 japanese") << japanese.toUtf8() << QByteArray() << japanese;
    QTest::newRow("shift_jis") << kShiftJis << QByteArray("windows-31j") << japanese;
    QTest::newRow("euc-jp") << kEucJp << QByteArray("EUC-JP") << japanese;
    QTest::newRow("iso-2022-jp") << kIso2022Jp << QByteArray("ISO-2022-JP") << japanese;
    // Bytes that fit no Japanese encoding come back one character per byte.
    QTest::newRow("latin-1") << QByteArray("caf\xe9.tif") << QByteArray()
                             << QString::fromUtf8("café.tif");
    QTest::newRow("no encoding") << QByteArray("\xff\xfe\xfd") << QByteArray()
                                 << QString::fromLatin1("\xff\xfe\xfd");
  }
  void conversion() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, converted);
    QCOMPARE(TextUtilities::GuessJapaneseEncoding(bytes), encoding);
    QCOMPARE(TextUtilities::GuessEncodingOrDefault(bytes),
             encoding.isEmpty() ? QByteArray("UTF-8") : encoding);
    QCOMPARE(TextUtilities::ConvertToSystemEncoding(bytes), converted);
  }

  void systemEncodingIsLookedUpOnce() {
    TextUtilities::Release();
    const int before = TextUtilities::SystemEncodingLookups();
    QCOMPARE(TextUtilities::SystemEncoding(), QByteArray("UTF-8"));
    TextUtilities::ConvertToSystemEncoding(kShiftJis);
    TextUtilities::ConvertToSystemEncoding("scan.tif");
    TextUtilities::GuessEncodingOrDefault("plain");
    QCOMPARE(TextUtilities::SystemEncodingLookups(), before + 1);
  }
};

QTEST_APPLESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
