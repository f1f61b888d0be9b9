#include "port/displays/window_main_thread.h"

#include <chrono>
#include <optional>

#include "port/displays/inspector_panel.h"
#include "port/displays/sdl_dos_keys.h"
#include "port/displays/timeline_panel.h"
#include "port/displays/timeline_rule_marks.h"
#include "port/displays/window_keys.h"

namespace zot {

namespace {
constexpr int kIdleWaitMs = 100;
}  // namespace

void WakeMainThread() {
  // The event carries no data: its arrival ends the wait in ShowUntilStopped, which then looks at
  // the hand-off. SDL allows pushing events from other threads.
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
    // After the first event the queue is emptied, so a burst of mouse motions costs one drawing
    // and not one each.
    if (SDL_WaitEventTimeout(&event, wait)) {
      Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
    }
    // Asked after a timeout as well, so the last frame of a drag is sent even when the pointer
    // rests.
    GoTo(drag_.Due(std::chrono::steady_clock::now()));
    const HandedOver handed = handOff_.TakeHandedOver(shown_, timeline_);
    if (handed.timeline) window_.TimelineChanged();
    if (handed.rules) rulesPanel_.RulesInForce(*handed.rules);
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
    if (handed.notices) window_.SetNotices(*handed.notices);
    // A new timeline is kept but not drawn while its panel is hidden; showing the panel later sets
    // exposed_ by itself.
    if (handed.picture || (handed.timeline && handOff_.TimelineShown()) || handed.notices ||
        exposed_ || (handed.rules && rulesPanel_.Shown())) {
      Draw();
    }
  }
}

void WindowMainThread::Handle(const SDL_Event& event) {
  // Help comes first so that the key or click that closes it does nothing else.
  if (TakenByHelp(event)) return;
  const auto now = std::chrono::steady_clock::now();
  if (rulesPanel_.Handle(event)) {
    exposed_ = true;
    return;
  }
  switch (event.type) {
    case SDL_QUIT: handOff_.Closed(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) Point(std::nullopt);
      exposed_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Only a left press on the visible panel starts a timeline drag; other presses are the
      // inspector's.
      if (event.button.button == SDL_BUTTON_LEFT && handOff_.TimelineShown() &&
          layout_.panel.Holds(event.button.x, event.button.y)) {
        GoTo(drag_.Press(FrameUnder(event.button.x), now));
      } else {
        exposed_ |= inspector_.Press(event.button);
      }
      break;
    case SDL_MOUSEMOTION:
      // A drag goes on even when the pointer leaves the panel, until the button is let go.
      if (drag_.Dragging()) {
        GoTo(drag_.Move(FrameUnder(event.motion.x), now));
      } else {
        exposed_ |= inspector_.Move(event.motion);
      }
      Point(handOff_.TimelineShown() && layout_.panel.Holds(event.motion.x, event.motion.y)
                ? std::optional<int>(PanelColumnAt(layout_.panel, event.motion.x))
                : std::nullopt);
      ShowRuleChangeTipAt(event.motion.x, event.motion.y);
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
      // One text event may hold several characters, and so give several keystrokes.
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
  } else if (std::holds_alternative<ShowHelp>(own->action)) {
    drag_.Stop();
    SetHelpShown(true);
  } else if (std::holds_alternative<SwitchRulesPanel>(own->action)) {
    rulesPanel_.Switch();
    exposed_ = true;
  } else {
    SwitchTimeline();
  }
}

void WindowMainThread::SetHelpShown(bool shown) {
  helpShown_ = shown;
  exposed_ = true;
  handOff_.ShowHelp(shown);
}

bool WindowMainThread::TakenByHelp(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      if (!helpShown_) return helpClosedBy_ == event.key.keysym.scancode;  // its repeats
      const SDL_Keycode key = event.key.keysym.sym;
      const bool modifier = key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL ||
                            key == SDLK_RCTRL || key == SDLK_LALT || key == SDLK_RALT ||
                            key == SDLK_LGUI || key == SDLK_RGUI;
      if (!modifier) {
        SetHelpShown(false);
        helpClosedBy_ = event.key.keysym.scancode;
      }
      return true;
    }
    case SDL_KEYUP:
      if (helpClosedBy_ == event.key.keysym.scancode) helpClosedBy_.reset();
      return helpShown_;
    case SDL_TEXTINPUT: return helpShown_ || helpClosedBy_.has_value();
    case SDL_MOUSEBUTTONDOWN:
      if (!helpShown_) return false;
      SetHelpShown(false);
      return true;
    default: return false;
  }
}

void WindowMainThread::SwitchTimeline() {
  // The drag and the readout both depend on the panel, so they end before it is shown or hidden.
  drag_.Stop();
  Point(std::nullopt);
  handOff_.ShowTimeline(!handOff_.TimelineShown());
  exposed_ = true;
}

// The pointer over the panel's column, or away from the panel: its readout comes or goes.
void WindowMainThread::Point(std::optional<int> column) {
  // Motion within one column changes nothing, so it causes no drawing.
  if (column == pointer_) return;
  pointer_ = column;
  window_.PointAtTimeline(column);
  exposed_ = true;
}

// The rule changes marked under the pointer, over the timeline.
void WindowMainThread::ShowRuleChangeTipAt(int x, int y) {
  const bool over = handOff_.TimelineShown() && layout_.panel.Holds(x, y);
  const int column = over ? PanelColumnAt(layout_.panel, x) : 0;
  const std::string tip = over ? RuleChangesTextAt(timeline_, column) : std::string();
  if (window_.ShowRuleChangeTip(tip, column)) exposed_ = true;
}

// Needs a panel with a width: it is called for a press on the panel or during a drag begun there.
long long WindowMainThread::FrameUnder(int x) const {
  return TimelineFrameAt(timeline_, PanelColumnAt(layout_.panel, x));
}

void WindowMainThread::GoTo(std::optional<long long> frame) {
  if (frame) handOff_.Ask(FrameGoneTo{*frame});
}

void WindowMainThread::Apply(const WindowSettings& settings) {
  // Compared before settings_ is overwritten, so the window changes mode only when the setting
  // did.
  if (settings.fullscreen != settings_.fullscreen) window_.SetFullscreen(settings.fullscreen);
  settings_ = settings;
  exposed_ = true;
}

void WindowMainThread::Draw() {
  const bool timelineShown = handOff_.TimelineShown();
  // The order matters: Showing tells the inspector whether a world is shown and where, and
  // PanelShown and ShownPart rely on that. The inspector's panel is then added to the layout,
  // which is kept for placing the events that follow.
  layout_ = LayOutWindow(settings_, shown_.width, shown_.height, timelineShown);
  window_.ShowHelp(helpShown_);
  inspector_.Showing(shown_, layout_);
  if (inspector_.PanelShown()) AddInspectorPanel(layout_);
  window_.Draw(shown_, layout_, settings_.integerScale, timeline_, inspector_.ShownPart(),
               [this](SDL_Renderer* renderer) { inspector_.DrawOver(renderer, shown_, layout_); });
  exposed_ = false;
}

}  // namespace zot
