// JPEG scans through libjpeg(-turbo), read from a QIODevice.
//
// Rows are read one at a time into the picture. When the scan is to be
// shrunk, the decoder first scales by 1/2, 1/4 or 1/8 in the DCT domain as
// far as the result stays at least the target size (at 1/8 each pixel is the
// mean of its 8 x 8 block), and the rest is area-averaged. A warning from
// libjpeg that means missing or corrupt data refuses the file, as an error
// does: a damaged scan would otherwise be measured with its lost part filled
// in gray.

// jpeglib.h uses stdio's types without including it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <QByteArray>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "core/scaledcopy.h"
#include "core/scandecoder.h"
#include "core/scanimage.h"

namespace core {

namespace {

constexpr std::size_t kInputChunk = 64 * 1024;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

struct SourceManager {
  jpeg_source_mgr pub;
  QIODevice* device;
  JOCTET buffer[kInputChunk];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// libjpeg calls this as it decodes, once for every row of blocks of every
// scan: the first call in the scan past the limit refuses the file, leaving
// libjpeg the way an error does.
void CountScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans) return;
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "the JPEG file has more than %d scans",
                kMaxJpegScans);
  std::longjmp(err->jump, 1);
}

// Warnings that do not mean lost or corrupt image data.
bool Harmless(int code) {
  return code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC;
}

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  cinfo->err->num_warnings++;
  if (Harmless(cinfo->err->msg_code)) return;
  ErrorExit(cinfo);
}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  const qint64 n = src->device->read(reinterpret_cast<char*>(src->buffer), kInputChunk);
  if (n <= 0) {
    // The data end early: libjpeg's own readers insert an end marker and warn,
    // which refuses the file here.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = static_cast<std::size_t>(n);
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
  while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    (void)FillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// The orientation tag (0x0112) of IFD 0 of an EXIF block, or 1.
int ExifOrientation(const JOCTET* data, unsigned size) {
  if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return 1;
  const JOCTET* tiff = data + 6;
  const std::size_t length = size - 6;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    little = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    little = false;
  } else {
    return 1;
  }
  const auto u16 = [&](std::size_t at) -> uint32_t {
    return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
  };
  const auto u32 = [&](std::size_t at) -> uint32_t {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  const std::size_t ifd = u32(4);
  if (ifd + 2 > length) return 1;
  const uint32_t entries = u16(ifd);
  for (uint32_t i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
    if (entry + 12 > length) return 1;
    if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
      const uint32_t value = u16(entry + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

// Everything that lives across a longjmp lives here, outside the frames it
// jumps over.
struct JpegState {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  std::unique_ptr<SourceManager> src;
  bool created = false;
  bool gray = false;
  bool cmyk = false;
  bool adobe = false;
  int orientation = 1;
};

// Each of these runs libjpeg calls that may longjmp back; they hold nothing
// that needs destroying.
bool ReadHeaderGuarded(JpegState* s) {
  if (setjmp(s->err.jump)) return false;
  jpeg_create_decompress(&s->cinfo);
  s->created = true;
  // Progressive files keep every coefficient; let them take no more than a
  // decoded page may.
  s->cinfo.mem->max_memory_to_use = static_cast<long>(kMaxDecodedBytes);
  s->cinfo.progress = &s->progress;
  s->cinfo.src = &s->src->pub;
  jpeg_save_markers(&s->cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&s->cinfo, TRUE);
  for (jpeg_saved_marker_ptr m = s->cinfo.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1) {
      const int o = ExifOrientation(m->data, m->data_length);
      if (o != 1) {
        s->orientation = o;
        break;
      }
    }
  }
  return true;
}

bool DecodeGuarded(JpegState* s, int width, int height, std::unique_ptr<PictureRows>* rows,
                   std::vector<JSAMPLE>* cmykRow) {
  if (setjmp(s->err.jump)) return false;
  jpeg_decompress_struct& c = s->cinfo;
  const J_COLOR_SPACE in = c.jpeg_color_space;
  s->gray = in == JCS_GRAYSCALE;
  s->cmyk = in == JCS_CMYK || in == JCS_YCCK;
  s->adobe = c.saw_Adobe_marker;
  if (s->gray) {
    c.out_color_space = JCS_GRAYSCALE;
  } else if (s->cmyk) {
    c.out_color_space = JCS_CMYK;
  } else {
    c.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  }
  // The coarsest DCT scaling that still gives at least the target size.
  c.scale_num = 1;
  for (unsigned denom : {8u, 4u, 2u, 1u}) {
    c.scale_denom = denom;
    jpeg_calc_output_dimensions(&c);
    if (int(c.output_width) >= width && int(c.output_height) >= height) break;
  }
  jpeg_start_decompress(&c);
  rows->reset(new PictureRows(int(c.output_width), int(c.output_height),
                              s->gray ? RowFormat::Gray8 : RowFormat::Rgb32, width, height));
  if ((*rows)->isNull()) return true;
  if (s->cmyk) cmykRow->resize(std::size_t(c.output_width) * 4);
  while (c.output_scanline < c.output_height) {
    JSAMPROW line = s->cmyk ? cmykRow->data() : reinterpret_cast<JSAMPROW>((*rows)->row());
    if (jpeg_read_scanlines(&c, &line, 1) != 1) return false;
    if (s->cmyk) {
      auto* out = reinterpret_cast<QRgb*>((*rows)->row());
      const JSAMPLE* p = cmykRow->data();
      for (JDIMENSION x = 0; x < c.output_width; ++x, p += 4) {
        // Adobe writes its inks inverted: 255 is no ink.
        const auto ink = [&](int i) { return s->adobe ? 255u - p[i] : unsigned{p[i]}; };
        out[x] = InksToRgb(ink(0), ink(1), ink(2), ink(3));
      }
    }
    (*rows)->rowDone();
  }
  // Reads to the end marker, so that damage after the last row refuses too.
  jpeg_finish_decompress(&c);
  return true;
}

class JpegDecoder final : public ScanDecoder {
 public:
  explicit JpegDecoder(QIODevice& device) : device_(&device), start_(device.pos()) {
    state_ = std::make_unique<JpegState>();
    state_->cinfo.err = jpeg_std_error(&state_->err.pub);
    state_->err.pub.error_exit = ErrorExit;
    state_->err.pub.emit_message = EmitMessage;
    state_->err.message[0] = '\0';
    state_->progress = {};
    state_->progress.progress_monitor = CountScans;
    state_->src = std::make_unique<SourceManager>();
    SourceManager& src = *state_->src;
    src.device = &device;
    src.pub.init_source = InitSource;
    src.pub.fill_input_buffer = FillInputBuffer;
    src.pub.skip_input_data = SkipInputData;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = TermSource;
    src.pub.next_input_byte = nullptr;
    src.pub.bytes_in_buffer = 0;
  }
  ~JpegDecoder() override {
    if (state_->created) jpeg_destroy_decompress(&state_->cinfo);
  }

  bool readHeader(ScanHeader* header, QString* error) override {
    if (!ReadHeaderGuarded(state_.get())) {
      *error = reason();
      return false;
    }
    if (!dataFillPage()) {
      *error = QStringLiteral("the JPEG data are too short for a page of %1 x %2 pixels")
                   .arg(state_->cinfo.image_width)
                   .arg(state_->cinfo.image_height);
      return false;
    }
    header->width = int(state_->cinfo.image_width);
    header->height = int(state_->cinfo.image_height);
    header->orientation = state_->orientation;
    headerRead_ = true;
    return true;
  }

  QImage decode(int width, int height, QString* error) override {
    if (!headerRead_) {
      *error = QStringLiteral("the JPEG header was not read");
      return QImage();
    }
    headerRead_ = false;
    std::unique_ptr<PictureRows> rows;
    std::vector<JSAMPLE> cmykRow;
    if (!DecodeGuarded(state_.get(), width, height, &rows, &cmykRow)) {
      *error = reason();
      return QImage();
    }
    if (!rows || rows->isNull()) {
      *error = QStringLiteral("not enough memory for the picture");
      return QImage();
    }
    QImage picture = rows->take();
    // Where the DCT scaling alone gave the size, gray rows came in as they
    // are; a picture smaller than stored is of depth 32 all the same.
    const jpeg_decompress_struct& c = state_->cinfo;
    if ((JDIMENSION(width) != c.image_width || JDIMENSION(height) != c.image_height) &&
        picture.format() != QImage::Format_RGB32) {
      picture = picture.convertToFormat(QImage::Format_RGB32);
      if (picture.isNull()) *error = QStringLiteral("not enough memory for the picture");
    }
    return picture;
  }

 private:
  QString reason() const {
    return state_->err.message[0] ? QString::fromLocal8Bit(state_->err.message)
                                  : QStringLiteral("the JPEG file cannot be read");
  }

  // Whether the file is long enough to hold the blocks of every component
  // of the page it declares. One that is not is damaged (cut short), or made
  // to cost far more to decode than it holds, and is refused before
  // anything is allocated for it.
  bool dataFillPage() const {
    const jpeg_decompress_struct& c = state_->cinfo;
    qint64 blocks = 0;
    for (int i = 0; i < c.num_components; ++i) {
      blocks += qint64{c.comp_info[i].width_in_blocks} * c.comp_info[i].height_in_blocks;
    }
    // The blocks the data could hold, without multiplying the device's size.
    const qint64 bytes = device_->size() - start_;
    return blocks / kJpegBlocksPerByte + (blocks % kJpegBlocksPerByte != 0 ? 1 : 0) <= bytes;
  }

  QIODevice* device_;
  qint64 start_;
  std::unique_ptr<JpegState> state_;
  bool headerRead_ = false;
};

}  // namespace

std::unique_ptr<ScanDecoder> MakeJpegDecoder(QIODevice& device) {
  return std::make_unique<JpegDecoder>(device);
}

}  // namespace core
