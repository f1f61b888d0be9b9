#include "port/outputs/recording.h"

#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "gfx/devices.h"
#include "gfx/graph.h"
#include "gfx/platform_world.h"
#include "port/outputs/output_files.h"
#include "port/outputs/screen_picture.h"

namespace zot {

namespace {
constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 480;
// Hundredths of a second between pictures: 4 plays 25 pictures a second.
constexpr int kDelayCentiseconds = 4;

}  // namespace

Recording::Recording(std::string path, long long every)
    : file_(std::move(path)), every_(every < 1 ? 1 : every) {}

void Recording::TakePicture() {
  if (gif_ == nullptr || fault_ != 0) {
    return;
  }
  const ScreenPicture picture = TakeScreenPicture();
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, 0);
  const int w = picture.width;
  const int h = picture.height;
  const int scale = w * 2 <= kCanvasWidth && h * 2 <= kCanvasHeight ? 2 : 1;
  for (int y = 0; y < h * scale && y < kCanvasHeight; ++y) {
    for (int x = 0; x < w * scale && x < kCanvasWidth; ++x) {
      canvas[static_cast<std::size_t>(y) * kCanvasWidth + x] =
          picture.indices[static_cast<std::size_t>(y / scale) * w + x / scale];
    }
  }
  std::vector<GifColorType> colours;
  for (int c = 0; c < picture.colourCount; ++c) {
    colours.push_back({picture.colours[c][0], picture.colours[c][1], picture.colours[c][2]});
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = kDelayCentiseconds;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  errno = 0;
  bool ok = map != nullptr &&
            EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
            EGifPutImageDesc(gif_, 0, 0, kCanvasWidth, kCanvasHeight, false, map) == GIF_OK;
  for (int y = 0; ok && y < kCanvasHeight; ++y) {
    ok = EGifPutLine(gif_, &canvas[static_cast<std::size_t>(y) * kCanvasWidth], kCanvasWidth) ==
         GIF_OK;
  }
  if (!ok) fault_ = WriteFault();
  GifFreeMapObject(map);
  pictureOf_ = Platform().ScreenChanges;
}

bool Recording::Start(std::string& error) {
  const int fd = file_.Open(error);
  if (fd < 0) return false;
  int code = 0;
  gif_ = EGifOpenFileHandle(fd, &code);
  if (gif_ == nullptr) {
    close(fd);
    file_.PutInPlace(kFaultUntold, error);
    return false;
  }
  EGifSetGifVersion(gif_, true);
  // The colour tables go with each picture; the canvas has none of its own. The animation
  // loops for ever.
  const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  errno = 0;
  if (EGifPutScreenDesc(gif_, kCanvasWidth, kCanvasHeight, 8, 0, nullptr) != GIF_OK ||
      EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif_, sizeof application, application) != GIF_OK ||
      EGifPutExtensionBlock(gif_, sizeof loop, loop) != GIF_OK ||
      EGifPutExtensionTrailer(gif_) != GIF_OK) {
    fault_ = WriteFault();
    return Finish(error);
  }
  return true;
}

void Recording::FrameBegun(long long framesBegun) {
  // With a step of 10, pictures come at 0, 10, 20 frames begun, changed or not, which keeps the
  // playing speed even.
  if (gif_ != nullptr && framesBegun % every_ == 0) {
    TakePicture();
  }
}

void Recording::KeyRead() {
  if (gif_ != nullptr && !Graphics().open && Platform().ScreenChanges != pictureOf_) {
    TakePicture();
  }
}

bool Recording::Finish(std::string& error) {
  if (gif_ == nullptr) {
    return true;
  }
  if (Platform().ScreenChanges != pictureOf_) {
    TakePicture();
  }
  int code = 0;
  errno = 0;
  // Closing writes the trailer and what the stream still holds.
  if (EGifCloseFile(gif_, &code) != GIF_OK && fault_ == 0) fault_ = WriteFault();
  gif_ = nullptr;
  return file_.PutInPlace(fault_, error);
}

}  // namespace zot
