// The time-response screens, typed into the real program.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace talpore {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::Screen;

std::string Trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

// Keys of the entry of N(s)/D(s) (coefficients from the highest power) and H, confirmed.
std::string Entry(const std::vector<std::string>& num, const std::vector<std::string>& den,
                  const std::string& gain = "1") {
  std::string keys = "1\n" + std::to_string(num.size() - 1) + "\n";
  for (const auto& c : num) keys += c + "\n";
  keys += std::to_string(den.size() - 1) + "\n";
  for (const auto& c : den) keys += c + "\n";
  return keys + gain + "\nS\n";
}

const std::string kFirstOrder = Entry({"1"}, {"1", "1"});

// Every recorded text screen in the order of the waits, charts skipped.
std::vector<Screen> AllScreens(const ProgramRun& run) {
  std::vector<std::filesystem::path> texts;
  for (const auto& f : std::filesystem::directory_iterator(run.directory / "rec")) {
    if (f.path().extension() == ".txt") texts.push_back(f.path());
  }
  std::sort(texts.begin(), texts.end());
  std::vector<Screen> screens;
  for (const auto& t : texts) {
    auto attr = t;
    attr.replace_extension(".attr");
    screens.push_back({testing::SplitLines(testing::ReadWhole(t)),
                       testing::SplitLines(testing::ReadWhole(attr))});
  }
  return screens;
}

std::vector<std::filesystem::path> AllCharts(const ProgramRun& run) {
  std::vector<std::filesystem::path> charts;
  for (const auto& f : std::filesystem::directory_iterator(run.directory / "rec")) {
    if (f.path().extension() == ".png") charts.push_back(f.path());
  }
  std::sort(charts.begin(), charts.end());
  return charts;
}

// n screen columns from column x (1-based) of a UTF-8 row.
std::string Columns(const std::string& row, int x, int n) {
  std::size_t start = 0;
  const auto advance = [&](std::size_t i) {
    const unsigned char c = row[i];
    return i + (c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4);
  };
  for (int column = 1; column < x && start < row.size(); ++column) start = advance(start);
  std::size_t end = start;
  for (int i = 0; i < n && end < row.size(); ++i) end = advance(end);
  return row.substr(start, end - start);
}

bool Shows(const Screen& s, int row, const std::string& text) {
  return s.Row(row).find(text) != std::string::npos;
}

const Screen* LastWith(const std::vector<Screen>& screens, int row, const std::string& text) {
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    if (Shows(*it, row, text)) return &*it;
  }
  return nullptr;
}

int CountWith(const std::vector<Screen>& screens, int row, const std::string& text) {
  return static_cast<int>(std::count_if(screens.begin(), screens.end(),
                                        [&](const Screen& s) { return Shows(s, row, text); }));
}

constexpr const char* kMissingInput = "      MANCA LA FUNZIONE DI INGRESSO   !";

TEST(TimeScreens, SubMenuRefusalsAndTheMissingInputBox) {
  // 7 and "x" are refused; 2 and 3 before an input show the box; 0 ends the loop.
  const ProgramRun run = RunProgram(kFirstOrder + "\n4\n7\nx\n2\n\n3\n\n0\n0\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto screens = AllScreens(run);
  const Screen* menu = LastWith(screens, 20, "1 - scelta del tipo di ingresso.");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Trimmed(menu->Row(1)), "                     RISPOSTA NEL TEMPO AD ANELLO APERTO");
  EXPECT_EQ(Trimmed(menu->Row(21)), "2 - residui e antitrasformate.");
  EXPECT_EQ(Trimmed(menu->Row(22)), "3 - oscillogramma.");
  EXPECT_EQ(Trimmed(menu->Row(23)), "0 - ritorno al menu precedente.");
  EXPECT_EQ(menu->Row(25).substr(0, 25), "Comunica la tua scelta : ");
  EXPECT_EQ(menu->Attr(1, 20), "e5");
  EXPECT_EQ(CountWith(screens, 10, kMissingInput), 2);
  const Screen* box = LastWith(screens, 10, kMissingInput);
  EXPECT_EQ(box->Row(10).substr(18, 39), kMissingInput);
  EXPECT_EQ(Trimmed(box->Row(12)).substr(18), "... premi il tasto INVIO per continuare ...");
  // Refusals redraw the menu: the typed 7 and x are not left on the prompt row.
  EXPECT_EQ(CountWith(screens, 25, "Comunica la tua scelta : 7"), 0);

  // 0 at once: no box, straight back to the main menu.
  const auto direct = AllScreens(RunProgram(kFirstOrder + "\n4\n0\n0\n"));
  EXPECT_EQ(CountWith(direct, 10, "MANCA LA FUNZIONE"), 0);
  EXPECT_EQ(Trimmed(direct.back().Row(24)), "0 - fine elaborazione, ritorno al DOS.");
}

