#include "shell/title_screen.h"

#include "gfx/codepage852.h"
#include "gfx/console.h"
#include "gfx/devices.h"
#include "gfx/dos_keys.h"
#include "gfx/graph.h"
#include "gfx/keyboard.h"
#include "gfx/runtime.h"
#include "gfx/svga256_start.h"
#include "gfx/wait_path.h"
#include "shell/main_loop.h"
#include "shell/world.h"

namespace zot {

namespace {
constexpr char kSmilingFace = 1;
constexpr char kHeart = 3;
constexpr char kClub = 5;
constexpr char kRightArrow = 26;
constexpr char kLeftRightArrow = 29;

void WriteTitle() {
  GotoXY(19, 8);
  Write(Cp852("ZOTLINGS   ver. "));
  Write(Shell().VersionText);
  WriteLn();
  GotoXY(19, 9);
  WriteLn(Cp852("Sztuczne życie: Zotlingi jedzą, rodzą się i walczą"));
  GotoXY(19, 10);
  WriteLn(Cp852("Współczesna wersja programu z czasów DOS-a"));
  GotoXY(9, 13);
  WriteLn(Cp852("Numery 0,1,2,3...9 zmiana prędkości gry - 0 najszybsze"));
  GotoXY(9, 14);
  WriteLn(Cp852("Klawisze strzałki <- -> Zmiana badanego Zotlinga"));
  GotoXY(9, 15);
  WriteLn(Cp852("Spacja - Pauza"));
  GotoXY(9, 16);
  WriteLn(Cp852("Escape - Wyjście"));
  GotoXY(1, 18);
  Write(kSmilingFace);
  Write(Cp852(" -Liczba Zotlings  "));
  Write(kLeftRightArrow);
  Write(Cp852(" -Prędkość gry  # -Numer badanego Zotlinga"));
  WriteLn();
  GotoXY(1, 19);
  Write(kHeart);
  Write(Cp852(" -Wiek (im mniej tym starszy)  "));
  Write(kClub);
  Write(Cp852(" -Stan najedzenia Zotlinga (na minusie- głodny)  "));
  WriteLn();
  GotoXY(1, 20);
  Write(kRightArrow);
  Write(Cp852(" -Widok na Zotlinga  "));
  WriteLn();
  GotoXY(4, 22);
  WriteLn(Cp852("Naciśnij 1 aby rozpocząć nową grę w niskiej rozdzielczości."));
  GotoXY(4, 23);
  WriteLn(Cp852("Naciśnij 2 aby rozpocząć nową grę w wysokiej rozdzielczości."));
}
}  // namespace

void StartUp() {
  Shell().VersionText = "2.00";
  Randomize();
}

ZOT_WAIT_PATH void ShowTitleScreen() {
  World& world = Shell();
  SetCaptionDetail("");
  CloseGraph();
  ClrScr();
  TextColor(9);
  WriteTitle();
  do {
    world.LastKey = ReadKey();
  } while (world.LastKey != '1' && world.LastKey != '2' && world.LastKey != dos_keys::kEscape.code);
  if (world.LastKey == dos_keys::kEscape.code) {
    Halt(0);
  }
  if (world.LastKey == '1') {
    Open256ColourMode();
    return;
  }
  // High resolution, as the title promises: the built-in VGA driver in its 640 x 480
  // mode. Autodetection would pick svga256 again once it has been registered.
  world.GraphDriver = VGA;
  world.GraphMode = VGAHi;
  InitGraph(world.GraphDriver, world.GraphMode, " ");
}

}  // namespace zot
