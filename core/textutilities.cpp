#include "core/textutilities.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TextUtilities {

namespace {

QByteArray mSystemEncoding;
int lookups = 0;

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
struct DetectorCloser {
  void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The Japanese encodings a name may be in: the name ICU's charset detector
// gives each and the converter that decodes it. On a tie in plausibility the
// earlier one wins.
struct Japanese {
  const char* detectorName;
  const char* converterName;
};
constexpr Japanese kJapanese[] = {
    {"Shift_JIS", "windows-31j"},
    {"EUC-JP", "EUC-JP"},
    {"ISO-2022-JP", "ISO-2022-JP"},
};

Converter OpenStrict(const char* converterName) {
  UErrorCode status = U_ZERO_ERROR;
  Converter conv(ucnv_open(converterName, &status));
  if (U_FAILURE(status)) return nullptr;
  ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return nullptr;
  return conv;
}

// The bytes decoded with the named converter, or nothing when any byte
// sequence is illegal or unmapped in it.
std::optional<QString> DecodeStrictly(const QByteArray& bytes, const char* converterName) {
  Converter conv = OpenStrict(converterName);
  if (!conv) return std::nullopt;
  // Every byte gives at most two UTF-16 units in these encodings.
  QString out(bytes.size() * 2 + 1, Qt::Uninitialized);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), out.size(),
                                       bytes.constData(), bytes.size(), &status);
  if (U_FAILURE(status)) return std::nullopt;
  out.truncate(length);
  return out;
}

std::optional<QString> DecodeUtf8(const QByteArray& bytes) {
  // Keep a leading byte order mark: it is part of the name.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

bool IsUtf8(const QByteArray& bytes) { return DecodeUtf8(bytes).has_value(); }

// How plausible a decoded text is as a Japanese file name.
//
// Names are a few characters long, too short for statistics, and the
// encodings overlap: nearly every EUC-JP byte string also decodes as
// Shift_JIS, mostly into half-width katakana, and Shift_JIS half-width
// katakana pairs decode as EUC-JP kanji. What tells a true reading from a
// false one is whether the characters belong together: kana and common kanji
// are what names are made of; a misreading brings half-width punctuation,
// half-width katakana jammed against kanji, kana marks after letters that
// cannot take them, rare kanji, and characters that no name holds.
namespace score {
constexpr int kImpossible = -100;  // controls, private use, unassigned
constexpr int kForeign = -20;      // outside the Japanese character set
constexpr int kRareKanji = -10;    // not in JIS X 0208
constexpr int kKana = 20;          // full-width hiragana and katakana
constexpr int kLevel1Kanji = 20;   // JIS X 0208 level 1: the common kanji
constexpr int kLevel2Kanji = 10;   // JIS X 0208 level 2
constexpr int kFullWidthAlnum = 10;
constexpr int kHalfWidthKana = 9;      // a single byte, worth a little less
constexpr int kHalfWidthMark = 10;     // on top: a kana mark where it belongs
constexpr int kHalfWidthMisfit = -30;  // a mark or letter where none can be
constexpr int kHalfWidthBeside = -30;  // a half-width run touching kanji or kana
// A Japanese character glued to a Latin letter: what a Western name in
// Latin-1 turns into (Éclair as ﾉclair, Garçon as Gar輟n).
constexpr int kBesideLatinLetter = -10;
// A reading needs more than a lone half-width letter to be taken.
constexpr int kEnough = 10;
}  // namespace score

// The row of a character in JIS X 0208 (1 to 94, with the extension rows that
// EUC-JP carries past 84), or 0 when EUC-JP holds it only in JIS X 0212 or
// not at all.
int JisRow(UConverter* eucJp, char32_t c) {
  UChar units[2];
  int32_t unitCount = 0;
  UBool error = false;
  U16_APPEND(units, unitCount, 2, c, error);
  if (error) return 0;
  char bytes[4];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(eucJp, bytes, sizeof bytes, units, unitCount, &status);
  if (U_FAILURE(status) || length != 2) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  return lead >= 0xa1 && lead <= 0xfe ? lead - 0xa0 : 0;
}

// Characters that stand inside words and count as kana: the long-vowel mark,
// the repetition marks and 〆.
bool IsKanaLike(char32_t c) {
  return c == 0x30fc || c == 0x3005 || c == 0x3006 || c == 0x309d || c == 0x309e || c == 0x30fd ||
         c == 0x30fe;
}

int CharacterScore(UConverter* eucJp, char32_t c) {
  if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return score::kImpossible;
  if (c < 0x7f) return 0;
  const int8_t type = u_charType(c);
  if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE) {
    return score::kImpossible;
  }
  if (IsKanaLike(c)) return score::kKana;
  const int row = JisRow(eucJp, c);
  const bool ideograph = u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
  if (row == 4 || row == 5) return score::kKana;
  if (row == 3) return score::kFullWidthAlnum;
  if (row >= 16 && row <= 47) return score::kLevel1Kanji;
  if (row >= 48 && row <= 84) return score::kLevel2Kanji;
  if (ideograph) return score::kRareKanji;
  if (row >= 1 && row <= 13) return 0;  // symbols, Greek, Cyrillic, box drawing
  return score::kForeign;
}