TEST(TimeScreens, InputChoiceAndSinePrompts) {
  const ProgramRun run =
      RunProgram(kFirstOrder + "\n4\n1\n0\n4\n\n3\n0\n-2\nabc\n2\n0\n-2\nxyz\n0.001\n0\n0\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto screens = AllScreens(run);
  const Screen* input = LastWith(screens, 20, "1 - impulso unitario.");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Trimmed(input->Row(21)), "2 - gradino unitario.");
  EXPECT_EQ(Trimmed(input->Row(22)), "3 - sinusoide di ampiezza e pulsazione desiderate.");
  EXPECT_EQ(Trimmed(input->Row(25)), "Comunica la tua scelta :");
  EXPECT_EQ(CountWith(screens, 20, "1 - impulso unitario."), 4);  // 0, 4 and the blank line refused
  const std::string amplitude = "Ampiezza della sinusoide, > 0           : ";
  const std::string pulsation = "Pulsazione della sinusoide [rad/s], > 0 : ";
  EXPECT_EQ(CountWith(screens, 21, amplitude),
            4 + 4);  // four amplitude waits, then kept during four pulsation waits
  const Screen* last = LastWith(screens, 23, pulsation);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(Trimmed(last->Row(21)), amplitude + "2");
  EXPECT_EQ(Trimmed(last->Row(23)), Trimmed(pulsation));
  EXPECT_EQ(CountWith(screens, 23, pulsation), 4);
  // Accepted: the sub-menu comes back, and 2 now shows the fractions (no box).
  EXPECT_EQ(CountWith(screens, 10, "MANCA LA FUNZIONE"), 0);
}

// The partial-fraction page of G(s) with the given input keys ("1\n" impulse ...).
Screen FractionsPage(const std::string& entry, const std::string& input) {
  const ProgramRun run = RunProgram(entry + "\n4\n1\n" + input + "2\n");
  const auto screens = AllScreens(run);
  const Screen* page = LastWith(screens, 2, "  Frazioni parziali :");
  return page ? *page : Screen{};
}

TEST(TimeScreens, FractionsOfARealPoleAndOfTheOrigin) {
  const Screen simple = FractionsPage(kFirstOrder, "1\n");
  ASSERT_FALSE(simple.rows.empty());
  EXPECT_EQ(simple.Row(2).substr(0, 47), "  Frazioni parziali :        Antitrasformate : ");
  EXPECT_EQ(Trimmed(simple.Row(4)), "       1.000                     1.000      0     -1.000*t");
  EXPECT_EQ(Trimmed(simple.Row(5)), " ─────────────────         ───────────── * t * e");
  EXPECT_EQ(Trimmed(simple.Row(6)), " (s +     1.000)^1              0!");
  EXPECT_EQ(Trimmed(simple.Row(25)), "premi un tasto ...");
  EXPECT_EQ(simple.Attr(1, 25), "e5");
  EXPECT_EQ(simple.Attr(1, 4), "e1");

  const Screen cube = FractionsPage(Entry({"1"}, {"1", "0", "0", "0"}), "1\n");
  ASSERT_FALSE(cube.rows.empty());
  EXPECT_EQ(Trimmed(cube.Row(4)), "       1.000                    1.000       2");
  EXPECT_EQ(Trimmed(cube.Row(5)), "     ─────────             ───────────── * t");
  EXPECT_EQ(Trimmed(cube.Row(6)), "        s^3                     2!");
  EXPECT_EQ(Trimmed(cube.Row(8)), "");  // the zero coefficients are not shown
}

TEST(TimeScreens, DirectTermsOfEitherSign) {
  const Screen positive = FractionsPage(Entry({"1", "2"}, {"1", "1"}), "1\n");
  ASSERT_FALSE(positive.rows.empty());
  EXPECT_EQ(Trimmed(positive.Row(4)), "     1.000                      1.000*δ(t)");
  EXPECT_EQ(Trimmed(positive.Row(6)), "       1.000                     1.000      0     -1.000*t");
  // (-2s + 1)/(s + 3) = -2 + 7/(s + 3)
  const Screen negative = FractionsPage(Entry({"-2", "1"}, {"1", "3"}), "1\n");
  ASSERT_FALSE(negative.rows.empty());
  EXPECT_EQ(Trimmed(negative.Row(4)), "    -2.000                     -2.000*δ(t)");
  EXPECT_EQ(Trimmed(negative.Row(6)), "       7.000                     7.000      0     -3.000*t");
}

