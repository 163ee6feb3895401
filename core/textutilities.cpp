#include "core/textutilities.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <QStringDecoder>
#include <memory>
#include <optional>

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

// The detector names the encodings it recognises; these are the Japanese
// ones and the converters that decode them.
struct Japanese {
  const char* detectorName;
  const char* converterName;
};
constexpr Japanese kJapanese[] = {
    {"Shift_JIS", "windows-31j"},
    {"EUC-JP", "EUC-JP"},
    {"ISO-2022-JP", "ISO-2022-JP"},
};

// The bytes decoded with the named converter, or nothing when any byte
// sequence is illegal or unmapped in it.
std::optional<QString> DecodeStrictly(const QByteArray& bytes, const char* converterName) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> conv(ucnv_open(converterName, &status));
  if (U_FAILURE(status)) return std::nullopt;
  ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;

  // Every byte gives at most two UTF-16 units in these encodings.
  QString out(bytes.size() * 2 + 1, Qt::Uninitialized);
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

const Japanese* JapaneseByDetectorName(const char* name) {
  for (const Japanese& j : kJapanese) {
    if (qstrcmp(j.detectorName, name) == 0) return &j;
  }
  return nullptr;
}

}  // namespace

QByteArray SystemEncoding() {
  if (mSystemEncoding.isEmpty()) {
    ++lookups;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> conv(ucnv_open("UTF-8", &status));
    const char* name = U_SUCCESS(status) ? ucnv_getName(conv.get(), &status) : nullptr;
    mSystemEncoding = (U_SUCCESS(status) && name) ? QByteArray(name) : QByteArray("UTF-8");
  }
  return mSystemEncoding;
}

QByteArray GuessJapaneseEncoding(const QByteArray& name) {
  // ISO-2022-JP is 7-bit and so valid UTF-8 too; only its escapes tell it.
  if (name.isEmpty() || (IsUtf8(name) && !name.contains('\x1b'))) return {};

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
  if (U_FAILURE(status)) return {};
  ucsdet_setText(detector.get(), name.constData(), name.size(), &status);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
  if (U_FAILURE(status)) return {};

  // Short names give the detector little to go on; its candidates come best
  // first, and the first Japanese one that decodes every byte wins.
  for (int32_t i = 0; i < count; ++i) {
    UErrorCode nameStatus = U_ZERO_ERROR;
    const char* detected = ucsdet_getName(matches[i], &nameStatus);
    if (U_FAILURE(nameStatus) || !detected) continue;
    const Japanese* japanese = JapaneseByDetectorName(detected);
    if (japanese && DecodeStrictly(name, japanese->converterName)) {
      return QByteArray(japanese->converterName);
    }
  }
  return {};
}

QByteArray GuessEncodingOrDefault(const QByteArray& name) {
  const QByteArray guessed = GuessJapaneseEncoding(name);
  return guessed.isEmpty() ? SystemEncoding() : guessed;
}

QString ConvertToSystemEncoding(const QByteArray& name) {
  const QByteArray from = GuessEncodingOrDefault(name);
  if (from != SystemEncoding()) {
    if (std::optional<QString> converted = DecodeStrictly(name, from.constData())) {
      return *converted;
    }
  }
  if (std::optional<QString> utf8 = DecodeUtf8(name)) return *utf8;
  return QString::fromLatin1(name);
}

void Release() { mSystemEncoding.clear(); }

int SystemEncodingLookups() { return lookups; }

}  // namespace TextUtilities