// Half-width katakana, U+FF61 to U+FF9F; the first five are punctuation.
bool IsHalfWidth(char32_t c) { return c >= 0xff61 && c <= 0xff9f; }
bool IsHalfWidthPunctuation(char32_t c) { return c >= 0xff61 && c <= 0xff65; }

constexpr char32_t kHwSmallA = 0xff67, kHwSmallYo = 0xff6e;
constexpr char32_t kHwSmallTsu = 0xff6f, kHwLong = 0xff70;
constexpr char32_t kHwA = 0xff71, kHwN = 0xff9d;
constexpr char32_t kHwVoiced = 0xff9e, kHwSemiVoiced = 0xff9f;

bool IsHwLetter(char32_t c) { return c >= kHwA && c <= kHwN; }
bool IsHwVoicedMark(char32_t c) { return c == kHwVoiced || c == kHwSemiVoiced; }
bool IsHwSmall(char32_t c) { return c >= kHwSmallA && c <= kHwSmallYo; }
bool IsHwMark(char32_t c) {
  return IsHwVoicedMark(c) || IsHwSmall(c) || c == kHwSmallTsu || c == kHwLong;
}

bool Contains(const char16_t* letters, char32_t c) {
  for (; *letters; ++letters) {
    if (*letters == c) return true;
  }
  return false;
}

// The letters that each small vowel and small ya, yu, yo can follow in a
// word, plain and with a voicing mark (the rare ones, such as クォ, are left
// out: they are what stray bytes would make).
struct SmallKana {
  char32_t small;
  const char16_t* plain;
  const char16_t* voiced;
};
constexpr SmallKana kSmallKana[] = {
    {0xff67, u"ﾌﾂ", u"ｳ"},              // ｧ
    {0xff68, u"ﾌｳﾂﾃ", u"ｳﾃ"},           // ｨ
    {0xff69, u"ﾄ", u"ﾄ"},               // ｩ
    {0xff6a, u"ﾌｳﾂｼﾁ", u"ｳｼ"},          // ｪ
    {0xff6b, u"ﾌｳﾂ", u"ｳ"},             // ｫ
    {0xff6c, u"ｷｼﾁﾆﾋﾐﾘﾃﾌ", u"ｷｼﾁﾋｳﾃ"},  // ｬ
    {0xff6d, u"ｷｼﾁﾆﾋﾐﾘﾃﾌ", u"ｷｼﾁﾋｳﾃ"},  // ｭ
    {0xff6e, u"ｷｼﾁﾆﾋﾐﾘﾃﾌ", u"ｷｼﾁﾋｳﾃ"},  // ｮ
};

// Whether a half-width kana can follow the one before it in a word (prev is 0
// at the start of a run, beforePrev the one before prev). Letters can stand
// anywhere but ﾝ, which no word begins with; the marks need a letter of the
// right kind before them.
bool HwFollows(char32_t c, char32_t prev, char32_t beforePrev) {
  if (c == kHwVoiced) return Contains(u"ｳｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ", prev);
  if (c == kHwSemiVoiced) return Contains(u"ﾊﾋﾌﾍﾎ", prev);
  for (const SmallKana& s : kSmallKana) {
    if (c != s.small) continue;
    return IsHwVoicedMark(prev) ? Contains(s.voiced, beforePrev) : Contains(s.plain, prev);
  }
  const bool afterLetter = IsHwLetter(prev) && prev != kHwN;
  if (c == kHwSmallTsu || c == kHwLong) {
    return afterLetter || IsHwVoicedMark(prev) || IsHwSmall(prev);
  }
  if (c == kHwN) return prev != 0;
  return true;
}

// A run of half-width katakana: each letter counts; marks in their places
// count more; punctuation, misplaced marks and a run that touches other
// Japanese characters count against.
int HalfWidthRunScore(const std::u32string& text, size_t begin, size_t end) {
  int total = 0;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = text[i];
    const char32_t prev = i > begin ? text[i - 1] : 0;
    const char32_t beforePrev = i > begin + 1 ? text[i - 2] : 0;
    if (IsHalfWidthPunctuation(c) || !HwFollows(c, prev, beforePrev)) {
      total += score::kHalfWidthMisfit;
    } else {
      total += score::kHalfWidthKana + (IsHwMark(c) ? score::kHalfWidthMark : 0);
    }
  }
  if (begin > 0 && text[begin - 1] >= 0x80) total += score::kHalfWidthBeside;
  if (end < text.size() && text[end] >= 0x80) total += score::kHalfWidthBeside;
  return total;
}