TEST(TimeScreens, FractionsOfASinusoidIntoAFirstOrderSystem) {
  const Screen page = FractionsPage(kFirstOrder, "3\n1\n1\n");
  ASSERT_FALSE(page.rows.empty());
  EXPECT_EQ(Trimmed(page.Row(4)), "       0.500                     0.500      0     -1.000*t");
  EXPECT_EQ(Trimmed(page.Row(8)), " -0.500*s+(  0.500)                 0.000*t  0");
  EXPECT_EQ(Trimmed(page.Row(9)),
            " ──────────────────────      0.707*e       *t *sin(  1.000*t +(-45.000)°)");
  EXPECT_EQ(Trimmed(page.Row(10)), " (s²+  0.00*s+  1.00)^1");
}

TEST(TimeScreens, RepeatedPairAmplitudeCarriesTheFactorial) {
  // G = 4(s + 1)/((s + 0.5)² + 4)³, impulse: the term of t² shows M/2!, the value the
  // oscillogram sums (coefficients from the reference fixture: 0.125 + 0.03125j).
  const Screen page = FractionsPage(
      Entry({"4", "4"}, {"1", "3", "15.75", "26.5", "66.9375", "54.1875", "76.765625"}), "1\n");
  ASSERT_FALSE(page.rows.empty());
  const double m = 2.0 * std::hypot(0.125, 0.03125);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%7.3f*e", m / 2.0);
  EXPECT_EQ(Columns(page.Row(5), 28, 9), expected);
  EXPECT_EQ(Columns(page.Row(4), 35, 12), " -0.500*t  2");
  EXPECT_EQ(Trimmed(page.Row(6)), " (s²+  1.00*s+  4.25)^3");
}

TEST(TimeScreens, FivePagesWorthOfTermsAndThePrompt) {
  // 1/s⁴ with a step: one term 1/s⁵; 1/(s+1)^4 with a step: five terms, the fifth alone on page 2.
  const ProgramRun run = RunProgram(Entry({"1"}, {"1", "4", "6", "4", "1"}) + "\n4\n1\n2\n2\nxx");
  const auto screens = AllScreens(run);
  const int pages = CountWith(screens, 2, "  Frazioni parziali :");
  EXPECT_EQ(pages, 2);
  const Screen* second = LastWith(screens, 2, "  Frazioni parziali :");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Trimmed(second->Row(6)), "        s^1                     0!");
  EXPECT_EQ(Trimmed(second->Row(8)), "");

  // 1/(s+1)³ with a step: four terms fill the page, then an empty page and the prompt.
  const auto four = AllScreens(RunProgram(Entry({"1"}, {"1", "3", "3", "1"}) + "\n4\n1\n2\n2\nxx"));
  EXPECT_EQ(CountWith(four, 2, "  Frazioni parziali :"), 2);
  const Screen* empty = LastWith(four, 2, "  Frazioni parziali :");
  ASSERT_NE(empty, nullptr);
  for (int row = 3; row <= 24; ++row) EXPECT_EQ(Trimmed(empty->Row(row)), "") << row;
  EXPECT_EQ(Trimmed(empty->Row(25)), "premi un tasto ...");

  const Screen fifth = FractionsPage(Entry({"1"}, {"1", "0", "0", "0", "0"}), "2\n");
  ASSERT_FALSE(fifth.rows.empty());
  EXPECT_EQ(Trimmed(fifth.Row(6)), "        s^5                     4!");
}

TEST(TimeScreens, ResiduesThatCannotBeComputedAreReported) {
  // Every number at the edge of the entry domain: the pole near -1E+60 makes N(p) overflow.
  const std::string keys = Entry({"1E30", "0", "0", "0", "0", "0", "0"},
                                 {"1E-30", "1E30", "0", "0", "0", "0", "0", "1"}, "1E30") +
                           "4\n1\n1\n2\n\n3\n\n0\n0\n";
  const ProgramRun run = RunProgram(keys);
  EXPECT_EQ(run.exitCode, 0);
  const auto screens = AllScreens(run);
  const Screen* page = LastWith(screens, 2, "  Frazioni parziali :");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Trimmed(page->Row(4)),
            "IMPOSSIBILE CALCOLARE I RESIDUI: DIVISIONE PER ZERO O OVERFLOW");
  EXPECT_NE(LastWith(screens, 10, "IMPOSSIBILE CALCOLARE I RESIDUI !"), nullptr);
  EXPECT_TRUE(AllCharts(run).empty());
  EXPECT_EQ(CountWith(screens, 25, "durata risposta"), 0);
}

