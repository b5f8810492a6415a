#include "shell/intro.h"

#include <array>
#include <string>
#include <string_view>

namespace talpore {
namespace {

std::string Pad(std::string_view left, std::string_view right, int width) {
  std::string line(left);
  // Both texts are ASCII, so bytes are columns.
  line.append(width - left.size() - right.size(), ' ');
  line += right;
  return line;
}

std::string HorizontalRule(int length) {
  std::string rule;
  for (int i = 0; i < length; ++i) rule += "─";
  return rule;
}

constexpr std::array<std::string_view, 14> kIntroBody = {
    "  Questo  programma permette di analizzare i sistemi lineari e stazionari, sia",
    "  come risposta nel tempo ai segnali canonici (impulso, gradino, sinusoide) di",
    "  ingresso che sotto forma di risposta in frequenza.                          ",
    "  La prima cosa da fare è  introdurre la funzione di trasferimento del sistema",
    "  che  si vuole analizzare, prima  quella relativa al ramo diretto  G(s) , poi",
    "  quella relativa alla linea di retroazione  H(s)  ( di tipo proporzionale ). ",
    "  Successivamente  si potrà  analizzare il  sistema sia nel  funzionamento  ad",
    "  anello aperto , sia in retroazione. Si faccia riferimento allo schema:      ",
    "                      input       ┌────────┐     output",
    "                      ─────>███──>┤  G(s)  ├───>┬─────>",
    "                          +  │-   └────────┘    │",
    "                             │    ┌────────┐    │",
    "                             └<───┤  H(s)  ├<───┘",
    "                                  └────────┘",
};

}  // namespace

void ShowBanner(Console& console) {
  console.SetWindow(1, 1, 80, 1);
  console.SetBackground(5);
  console.ClearWindow();
  console.WriteText(Pad(" Istituto Tecnico Industriale Statale - Bologna",
                        "Specializzazione Elettronica", 79));
}

void ShowIntro(Console& console) {
  console.SetWindow(1, 2, 80, 17);
  console.SetBackground(1);
  console.ClearWindow();
  console.WriteText("    TALPORE v.1.0  -  a cura del Laboratorio di Sistemi ed Automazione");
  console.NewLine();
  console.WriteText("    " + HorizontalRule(72));
  for (std::string_view line : kIntroBody) {
    console.NewLine();
    console.WriteText(line);
  }
}

}  // namespace talpore
