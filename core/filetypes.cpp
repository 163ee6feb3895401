/*
 * Holds the three global file types as owned pointers. Create fills each with its name,
 * semicolon-separated extension list, type code and creator code, replacing any earlier objects,
 * and Release frees them.
 */
#include "core/filetypes.h"

namespace FileTypes1 {

std::unique_ptr<platform::FileType> pJpeg;
std::unique_ptr<platform::FileType> pImageTiff;
std::unique_ptr<platform::FileType> pApplicationCurve;

namespace {
// Each argument is converted from UTF-8 into the new type's matching field.
std::unique_ptr<platform::FileType> Make(const char* name, const char* extensions,
                                         const char* macType, const char* macCreator) {
  auto type = std::make_unique<platform::FileType>();
  type->Name = QString::fromUtf8(name);
  type->Extensions = QString::fromUtf8(extensions);
  type->MacType = QString::fromUtf8(macType);
  type->MacCreator = QString::fromUtf8(macCreator);
  return type;
}
}  // namespace

void Create() {
  pJpeg = Make("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw");
  pImageTiff = Make("image/tiff", ".jfx;.tif;.tiff", "TIFF", "????");
  pApplicationCurve = Make("application/curve", ".acv", "8BSC", "");
}

void Release() {
  pJpeg.reset();
  pImageTiff.reset();
  pApplicationCurve.reset();
}

}  // namespace FileTypes1
