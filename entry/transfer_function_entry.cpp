#include "entry/transfer_function_entry.h"

#include <string>

#include "platform/format.h"
#include "platform/shortest_scientific.h"
#include "screens/convert.h"
#include "screens/table_question.h"
#include "screens/title_bar.h"

namespace talpore {
namespace {

constexpr int kMaxDegree = 7;

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The title underlined from its first letter to its last.
void WriteHeading(Console& console, std::string_view title) {
  const int blanks = static_cast<int>(title.find_first_not_of(' '));
  console.ClearWindow();
  console.WriteText(title);
  console.NewLine();
  console.WriteText(std::string(blanks, ' ') + Repeat("─", DisplayWidth(title) - blanks));
  console.NewLine();
}

// The columns of a prompt's row.
constexpr int kRowWidth = 80;

// What stays on a prompt's row once its answer is taken. An echo that wrapped past the row
// (blanks before the number, or a number of many digits) would leave its tail on the rows
// below, which the next questions do not clear: the row is written again with the answer
// without its leading blanks or, when that is still too wide, with `shortForm`.
void KeepAnswerOnItsRow(Console& console, std::string_view prompt, std::string_view line,
                        const std::string& shortForm) {
  const int promptWidth = DisplayWidth(prompt);
  if (promptWidth + DisplayWidth(line) <= kRowWidth) return;
  console.EraseEcho();
  const std::size_t first = line.find_first_not_of(' ');
  std::string shown(line.substr(first == std::string_view::npos ? line.size() : first));
  if (promptWidth + DisplayWidth(shown) > kRowWidth) shown = shortForm;
  console.WriteText(shown);
  console.NewLine();
}

std::string ShortRealText(Real value) {
  std::string text = ShortestScientific(value);
  for (char& c : text) c = c == 'e' ? 'E' : c;
  return text;
}

// One real entry on its own row of the work window, asked again until `accepts` takes
// it. A number outside the domain is refused with the allowed range on the row below,
// which goes again with the answer; the echo of a refused line never stays behind.
template <typename Accepts>
Real AskRealOnRow(Session& session, int row, const std::string& prompt, Accepts accepts) {
  Console& console = session.console;
  bool domainLineShown = false;
  for (;;) {
    console.MoveCursor(1, row);
    console.DeleteLine();
    if (domainLineShown) {
      console.DeleteLine();  // the range line had moved up into the prompt row
      console.MoveCursor(1, row + 1);
      console.WriteText(session.texts(TextId::EntryDomainLine));
      console.MoveCursor(1, row);
    }
    console.WriteText(prompt);
    session.model.inputLine = console.ReadLine();
    const RealEntry entry = ParseRealEntry(session.model.inputLine);
    session.model.valCode = entry.value ? 0 : 1;
    if (entry.value && accepts(*entry.value)) {
      KeepAnswerOnItsRow(console, prompt, session.model.inputLine, ShortRealText(*entry.value));
      if (domainLineShown) {
        console.MoveCursor(1, row + 1);
        console.DeleteLine();
      }
      return *entry.value;
    }
    console.EraseEcho();
    const bool domainLineDue = DomainIsTheBound(entry, session.model.inputLine, accepts);
    if (domainLineShown && !domainLineDue) {
      console.MoveCursor(1, row + 1);
      console.DeleteLine();
    }
    domainLineShown = domainLineDue;
  }
}

Real AskCoefficient(Session& session, int row, int power, bool nonZero) {
  const std::string prompt = session.texts(TextId::CoefficientPrompt, {FormatInteger(power)});
  return AskRealOnRow(session, row, prompt, [nonZero](Real v) { return !nonZero || v != 0.0; });
}

void EnterPolynomial(Session& session, int minDegree, int& degree, CoeffArray& coefficients) {
  Console& console = session.console;
  SystemModel& model = session.model;
  for (;;) {
    console.MoveCursor(1, 3);
    console.DeleteLine();
    if (model.degreeFloorFlag == 0) minDegree = 1;
    const std::string prompt(session.texts(TextId::DegreePrompt, {FormatInteger(minDegree)}));
    console.WriteText(prompt);
    const std::string line = console.ReadLine();
    const auto value = ParseInteger(line);
    if (value && *value >= minDegree && *value <= kMaxDegree) {
      degree = static_cast<int>(*value);
      KeepAnswerOnItsRow(console, prompt, line, FormatInteger(degree));
      break;
    }
    console.EraseEcho();
  }
  console.NewLine();
  coefficients[0] = AskCoefficient(session, 5, degree, true);
  for (int i = 1; i <= degree; ++i) {
    coefficients[i] = AskCoefficient(session, 5 + i, degree - i, false);
  }
}

void EnterFeedbackGain(Session& session) {
  session.model.feedbackGain =
      AskRealOnRow(session, 14, std::string(session.texts(TextId::FeedbackGainPrompt)),
                   [](Real v) { return v > 0; });
}

char AskConfirmation(Session& session) {
  Console& console = session.console;
  console.SetWindow(1, 17, 80, 17);
  for (;;) {
    console.ClearWindow();
    console.WriteText(session.texts(TextId::ConfirmPrompt));
    const char typed = console.ReadChar();
    const char known = YesNoAnswer(session.texts, typed);
    session.model.answerChar = known != 0 ? known : typed;
    if (known != 0) return Console::UpperCase(known);
  }
}

void OpenWorkArea(Console& console) {
  console.SetWindow(1, 2, 80, 17);
  console.SetBackground(1);
  console.ClearWindow();
}

}  // namespace

void ClearAnalysisTables(SystemModel& model) {
  model.num.fill(0);
  model.den.fill(0);
  model.zeroPulsation.fill(0);
  model.polePulsation.fill(0);
  for (int i = 0; i <= 10; ++i) {
    model.outNum.coef[i] = Complex{};
    model.outDen.coef[i] = Complex{};
  }
  for (int i = 1; i <= 10; ++i) {
    model.realPoles[i] = Complex{};
    model.complexPoles[i] = Complex{};
  }
  for (auto& row : model.realResidues) row.fill(0);
  for (auto& row : model.complexResidues) row.fill(Complex{});
}

void EnterTransferFunction(Session& session) {
  Console& console = session.console;
  SystemModel& model = session.model;
  ClearAnalysisTables(model);
  ShowTitleBar(console, session.texts(TextId::EntryTitle));
  OpenWorkArea(console);
  for (;;) {
    WriteHeading(console, session.texts(TextId::NumeratorHeading));
    model.degreeFloorFlag = 1;
    model.minDegreeArg = 0;
    EnterPolynomial(session, model.minDegreeArg, model.numDegree, model.num);
    model.degreeFloorFlag = model.numDegree;
    WriteHeading(console, session.texts(TextId::DenominatorHeading));
    model.minDegreeArg = model.numDegree;
    EnterPolynomial(session, model.minDegreeArg, model.denDegree, model.den);
    EnterFeedbackGain(session);
    ShowTransferFunction(console, session.texts, model.numDegree, model.denDegree, model.num,
                         model.den, model.feedbackGain);
    const char answer = AskConfirmation(session);
    OpenWorkArea(console);
    if (answer == 'S') return;
  }
}

}  // namespace talpore
