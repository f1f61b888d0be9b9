#include "port/outputs/recording.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/console.h"
#include "gfx/devices.h"
#include "gfx/graph.h"
#include "port/outputs/output_files.h"
#include "port/outputs/screen_picture.h"

namespace zot {

namespace {
constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 480;
constexpr int kDelayCentiseconds = 4;

GifFileType* gif = nullptr;
std::string target;
std::string temporary;
long long pictureEvery = 1;
bool failed = false;

void TakePicture() {
  if (gif == nullptr || failed) {
    return;
  }
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, 0);
  std::vector<GifColorType> colours;
  const GraphicsScreen& s = Graphics();
  if (s.open) {
    const int scale = s.width * 2 <= kCanvasWidth && s.height * 2 <= kCanvasHeight ? 2 : 1;
    for (int y = 0; y < s.height * scale && y < kCanvasHeight; ++y) {
      for (int x = 0; x < s.width * scale && x < kCanvasWidth; ++x) {
        canvas[static_cast<std::size_t>(y) * kCanvasWidth + x] =
            s.pixels[static_cast<std::size_t>(y / scale) * s.width + x / scale];
      }
    }
    for (int i = 0; i < s.colours; ++i) {
      colours.push_back({Level8(s.palette[i][0]), Level8(s.palette[i][1]), Level8(s.palette[i][2])});
    }
  } else {
    std::vector<std::uint8_t> text;
    RenderTextIndexed(Console, text);
    std::memcpy(canvas.data(), text.data(), text.size());
    for (const auto& c : kTextColours) {
      colours.push_back({c[0], c[1], c[2]});
    }
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = kDelayCentiseconds;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  bool ok = map != nullptr &&
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, kCanvasWidth, kCanvasHeight, false, map) == GIF_OK;
  for (int y = 0; ok && y < kCanvasHeight; ++y) {
    ok = EGifPutLine(gif, &canvas[static_cast<std::size_t>(y) * kCanvasWidth], kCanvasWidth) == GIF_OK;
  }
  GifFreeMapObject(map);
  failed = !ok;
  ScreenChangedSinceRecorded = false;
}
}  // namespace

bool StartRecording(const std::string& path, long long every, std::string& error) {
  target = path;
  temporary = TemporaryPathFor(path);
  pictureEvery = every < 1 ? 1 : every;
  int code = 0;
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  gif = fd < 0 ? nullptr : EGifOpenFileHandle(fd, &code);
  if (gif == nullptr) {
    if (fd >= 0) {
      close(fd);
      std::remove(temporary.c_str());
    }
    error = "cannot write " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  EGifSetGifVersion(gif, true);
  // The colour tables go with each picture; the canvas has none of its own.
  if (EGifPutScreenDesc(gif, kCanvasWidth, kCanvasHeight, 8, 0, nullptr) != GIF_OK) {
    error = "cannot write " + path;
    return false;
  }
  // Loop the animation for ever.
  const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, sizeof application, application);
  EGifPutExtensionBlock(gif, sizeof loop, loop);
  EGifPutExtensionTrailer(gif);
  return true;
}

bool Recording() { return gif != nullptr; }

void RecordFrameStart(long long framesBegun) {
  if (gif != nullptr && framesBegun % pictureEvery == 0) {
    TakePicture();
  }
}

void RecordTextScreen() {
  if (gif != nullptr && !Graphics().open && ScreenChangedSinceRecorded) {
    TakePicture();
  }
}

bool FinishRecording(std::string& error) {
  if (gif == nullptr) {
    return true;
  }
  if (ScreenChangedSinceRecorded) {
    TakePicture();
  }
  int code = 0;
  errno = 0;
  const bool closed = EGifCloseFile(gif, &code) == GIF_OK;
  gif = nullptr;
  return PutInPlace(temporary, target, !failed && closed, error);
}

}  // namespace zot
