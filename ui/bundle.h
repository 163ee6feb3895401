#pragma once
// The pictures and the cursor that ship with the program, each loaded on the
// first call that finds its file and then kept for the whole run: every
// caller gets the same object, so a mask given to the icon picture is seen by
// every later user. While a file is missing (or unreadable) every call looks
// again and returns null, so a file that appears later is picked up.
//
// They are read from the folder "resources" beside the executable, or else
// from the installed data folder.

#include <QCursor>
#include <QString>
#include <memory>

#include "platform/base/picture.h"

namespace Bundle {

// The 128 x 128 program icon ("Gradimet.png").
platform::PicturePtr IconPicture();
// The icon's mask, same size ("GradimetMask.png").
platform::PicturePtr IconMaskPicture();
// The step-chart diagram with reference points 1, 2 and 3 ("sgs.png").
platform::PicturePtr sgs();
// The crosshair cursor ("cross2.png", hot spot at its centre), or null.
std::shared_ptr<QCursor> cross2();

// The folder the files are read from, or an empty string when there is none.
QString ResourcesFolder();

// Drops the cached cursor; runs when the application object goes away, since
// a cursor must not outlive it.
void ReleaseCursor();

// --- Test seam ---------------------------------------------------------
// Reads the files from this folder instead (an empty string goes back to
// the usual places).
void setResourcesFolderForTesting(const QString& folder);
// Empties every cache.
void resetCachesForTesting();

}  // namespace Bundle
