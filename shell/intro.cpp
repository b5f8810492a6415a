/*
 * Draws the two parts of the opening screen: a banner with one text at each end, and below it the
 * heading, rule, text and block diagram. Each function sets its own window and background, so
 * either can be called alone to repaint its part.
 */
#include "shell/intro.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace talpore {
namespace {

std::string Pad(std::string_view left, std::string_view right, int width) {
  std::string line(left);
  // Widths are display columns, not bytes: texts of 3 and 4 columns in width 10 get 3 blanks
  // between them; texts too long still get one.
  line.append(std::max(1, width - DisplayWidth(left) - DisplayWidth(right)), ' ');
  line += right;
  return line;
}

std::string HorizontalRule(int length) {
  std::string rule;
  // Appended as a string because the character takes several bytes in UTF-8.
  for (int i = 0; i < length; ++i) rule += "─";
  return rule;
}

// The diagram under the introduction's text: symbols only, the same in every language.
constexpr std::array<std::string_view, 6> kDiagram = {
    "                      input       ┌────────┐     output",
    "                      ─────>███──>┤  G(s)  ├───>┬─────>",
    "                          +  │-   └────────┘    │",
    "                             │    ┌────────┐    │",
    "                             └<───┤  H(s)  ├<───┘",
    "                                  └────────┘",
};

}  // namespace

void ShowBanner(Console& console, const Texts& texts) {
  console.SetWindow(1, 1, 80, 1);
  console.SetBackground(5);
  console.ClearWindow();
  console.WriteText(Pad(texts(TextId::BannerSchool), texts(TextId::BannerCourse), 79));
}

void ShowIntro(Console& console, const Texts& texts) {
  // Ends at row 17, just above the main menu's first row, 18.
  console.SetWindow(1, 2, 80, 17);
  console.SetBackground(1);
  console.ClearWindow();
  console.WriteText(texts(TextId::IntroHeading));
  console.NewLine();
  console.WriteText("    " + HorizontalRule(72));
  for (std::string_view line : SplitLines(texts(TextId::IntroText))) {
    console.NewLine();
    console.WriteText(line);
  }
  for (std::string_view line : kDiagram) {
    console.NewLine();
    console.WriteText(line);
  }
}

}  // namespace talpore
