// Reading and writing curve files: the original curve comes from one, the
// corrected curve goes into one.

#include <QCheckBox>
#include <QFile>

#include "core/curvefile.h"
#include "core/curvestate.h"
#include "core/fileaccess.h"
#include "core/filetypes.h"
#include "core/module1.h"
#include "core/textutilities.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "ui/spline.h"

namespace {

const char kOpenCurvePrompt[] = "テスト用ネガに適用したトーンカーブファイルを選択してください";
const char kOpenFailed[] = "ファイルを開くことができませんでした";
const char kSaveFailed[] = "ファイルの保存に失敗しました";

QList<platform::FileType> CurveFileTypes() {
  if (FileTypes1::pApplicationCurve) return {*FileTypes1::pApplicationCurve};
  return {};
}

}  // namespace

bool Window1::OpenCurvefile() {
  const QString path =
      platform::Dialogs::GetOpenFile(this, CurveFileTypes(), QString::fromUtf8(kOpenCurvePrompt));
  if (path.isEmpty()) return false;

  QString why;
  const std::unique_ptr<QFile> file = core::OpenPlainFile(QFile::encodeName(path), &why);
  if (!file) {
    core::LogFileProblem(path, why);
    return false;
  }
  // A file the spline cannot take (too few points, inputs that do not
  // increase, cut short) is refused whole, before either curve is touched.
  core::CurveFileCurve curve = core::ReadCurve(*file, CheckBox1()->isChecked());
  file->close();
  if (!curve.ok) {
    core::LogFileProblem(path, curve.error);
    return false;
  }

  Module1::id = std::move(curve.id);
  Module1::od = std::move(curve.od);
  core::RebuildOriginalTable();
  core::SampleOriginalAtStepLevels();
  core::RebuildCorrectedTable();
  loaded = true;
  return true;
}

void Window1::OpenCurve() {
  const QColor originalColour = platform::HSV(0, 0, 0.5);
  if (!OpenCurvefile()) {
    platform::Dialogs::MsgBox(QString::fromUtf8(kOpenFailed));
    return;
  }

  // After an accepted measurement the corrected curve is the measurement
  // seen through the new original curve (whose table OpenCurvefile built),
  // not the curve sampled at the steps. DrawCurve rebuilds both tables.
  if (scanflg) core::CorrectFromStepPercents();
  forgetEditorUndo();
  DrawCurve(plot()->graphics(), originalColour);
}

bool Window1::SaveCurvefile() {
  if (fname.isEmpty()) fname = core::DefaultFileName(platform::Clock::Now());
  const QString suggested =
      TextUtilities::ConvertToSystemEncoding(QFile::encodeName(fname)) + QStringLiteral(".acv");
  const QString path =
      platform::Dialogs::GetSaveFile(this, CurveFileTypes(), suggested, QStringLiteral("acv"));
  if (path.isEmpty()) return false;

  // On any failure an existing file stays as it was.
  const bool qtrMode = CheckBox1()->isChecked();
  QString why;
  const bool saved = core::SaveWhole(
      path,
      [qtrMode](QIODevice& file) {
        return core::WriteCurve(file, Module1::id2, Module1::od2, qtrMode);
      },
      &why);
  if (!saved) core::LogFileProblem(path, why);
  return saved;
}

void Window1::saveCurve() {
  if (!SaveCurvefile()) platform::Dialogs::MsgBox(QString::fromUtf8(kSaveFailed));
}
