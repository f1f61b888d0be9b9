#pragma once
// --record: an animated GIF of the run. A picture is taken just before every Nth
// main-loop frame begins, whenever a key is read while the text screen is shown and it
// changed since the last picture (so that a recording starts at the title), and at the
// end. Every picture fills a 640 x 480 canvas: the 320 x 200 mode doubled, the others as
// they are, with the mode's palette.
#include <cstdint>
#include <string>

#include "port/outputs/output_files.h"
#include "port/outputs/run_output.h"

struct GifFileType;

namespace zot {

class Recording final : public RunOutput {
 public:
  Recording(std::string path, long long every);
  bool Start(std::string& error) override;
  void KeyRead() override;
  void FrameBegun(long long framesBegun) override;
  bool Failed() const override { return fault_ != 0; }
  // Takes the last picture and puts the file in place.
  bool Finish(std::string& error) override;

 private:
  void TakePicture();

  StreamedFile file_;
  long long every_;
  GifFileType* gif_ = nullptr;
  int fault_ = 0;                // as StreamedFile::PutInPlace takes it
  std::uint64_t pictureOf_ = 0;  // the screen's change count at the last picture
};

}  // namespace zot
