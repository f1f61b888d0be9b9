#include "port/displays/window_main_thread.h"

#include <chrono>
#include <optional>

#include "port/displays/inspector_panel.h"
#include "port/displays/sdl_dos_keys.h"
#include "port/displays/timeline_panel.h"
#include "port/displays/window_keys.h"

namespace zot {

namespace {
constexpr int kIdleWaitMs = 100;
}  // namespace

void WakeMainThread() {
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

void WindowMainThread::ShowUntilStopped() {
  Draw();  // a blank text screen until the program's thread hands the first picture over
  while (!handOff_.Stopping()) {
    SDL_Event event;
    // Until the next event, or until the newest frame dragged to is due.
    const int wait = drag_.MillisecondsToWait(std::chrono::steady_clock::now(), kIdleWaitMs);
    if (SDL_WaitEventTimeout(&event, wait)) {
      Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
    }
    GoTo(drag_.Due(std::chrono::steady_clock::now()));
    const HandedOver handed = handOff_.TakeHandedOver(shown_, timeline_);
    if (handed.timeline) window_.TimelineChanged();
    if (handed.inspection) {
      inspector_.Take(*handed.inspection);
      exposed_ = true;
    }
    if (handed.settings) {
      Apply(*handed.settings);
    }
    if (!handed.caption.empty()) {
      window_.SetTitle(handed.caption);
    }
    if (handed.picture || (handed.timeline && handOff_.TimelineShown()) || exposed_) {
      Draw();
    }
  }
}

void WindowMainThread::Handle(const SDL_Event& event) {
  const auto now = std::chrono::steady_clock::now();
  switch (event.type) {
    case SDL_QUIT: handOff_.Closed(); break;
    case SDL_WINDOWEVENT: exposed_ = true; break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && handOff_.TimelineShown() &&
          layout_.panel.Holds(event.button.x, event.button.y)) {
        GoTo(drag_.Press(FrameUnder(event.button.x), now));
      } else {
        exposed_ |= inspector_.Press(event.button);
      }
      break;
    case SDL_MOUSEMOTION:
      if (drag_.Dragging()) {
        GoTo(drag_.Move(FrameUnder(event.motion.x), now));
      } else {
        exposed_ |= inspector_.Move(event.motion);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && drag_.Dragging()) {
        GoTo(drag_.Release(FrameUnder(event.button.x), now));
      } else {
        exposed_ |= inspector_.Release(event.button);
      }
      break;
    case SDL_MOUSEWHEEL: exposed_ |= inspector_.Wheel(event.wheel); break;
    case SDL_MULTIGESTURE: exposed_ |= inspector_.Pinch(event.mgesture); break;
    case SDL_KEYDOWN: KeyDown(event.key); break;
    case SDL_TEXTINPUT:
      for (const Keystroke& key : DosKeysOfText(event.text.text)) handOff_.Typed(key);
      break;
    default: break;
  }
}

void WindowMainThread::KeyDown(const SDL_KeyboardEvent& event) {
  if (inspector_.Key(event)) {
    exposed_ = true;
    return;
  }
  const WindowKey* own = WindowKeyOf(event.keysym);
  if (own == nullptr) {
    if (const auto key = DosKeyOf(event.keysym.sym)) handOff_.Typed(*key);
    return;
  }
  if (event.repeat != 0 && !own->repeats) return;
  if (const auto* request = std::get_if<DisplayRequest>(&own->action)) {
    handOff_.Ask(*request);
  } else {
    SwitchTimeline();
  }
}

void WindowMainThread::SwitchTimeline() {
  drag_.Stop();
  handOff_.ShowTimeline(!handOff_.TimelineShown());
  exposed_ = true;
}

long long WindowMainThread::FrameUnder(int x) const {
  return TimelineFrameAt(timeline_, PanelColumnAt(layout_.panel, x));
}

void WindowMainThread::GoTo(std::optional<long long> frame) {
  if (frame) handOff_.Ask(FrameGoneTo{*frame});
}

void WindowMainThread::Apply(const WindowSettings& settings) {
  if (settings.fullscreen != settings_.fullscreen) window_.SetFullscreen(settings.fullscreen);
  settings_ = settings;
  exposed_ = true;
}

void WindowMainThread::Draw() {
  const bool timelineShown = handOff_.TimelineShown();
  layout_ = LayOutWindow(settings_, shown_.width, shown_.height, timelineShown);
  inspector_.Showing(shown_, layout_);
  if (inspector_.PanelShown()) AddInspectorPanel(layout_);
  window_.Draw(shown_, layout_, settings_.integerScale, timeline_, inspector_.ShownPart(),
               [this](SDL_Renderer* renderer) { inspector_.DrawOver(renderer, shown_, layout_); });
  exposed_ = false;
}

}  // namespace zot