// Palette indices of a recorded chart.
std::vector<std::vector<int>> ReadChart(const std::filesystem::path& path) {
  std::vector<std::vector<int>> pixels;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return pixels;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return {};
  }
  png_init_io(png, f);
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  const int width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  png_bytepp rows = png_get_rows(png, info);
  for (int y = 0; y < height; ++y) pixels.emplace_back(rows[y], rows[y] + width);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return pixels;
}

TEST(TimeScreens, DurationEntryAndTheStepOscillogram) {
  const ProgramRun run = RunProgram(kFirstOrder + "\n4\n1\n2\n3\n0\n-1\nx\n4\n\nN\n0\n0\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto screens = AllScreens(run);
  EXPECT_EQ(CountWith(screens, 25, "durata risposta ( tempo in [s], >0 ) : "), 4);
  const auto charts = AllCharts(run);
  ASSERT_EQ(charts.size(), 1u);
  const auto px = ReadChart(charts[0]);
  ASSERT_EQ(px.size(), 480u);
  ASSERT_EQ(px[0].size(), 640u);
  // tMin = -0.4, tMax = 4, vMin = -(1 - e^-4)/10, vMax = 1.1.
  const double vMin = -(1.0 - std::exp(-4.0)) / 10.0;
  const auto column = [](double t) {
    return static_cast<int>(std::lround((t + 0.4) * 520 / 4.4 + 80));
  };
  const auto row = [&](double v) {
    return static_cast<int>(std::lround((v - vMin) * -420 / (1.1 - vMin) + 450));
  };
  EXPECT_EQ(px[30][300], 12);  // frame, light red
  EXPECT_EQ(px[450][300], 12);
  EXPECT_EQ(px[240][80], 12);
  EXPECT_EQ(px[240][600], 12);
  EXPECT_EQ(px[row(0.05)][column(2.05)], 3);     // the cyan plot area between grid lines
  EXPECT_EQ(px[row(0.0)][column(2.05)], 15);     // the time axis
  EXPECT_EQ(px[row(0.55)][column(0.0)], 1);      // the thick blue step edge at t = 0
  EXPECT_EQ(px[row(1.0)][column(2.05)], 1);      // the blue step line at 1
  EXPECT_EQ(px[row(1.0) + 1][column(2.05)], 1);  // three pixels thick
  EXPECT_EQ(px[row(1.0 - std::exp(-2.0))][column(2.0)], 14);  // the output at t = 2, yellow
  EXPECT_EQ(px[row(1.0 - std::exp(-3.0))][column(3.0)], 14);
  EXPECT_EQ(px[5][5], 0);
}

TEST(TimeScreens, StepTablePages) {
  // The seventh question ends the table on S as on N.
  for (const char* lastAnswer : {"N", "s"}) {
    const ProgramRun ends =
        RunProgram(kFirstOrder + "\n4\n1\n2\n3\n4\n\nS\nS\nS\nS\nS\nS\n" + lastAnswer + "\n0\n0\n");
    EXPECT_EQ(ends.exitCode, 0) << lastAnswer;
    EXPECT_EQ(CountWith(AllScreens(ends), 25, "Vuoi vedere gli altri valori ?"), 7) << lastAnswer;
  }
  // "n" after the first page ends it at once.
  const ProgramRun early = RunProgram(kFirstOrder + "\n4\n1\n2\n3\n4\n\nn\n0\n0\n");
  EXPECT_EQ(early.exitCode, 0);
  EXPECT_EQ(CountWith(AllScreens(early), 25, "Vuoi vedere gli altri valori ?"), 1);

  const ProgramRun run =
      RunProgram(kFirstOrder + "\n4\n1\n2\n3\n4\n\nS\nx\ns\nS\nS\nS\nS\nN\n0\n0\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto screens = AllScreens(run);
  const std::string question = "Vuoi vedere gli altri valori ? (S/N) : ";
  std::vector<const Screen*> pages;
  for (const Screen& s : screens) {
    if (Shows(s, 25, question)) pages.push_back(&s);
  }
  ASSERT_EQ(pages.size(), 8u);  // seven pages, the "x" asked again on the second
  const Screen& first = *pages[0];
  EXPECT_EQ(Trimmed(first.Row(1)), "                  VALORI DELLA RISPOSTA AL GRADINO UNITARIO");
  EXPECT_EQ(Trimmed(first.Row(2)),
            "t [s]         risposta      t [s]         risposta      t [s]         risposta");
  EXPECT_EQ(first.Row(4).substr(0, 10), " 0.000E+00");
  EXPECT_EQ(first.Row(4).substr(14, 10), " 0.000E+00");
  EXPECT_EQ(first.Row(4).substr(28, 10), " 2.000E-01");
  EXPECT_EQ(first.Row(4).substr(42, 10), " 1.813E-01");  // 1 - e^-0.2
  EXPECT_EQ(first.Row(23).substr(56, 10), " 5.900E-01");
  EXPECT_EQ(first.Row(23).substr(70, 10), " 4.457E-01");  // 1 - e^-0.59
  const Screen& last = *pages.back();
  EXPECT_EQ(last.Row(4).substr(0, 10), " 3.600E+00");
  EXPECT_EQ(last.Row(4).substr(56, 10), " 4.000E+00");
  EXPECT_EQ(last.Row(4).substr(70, 10), " 9.817E-01");  // 1 - e^-4
  EXPECT_EQ(Trimmed(last.Row(5)).size(), 52u);          // the third pair holds sample 400 only
}

TEST(TimeScreens, ClosedLoopTitlesAndANewLoopNeedsANewInput) {
  const ProgramRun run = RunProgram(kFirstOrder + "\n5\n1\n1\n0\n5\n2\n\n0\n0\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto screens = AllScreens(run);
  EXPECT_NE(LastWith(screens, 1, "               RISPOSTA NEL TEMPO CON RETROAZIONE PROPORZIONALE"),
            nullptr);
  EXPECT_EQ(CountWith(screens, 10, kMissingInput), 1);
}

}  // namespace
}  // namespace talpore

namespace talpore {
namespace {

int CountColour(const std::vector<std::vector<int>>& px, int colour) {
  int n = 0;
  for (const auto& row : px) n += static_cast<int>(std::count(row.begin(), row.end(), colour));
  return n;
}

TEST(TimeScreens, ImpulseChartHasNoInputCurveAndNoTable) {
  const ProgramRun run = RunProgram(kFirstOrder + "\n4\n1\n1\n3\n4\n\n0\n0\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto charts = AllCharts(run);
  ASSERT_EQ(charts.size(), 1u);
  const auto px = ReadChart(charts[0]);
  ASSERT_EQ(px.size(), 480u);
  EXPECT_EQ(CountColour(px, 1), 0);
  EXPECT_GT(CountColour(px, 14), 100);
  EXPECT_EQ(CountWith(AllScreens(run), 25, "Vuoi vedere gli altri valori ?"), 0);
}

TEST(TimeScreens, SineChartDrawsTheInputCurve) {
  // sin t into 1/(s + 1) for 10 s: the output stays below 1, the value range is -1.1..1.1.
  const ProgramRun run = RunProgram(kFirstOrder + "\n4\n1\n3\n1\n1\n3\n10\n\n0\n0\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto charts = AllCharts(run);
  ASSERT_EQ(charts.size(), 1u);
  const auto px = ReadChart(charts[0]);
  ASSERT_EQ(px.size(), 480u);
  const auto column = [](double t) {
    return static_cast<int>(std::lround((t + 1.0) * 520 / 11.0 + 80));
  };
  const auto row = [](double v) {
    return static_cast<int>(std::lround((v + 1.1) * -420 / 2.2 + 450));
  };
  // y = 0.5 e^-t + 0.5 (sin t - cos t): at t = 1.55 input and output are well apart, and
  // both are drawn over the grid.
  const double t = 1.55;
  EXPECT_EQ(px[row(std::sin(t))][column(t)], 1);
  EXPECT_EQ(px[row(0.5 * std::exp(-t) + 0.5 * (std::sin(t) - std::cos(t)))][column(t)], 14);
  EXPECT_EQ(CountWith(AllScreens(run), 25, "Vuoi vedere gli altri valori ?"), 0);
}

}  // namespace
}  // namespace talpore