bool IsLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int Plausibility(const QString& decoded, UConverter* eucJp) {
  std::u32string text;
  for (const uint c : decoded.toUcs4()) text.push_back(c);
  int total = 0;
  // Printable ASCII counts for nothing; the rest is taken a character at a time and
  // half-width katakana a run at a time.
  for (size_t i = 0; i < text.size();) {
    size_t end = i + 1;
    if (text[i] < 0x80) {
      total += CharacterScore(eucJp, text[i]);
    } else {
      if (IsHalfWidth(text[i])) {
        while (end < text.size() && IsHalfWidth(text[end])) ++end;
        total += HalfWidthRunScore(text, i, end);
      } else {
        total += CharacterScore(eucJp, text[i]);
      }
      if (i > 0 && IsLatinLetter(text[i - 1])) total += score::kBesideLatinLetter;
      if (end < text.size() && IsLatinLetter(text[end])) total += score::kBesideLatinLetter;
    }
    i = end;
  }
  return total;
}

// ICU's confidence (0 to 100) that the bytes are in each Japanese encoding,
// in the order of kJapanese.
std::vector<int32_t> DetectorConfidences(const QByteArray& bytes) {
  std::vector<int32_t> confidences(std::size(kJapanese), 0);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
  if (U_FAILURE(status)) return confidences;
  ucsdet_setText(detector.get(), bytes.constData(), bytes.size(), &status);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
  if (U_FAILURE(status)) return confidences;
  for (int32_t m = 0; m < count; ++m) {
    UErrorCode matchStatus = U_ZERO_ERROR;
    const char* name = ucsdet_getName(matches[m], &matchStatus);
    const int32_t confidence = ucsdet_getConfidence(matches[m], &matchStatus);
    if (U_FAILURE(matchStatus) || !name) continue;
    for (size_t j = 0; j < std::size(kJapanese); ++j) {
      if (qstrcmp(kJapanese[j].detectorName, name) == 0) {
        confidences[j] = std::max(confidences[j], confidence);
      }
    }
  }
  return confidences;
}

// A Japanese reading of a name: the encoding (its index in kJapanese) and
// the text it gives.
struct Reading {
  size_t encoding;
  QString text;
};

// The likeliest Japanese reading of the name, if any is plausible.
std::optional<Reading> LikeliestReading(const QByteArray& name) {
  // ISO-2022-JP is 7-bit and so valid UTF-8 too; only its escapes tell it.
  // Without them it cannot decode a name that is not UTF-8.
  if (name.isEmpty() || (IsUtf8(name) && !name.contains('\x1b'))) return std::nullopt;

  const Converter eucJp = OpenStrict("EUC-JP");
  if (!eucJp) return std::nullopt;
  struct Scored {
    Reading reading;
    int plausibility;
  };
  std::vector<Scored> readings;
  for (size_t i = 0; i < std::size(kJapanese); ++i) {
    if (std::optional<QString> text = DecodeStrictly(name, kJapanese[i].converterName)) {
      const int plausibility = Plausibility(*text, eucJp.get());
      // A reading that is no plausible name at all means the name is in
      // none of these encodings.
      if (plausibility >= score::kEnough) readings.push_back({{i, *std::move(text)}, plausibility});
    }
  }
  if (readings.empty()) return std::nullopt;

  int best = readings.front().plausibility;
  for (const Scored& r : readings) best = std::max(best, r.plausibility);
  std::vector<const Scored*> tied;
  for (const Scored& r : readings) {
    if (r.plausibility == best) tied.push_back(&r);
  }
  const Scored* chosen = tied.front();
  if (tied.size() > 1) {
    const std::vector<int32_t> confidences = DetectorConfidences(name);
    for (const Scored* r : tied) {
      if (confidences[r->reading.encoding] > confidences[chosen->reading.encoding]) chosen = r;
    }
  }
  return chosen->reading;
}

}  // namespace

QByteArray SystemEncoding() {
  if (mSystemEncoding.isEmpty()) {
    ++lookups;
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open("UTF-8", &status));
    const char* name = U_SUCCESS(status) ? ucnv_getName(conv.get(), &status) : nullptr;
    mSystemEncoding = (U_SUCCESS(status) && name) ? QByteArray(name) : QByteArray("UTF-8");
  }
  return mSystemEncoding;
}

QByteArray GuessJapaneseEncoding(const QByteArray& name) {
  const std::optional<Reading> reading = LikeliestReading(name);
  return reading ? QByteArray(kJapanese[reading->encoding].converterName) : QByteArray();
}

QByteArray GuessEncodingOrDefault(const QByteArray& name) {
  const QByteArray guessed = GuessJapaneseEncoding(name);
  return guessed.isEmpty() ? SystemEncoding() : guessed;
}

QString ConvertToSystemEncoding(const QByteArray& name) {
  if (std::optional<Reading> reading = LikeliestReading(name)) return std::move(reading->text);
  if (std::optional<QString> utf8 = DecodeUtf8(name)) return *utf8;
  return QString::fromLatin1(name);
}

void Release() { mSystemEncoding.clear(); }

int SystemEncodingLookups() { return lookups; }

}  // namespace TextUtilities
