#pragma once
// Converts a file name from the Japanese encoding it most likely uses into
// the system text encoding, so that it can be shown in the window title and
// proposed as a curve file name.
//
// A Linux file name is bytes; take them with QFile::encodeName of the name
// the dialog or the drop gave. Encodings are named by their ICU converter
// names ("UTF-8", "windows-31j", "EUC-JP", "ISO-2022-JP"); an empty name
// means no encoding.

#include <QByteArray>
#include <QString>

namespace TextUtilities {

// ConvertToSystemEncoding is what the program uses. The encoding it
// converts into is always UTF-8 here: file names and texts become Qt's
// Unicode strings, shown and written back as UTF-8, whatever the locale.
// The three functions declared before it say what the conversion works
// with: the encoding it converts into (SystemEncoding) and the encoding it
// takes a name to be in (GuessJapaneseEncoding, the same guess that the
// conversion decodes with; GuessEncodingOrDefault, that guess or the system
// encoding). Only the tests call them directly.

// The encoding names are converted into: UTF-8 (ICU's name for it). Looked
// up when first needed and kept for the whole run.
QByteArray SystemEncoding();

// The Japanese encoding the bytes most likely use: Shift_JIS (CP932), EUC-JP
// or ISO-2022-JP. Of those that decode every byte, the one whose text reads
// most like a Japanese name wins; ICU's charset detection breaks a tie. Empty
// when no reading is plausible, and for every name that is valid UTF-8
// without escape sequences (that is a name in the system encoding already).
QByteArray GuessJapaneseEncoding(const QByteArray& name);

// GuessJapaneseEncoding, or SystemEncoding when that finds none.
QByteArray GuessEncodingOrDefault(const QByteArray& name);

// The name in the system encoding. A name in no recognised encoding comes
// back unchanged: valid UTF-8 as such, other bytes one character per byte
// (Latin-1), so nothing is replaced and a Western name of an older system
// still reads right.
QString ConvertToSystemEncoding(const QByteArray& name);

// Drops the cached system encoding (at the end of the run).
void Release();

// Test seam: how many times the system encoding has been looked up.
int SystemEncodingLookups();

}  // namespace TextUtilities
