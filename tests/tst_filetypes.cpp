// The declared file types and the file-name encoding conversion.
#include <iconv.h>

#include <QtTest>
#include <optional>

#include "core/filetypes.h"
#include "core/textutilities.h"

namespace {
// "チャート画像.tif" in the three Japanese encodings.
const QByteArray kShiftJis("\x83\x60\x83\x83\x81\x5b\x83\x67\x89\xe6\x91\x9c.tif");
const QByteArray kEucJp("\xa5\xc1\xa5\xe3\xa1\xbc\xa5\xc8\xb2\xe8\xc1\xfc.tif");
const QByteArray kIso2022Jp("\x1b$B%A%c!<%H2hA|\x1b(B.tif");

// Names as people on older Japanese systems wrote them. Short names give the
// guess little to go on, and nearly every one of them also decodes in one of
// the other encodings, into half-width katakana noise or stray kanji.
const char* const kJapaneseNames[] = {
    "チャート.tif", "テスト.tif", "濃度チャート.tif", "スキャン001.tif", "階調見本_2011.jpg",
    "ネガ用カーブ.acv", "あいうえお.tif", "濃度.tif", "写真.jpg", "見本2.tif", "印画紙.jpg",
    "デジタルネガ.tif", "白黒フィルム.jpg", "ガンマ補正.acv", "試し刷り_3.tif", "プリント見本.tif",
    "新規カーブ.acv", "しろくろ.tif", "テスト３.tif", "scan_チャート_v2.tif",
    // Half-width katakana, which only Shift_JIS holds.
    "ｽｷｬﾝ.tif", "ﾃｽﾄ.tif", "ｶｰﾌﾞ.acv", "ﾁｬｰﾄ01.tif", "ﾈｶﾞ.tif", "ﾓﾉｸﾛ.jpg", "ﾃﾞｼﾞﾀﾙﾈｶﾞ.tif",
    "ﾌﾟﾘﾝﾄ.tif", "濃度ﾁｬｰﾄ.tif"};

// The name encoded by the C library's converter (a second opinion beside ICU,
// which reads it), or nothing when the encoding cannot hold it.
std::optional<QByteArray> Encode(const QString& name, const char* encoding) {
  iconv_t cd = iconv_open(encoding, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  QByteArray in = name.toUtf8();
  QByteArray out(in.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
            iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.truncate(out.size() - static_cast<int>(outLeft));
  return out;
}

bool HasHalfWidthKana(const QString& name) {
  for (QChar c : name) {
    if (c.unicode() >= 0xff61 && c.unicode() <= 0xff9f) return true;
  }
  return false;
}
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
    // Western names that Shift_JIS decodes into a stray half-width letter, a
    // kanji or a private-use character are still Western names.
    QTest::newRow("latin-1 read as half-width") << QByteArray(
                                                       "\xc9"
                                                       "clair.jpg")
                                                << QByteArray() << QString::fromUtf8("Éclair.jpg");
    QTest::newRow("latin-1 read as kanji")
        << QByteArray("Gar\xe7on.acv") << QByteArray() << QString::fromUtf8("Garçon.acv");
    QTest::newRow("latin-1 read as private use")
        << QByteArray("\xc5ngstr\xf6m.tif") << QByteArray() << QString::fromUtf8("Ångström.tif");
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

  // Every name comes back as written from every encoding that holds it.
  void japaneseNames_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("name");
    const struct {
      const char* iconvName;
      const char* guess;
    } encodings[] = {
        {"CP932", "windows-31j"}, {"EUC-JP", "EUC-JP"}, {"ISO-2022-JP", "ISO-2022-JP"}};
    for (const char* utf8 : kJapaneseNames) {
      const QString name = QString::fromUtf8(utf8);
      for (const auto& e : encodings) {
        if (HasHalfWidthKana(name) && qstrcmp(e.guess, "windows-31j") != 0) continue;
        const std::optional<QByteArray> bytes = Encode(name, e.iconvName);
        // A name in the table that an encoding should hold but does not is a
        // broken table, not a name to skip.
        QVERIFY2(bytes, qPrintable(name + " in " + e.iconvName));
        QTest::addRow("%s %s", utf8, e.guess) << *bytes << QByteArray(e.guess) << name;
      }
    }
  }
  void japaneseNames() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, name);
    QCOMPARE(TextUtilities::GuessJapaneseEncoding(bytes), encoding);
    QCOMPARE(TextUtilities::ConvertToSystemEncoding(bytes), name);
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
