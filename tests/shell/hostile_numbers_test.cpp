// Numbers at and beyond what the analyses can carry, typed into the real program: each is
// refused with the allowed range, or shown in full with a right verdict; no screen ever
// holds NaN, Inf or a field flagged as not a number.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace talpore {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::Screen;

const std::string kDomainLine =
    "Valore non ammesso: il modulo deve essere compreso tra 1E-30 e 1E+30.";

// Removes a run's record folder however the test ends.
struct RunCleanup {
  const ProgramRun& run;
  ~RunCleanup() {
    std::error_code ignored;
    std::filesystem::remove_all(run.directory, ignored);
  }
};

std::string Trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

// The first thing on a screen that a number should never look like, or "".
std::string NonFiniteText(const Screen& screen) {
  for (const std::string& row : screen.rows) {
    for (const char* bad : {"NaN", "Inf", "********"}) {
      if (row.find(bad) != std::string::npos) return row;
    }
    // "nan" or "inf" as words of their own ("infinito" is Italian).
    for (const char* bad : {"nan", "inf"}) {
      for (auto at = row.find(bad); at != std::string::npos; at = row.find(bad, at + 1)) {
        const bool letterAfter =
            at + 3 < row.size() && std::isalpha(static_cast<unsigned char>(row[at + 3]));
        if (!letterAfter) return row;
      }
    }
  }
  return "";
}

