#pragma once
// What the session tells an output of the run, or any other observer of its frames, as
// the run goes. An output is one class of this kind, made where the session is made.
#include <string>

#include "common/frame_figures.h"
#include "common/zotling_events.h"

namespace zot {

class ZotlingBook;

class RunOutput {
 public:
  virtual ~RunOutput() = default;
  // Before the program starts; false with a message when the output cannot be made.
  virtual bool Start(std::string& /*error*/) { return true; }
  // A graphics mode was opened.
  virtual void ModeOpened() {}
  // The program reads a key, and may wait for it.
  virtual void KeyRead() {}
  // A frame boundary: the point just before a main-loop frame begins, before anything of
  // it happens, with the frames begun so far.
  virtual void FrameBoundary(long long /*framesBegun*/) {}
  // The frame is sure to run now; framesBegun does not count it yet.
  virtual void FrameBegun(long long /*framesBegun*/) {}
  // Whether FrameEnded wants the world's figures, which cost a look over the screen.
  virtual bool WantsFigures() const { return false; }
  // Whether FrameEnded is wanted without the figures.
  virtual bool WantsFrameEnds() const { return false; }
  // Whether the output reads the id book, which the session then keeps and hands over
  // before the run starts, with the reader of the live Zotlings' fields.
  virtual bool WantsZotlingBook() const { return false; }
  virtual void UseZotlingBook(const ZotlingBook& /*book*/, ZotlingReader /*read*/) {}
  // After UseZotlingBook, in a session that can never go back in its history: a life that
  // ended can change no more, and the output may free it from the book (ZotlingBook::Forget)
  // once it has written what it needs of it.
  virtual void SessionNeverGoesBack(ZotlingBook& /*book*/) {}
  // A frame has ended; figures is null unless WantsFigures. Each frame of the session's
  // timeline ends once, in order: going back in the history and playing the kept future
  // again tells none of its frames again.
  virtual void FrameEnded(long long /*framesBegun*/, const FrameFigures* /*figures*/) {}
  // Whether a file written as the run goes could not be written: the session then ends the
  // run, as a stop from outside would, and Finish says why.
  virtual bool Failed() const { return false; }
  // The session's timeline holds no more the frames after this many, which were told: a key
  // cut a new branch there, or the run ended there, at a frame gone back to. Frames after it
  // that the session plays anew end again, in order.
  virtual void DropFramesAfter(long long /*framesBegun*/) {}
  // The run has ended, however it ended: the output is written; false with a message.
  virtual bool Finish(std::string& /*error*/) { return true; }
};

}  // namespace zot
