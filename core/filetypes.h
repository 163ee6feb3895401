#pragma once
// The file types the program declares to the system: the two chart-scan
// picture types and the curve file type. Dialog filters and drop targets
// refer to them by Name.

#include <memory>

#include "platform/base/filetype.h"

namespace FileTypes1 {

extern std::unique_ptr<platform::FileType> pJpeg;
extern std::unique_ptr<platform::FileType> pImageTiff;
extern std::unique_ptr<platform::FileType> pApplicationCurve;

// Makes the three types, in the order JPEG, TIFF, curve. Called once at
// start-up, before the application object exists.
void Create();
// Releases them in the same order; afterwards all three are null.
void Release();

}  // namespace FileTypes1