int FindRow(const Screen& s, const std::string& text) {
  for (int row = 1; row <= static_cast<int>(s.rows.size()); ++row) {
    if (s.Row(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// The last screen holding `text`, or nullptr.
const Screen* LastWith(const ProgramRun& run, const std::string& text) {
  for (auto it = run.screens.rbegin(); it != run.screens.rend(); ++it) {
    if (FindRow(*it, text) != 0) return &*it;
  }
  return nullptr;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string keys;
  for (const std::string& line : lines) keys += line + "\n";
  return keys;
}

std::string Entry(const std::vector<std::string>& num, const std::vector<std::string>& den,
                  const std::string& gain) {
  std::vector<std::string> lines = {"1", std::to_string(num.size() - 1)};
  lines.insert(lines.end(), num.begin(), num.end());
  lines.push_back(std::to_string(den.size() - 1));
  lines.insert(lines.end(), den.begin(), den.end());
  lines.push_back(gain);
  lines.push_back("S");
  return Lines(lines);
}

struct HostileCase {
  const char* name;
  std::string keys;
  // Texts that must stand on some recorded screen (a row's text, trimmed, contains it).
  std::vector<std::string> shown;
};

TEST(HostileNumbers, EachIsRefusedOrShownWithARightVerdict) {
  const std::string hundredZeros(299, '0');
  const std::string quit = "0\n0\n0\n0\n";
  const HostileCase cases[] = {
      // Refused at entry, with the allowed range; the next answer is taken.
      {"numerator 1E300",
       Lines({"1", "0", "1E300", "1", "1", "1", "1", "1", "S"}) + "2\n0\n0\n",
       {kDomainLine, "Guadagno statico =  1.0000."}},
      {"denominator coefficient 5E-324",
       Lines({"1", "0", "1", "2", "5E-324", "1", "1E300", "1", "1", "1", "S"}) + "2\n0\n0\n",
       {kDomainLine, "Guadagno statico =  1.0000."}},
      {"largest double as H",
       Entry({"1"}, {"1", "1"}, "1.7976931348623157E308\n2") + "2\n0\n0\n",
       {kDomainLine, "Guadagno statico =  2.0000."}},
      {"just past the bounds",
       Entry({"1.0000001E30\n1"}, {"1", "9.99E-31\n4"}, "1E31\n1") + "2\n0\n0\n",
       {kDomainLine, "Guadagno statico =  0.2500."}},
      // A coefficient typed as 1 and 299 zeros is refused whole, never cut to 1E+254.
      {"a line over the limit",
       Entry({"1" + hundredZeros + "\n3"}, {"1", "1"}, "1") + "2\n0\n0\n",
       {"Guadagno statico =  3.0000."}},
      {"a NUL inside a line",
       Entry({std::string("1\0"
                          "5",
                          3) +
              "\n7"},
             {"1", "1"}, "1") +
           "2\n0\n0\n",
       {"Guadagno statico =  7.0000."}},
      // The bounds themselves are accepted and every figure is shown in its field.
      {"1E30/(s + 1E30), H = 1E30, open loop",
       Entry({"1E30"}, {"1", "1E30"}, "1E30") + "2\n0\n0\n",
       {"Guadagno del blocco proporzionale di retroazione H(s) :  1.000E+30",
        "-1.00E+30  0.00E+00j  1.00E+30  1.00E+00", "La FDT è asintoticamente stabile.",
        "Guadagno statico =  1.000E+30."}},
      {"1E30/(s + 1E30), H = 1E30, closed loop",
       Entry({"1E30"}, {"1", "1E30"}, "1E30") + "3\n0\n0\n",
       {"-1.00E+60  0.00E+00j  1.00E+60  1.00E+00", "La FDT è asintoticamente stabile.",
        "Guadagno statico =  0.0000."}},
      {"1E30/(s + 1E-30): a static gain of 1E+60",
       Entry({"1E30"}, {"1", "1E-30"}, "1") + "2\n0\n0\n",
       {"-1.00E-30  0.00E+00j  1.00E-30  1.00E+00", "Guadagno statico =  1.000E+60."}},
      // Roots 1E-30 and 1E+60 apart; |G(j1)| = 1E-30, so -600 dB and -90°.
      {"1/(1E-30 s^2 + 1E30 s + 1), table",
       Entry({"1"}, {"1E-30", "1E30", "1"}, "1") + "2\n2\n1\n1\nN\n" + quit,
       {"-1.00E-30  0.00E+00j  1.00E-30  1.00E+00", "-1.00E+60  0.00E+00j  1.00E+60  1.00E+00",
        " 1.000E+00   -6.000E+02   -9.000E+01"}},
      // |G(j1)| = 1E60/|j + 1E30| = 1E30: +600 dB, not a ceiling.
      {"1E30/(s + 1E30), H = 1E30, table",
       Entry({"1E30"}, {"1", "1E30"}, "1E30") + "2\n2\n1\n1\nN\n" + quit,
       {" 1.000E+00    6.000E+02   -5.730E-29"}},
      // The range's smallest pulsation has the same domain.
      {"pulsation 1E-31",
       Entry({"1"}, {"1", "1"}, "1") + "2\n2\n1E-31\n1E-30\n1\nN\n" + quit,
       {kDomainLine, " 1.000E-30    0.000E+00   -5.730E-29"}},
      // Residue 1E30 at the pole -1E-30: the fractions stay in their columns.
      {"1E30/(s + 1E-30), impulse",
       Entry({"1E30"}, {"1", "1E-30"}, "1") + "4\n1\n1\n2\n\n" + quit,
       {" 1.00000E+30                 1.000E+30      0      0.000*t", " (s +     0.000)^1"}},
      {"sine amplitude 1E40",
       Entry({"1"}, {"1", "1"}, "1") + "4\n1\n3\n1E40\n2\n1E31\n3\n2\n\n" + quit,
       {kDomainLine}},
      {"locus gain 1E-31",
       Entry({"1"}, {"1", "1"}, "1") + "6\n1\n1E-31\n1000\n\n" + quit,
       {kDomainLine}},
      {"duration 1E300",
       Entry({"1"}, {"1", "1"}, "1") + "4\n1\n2\n3\n1E300\n4\n\nN\n" + quit,
       {kDomainLine}},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunProgram(c.keys);
    const RunCleanup cleanup{run};
    EXPECT_EQ(run.exitCode, 0) << run.stdErr;
    for (const Screen& s : run.screens) EXPECT_EQ(NonFiniteText(s), "");
    for (const std::string& text : c.shown) EXPECT_NE(LastWith(run, text), nullptr) << text;
  }
}

// A refused long line leaves no wrapped echo behind: the prompt row is asked again alone.
TEST(HostileNumbers, TheEchoOfARefusedLongLineIsGone) {
  const std::string longLine(200, '9');
  const ProgramRun run =
      RunProgram(Lines({"1", "0", longLine + "x", "1", "1", "1", "1", "1", "S", "0"}));
  const RunCleanup cleanup{run};
  ASSERT_EQ(run.exitCode, 0) << run.stdErr;
  // The second wait at the leading coefficient: rows 7.. of the screen are blank again.
  int asked = 0;
  for (const Screen& s : run.screens) {
    if (Trimmed(s.Row(6)) != "Comunica il coefficiente del termine di 0° grado :") continue;
    ++asked;
    for (int row = 7; row <= 17; ++row) EXPECT_EQ(Trimmed(s.Row(row)), "") << row;
  }
  EXPECT_EQ(asked, 2);
}

// Random sessions with numbers drawn near and beyond the domain's bounds, the charts and
// tables of every analysis asked for: no recorded screen may show a non-finite value.
// The keys follow the program where they can: after a number the domain refuses comes
// one it takes, so most sessions reach the tables and charts; a refused range or an
// unexpected screen just shifts the rest of the keys, as a hostile user would.
class HostileSession {
 public:
  explicit HostileSession(unsigned seed) : random_(seed) {}

  std::string Write() {
    Entry();
    const int actions = Pick(4, 16);
    for (int i = 0; i < actions; ++i) {
      if (Pick(0, 7) == 0) Entry();
      const int choice = Pick(2, 6);
      Line(std::to_string(choice));
      if (choice <= 3) Frequency();
      if (choice == 4 || choice == 5) Time();
      if (choice == 6) Locus();
    }
    for (int i = 0; i < 8; ++i) Line("0");
    return keys_;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  void Line(const std::string& text) { keys_ += text + "\n"; }
  const std::string& From(const std::vector<std::string>& list) {
    return list[Pick(0, static_cast<int>(list.size()) - 1)];
  }
  // A number of the domain's edges, or one beyond them followed by one it takes.
  void Number(bool nonZero, bool positive) {
    static const std::vector<std::string> taken = {"1E30",
                                                   "-1E30",
                                                   "1E-30",
                                                   "-1E-30",
                                                   "9.99E29",
                                                   "1.01E-30",
                                                   "1E29",
                                                   "3",
                                                   "-2",
                                                   "0.5",
                                                   "1",
                                                   "0",
                                                   "1E15",
                                                   "1E-15",
                                                   "7E20",
                                                   "-4E-25",
                                                   "123456789012345678901234567890"};
    static const std::vector<std::string> refused = {"1E300",
                                                     "1E-300",
                                                     "5E-324",
                                                     "1.7976931348623157E308",
                                                     "1E31",
                                                     "1E999",
                                                     std::string(300, '1'),
                                                     std::string("1\0"
                                                                 "2",
                                                                 3),
                                                     "1E-31"};
    if (Pick(0, 3) == 0) {
      Line(From(refused));
      Line(positive ? "1" : "-1");
      return;
    }
    const std::string& value = From(taken);
    const bool ok = (!nonZero || value != "0") && (!positive || (value != "0" && value[0] != '-'));
    Line(value);
    if (!ok) Line("1");
  }
  void Entry() {
    const int n = Pick(0, 7);
    const int m = Pick(std::max(n, 1), 7);
    Line("1");
    Line(std::to_string(n));
    Number(true, false);
    for (int i = 1; i <= n; ++i) Number(false, false);
    Line(std::to_string(m));
    Number(true, false);
    for (int i = 1; i <= m; ++i) Number(false, false);
    Number(true, true);
    Line("S");
  }
  void Frequency() {
    Line(std::to_string(Pick(1, 2)));
    Number(true, true);
    Line(std::to_string(Pick(1, 6)));
    for (int i = 0; i < 15; ++i) Line("S");
    Line("0");
  }
  void Time() {
    Line("1");
    const int kind = Pick(1, 3);
    Line(std::to_string(kind));
    if (kind == 3) {
      Number(true, true);
      Number(true, true);
    }
    Line("2");
    for (int i = 0; i < 4; ++i) Line("");
    Line("3");
    Number(true, true);
    Line("");
    for (int i = 0; i < 7; ++i) Line("S");
    Line("0");
  }
  void Locus() {
    Line(std::to_string(Pick(1, 2)));
    Line(From({"1000", "1", "0.001", "1E-30", "500"}));
    Line("");
    Line("0");
  }

  std::mt19937 random_;
  std::string keys_;
};

TEST(HostileNumbers, RandomSessionsNeverShowANonFiniteValue) {
  // How far the sessions got, for the test report: screens of each kind and charts.
  int reports = 0, frequencyTables = 0, fractionPages = 0, stepTables = 0, charts = 0;
  for (unsigned seed = 1; seed <= 120; ++seed) {
    const ProgramRun run = RunProgram(HostileSession(seed).Write());
    const RunCleanup cleanup{run};
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << "seed " << seed << ": " << run.stdErr;
    for (std::size_t i = 0; i < run.screens.size(); ++i) {
      const Screen& s = run.screens[i];
      ASSERT_EQ(NonFiniteText(s), "") << "seed " << seed << " screen " << i + 1;
      reports += FindRow(s, "I poli della FDT valgono :") != 0;
      frequencyTables += FindRow(s, "pulsazione     modulo") != 0;
      fractionPages += FindRow(s, "Frazioni parziali :") != 0;
      stepTables += FindRow(s, "VALORI DELLA RISPOSTA AL GRADINO") != 0;
    }
    charts += static_cast<int>(run.charts.size());
  }
  RecordProperty("reports", reports);
  RecordProperty("frequency_tables", frequencyTables);
  RecordProperty("fraction_pages", fractionPages);
  RecordProperty("step_tables", stepTables);
  RecordProperty("charts", charts);
}

}  // namespace
}  // namespace talpore
