// Program start in the web page: the same Session and main loop as in the terminal, with
// the page as keyboard, screen and chart window.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/system_model.h"
#include "numeric/random_source.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/web/page_host.h"
#include "screens/session.h"
#include "shell/main_loop.h"
#include "web/page_session.h"

// The page's link, leave-page question and export follow the entered system.
EM_JS(void, PageSessionState, (const char* state), {
  Module.talporePage.sessionState(JSON.parse(UTF8ToString(state)));
});

namespace {

// A JSON string of plain text: numbers, option names and separators, and Italian words.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

std::string StateJson(const talpore::PageSessionLog& log) {
  std::string commands;
  for (const auto& args : log.Commands()) {
    std::string list;
    for (const auto& arg : args) list += (list.empty() ? "" : ",") + Quoted(arg);
    commands += (commands.empty() ? "[" : ",[") + list + "]";
  }
  return std::string("{\"entered\":") + (log.SystemEntered() ? "true" : "false") +
         ",\"link\":" + Quoted(log.Link()) + ",\"commands\":[" + commands + "]}";
}

std::vector<std::string> SplitAtCommas(const char* text) {
  std::vector<std::string> parts(1);
  for (const char* c = text; *c; ++c) {
    if (*c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += *c;
    }
  }
  return parts;
}

// The first chart after a load would otherwise pay for compiling the drawing and text
// code and for the colour buffer. Drawn on a surface of its own, shown nowhere.
void WarmUpCharts(talpore::PageChartDisplay& display, talpore::Console& console) {
  using namespace talpore;
  const auto scratch = std::make_unique<Graphics>(display, console);
  scratch->OpenGraphics();
  for (const int thickness : {1, 3}) {
    scratch->SetLineThickness(thickness);
    scratch->DrawLine(0, 0, 639, 479);
    scratch->DrawLine(0, 240, 639, 240);
    scratch->DrawLine(320, 0, 320, 479);
  }
  scratch->SetSolidFill(1);
  scratch->FillBar(10, 10, 100, 100);
  const std::string_view sample = "0123456789 .,:;-+*/()=<> eE dB Hz rad/s \u00e0\u00e8\u00e9\u00ec\u00f2\u00f9 AZaz";
  const std::pair<GraphicsFont, int> styles[] = {
      {GraphicsFont::Bitmap8x8, 1}, {GraphicsFont::Bitmap8x8, 2}, {GraphicsFont::SmallStroked, 0}};
  for (const auto& [font, size] : styles) {
    for (const TextDirection direction : {TextDirection::Horizontal, TextDirection::Vertical}) {
      scratch->SetTextStyle(font, direction, size);
      scratch->SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
      scratch->DrawText(320, 240, sample);
      (void)scratch->TextWidth(sample);
    }
  }
  display.WarmUp(scratch->framebuffer());
}

}  // namespace

extern "C" {

// Called by the page between two keys. Empty when the system of a link would pass the
// entry dialogue, otherwise why not, in the page's language; the page frees the text.
EMSCRIPTEN_KEEPALIVE char* talpore_check_link(const char* numerator, const char* denominator,
                                              const char* gain, const char* language) {
  const talpore::Texts* texts = talpore::TextsFor(language);
  const std::string why =
      talpore::CheckLinkSystem(SplitAtCommas(numerator), SplitAtCommas(denominator), gain,
                               texts != nullptr ? *texts : talpore::DefaultTexts());
  char* copy = static_cast<char*>(std::malloc(why.size() + 1));
  if (copy) std::memcpy(copy, why.c_str(), why.size() + 1);
  return copy;
}

}  // extern "C"

int main(int argc, char** argv) {
  using namespace talpore;
  // The page passes the language it shows as "--lang CODE".
  const Texts& texts = LanguageAsked(std::vector<std::string>(argv + 1, argv + argc));
  PageKeySource keys;
  PageScreen screen;
  Console console(keys, &screen);
  const auto model = std::make_unique<SystemModel>();
  PageSessionLog log(*model);
  screen.SetWaitHook([&log] {
    log.Observe();
    PageSessionState(StateJson(log).c_str());
  });
  PageChartDisplay display(keys, [&log] { return log.ChartName(); });
  // The graphics surface holds a 300 KB framebuffer: on the heap, not the stack.
  const auto graphics = std::make_unique<Graphics>(display, console);
  keys.SetWarmUpHook([&display, &console] { WarmUpCharts(display, console); });
  ClockSeededRandom random;
  Session session{*model, console, *graphics, random, texts};

  screen.Start();
  int code = 1;
  try {
    code = RunMainLoop(session);
  } catch (const std::exception& error) {
    std::fputs(texts(TextId::ProgramError, {error.what()}).c_str(), stderr);
  }
  screen.Finish(console.grid(), code);
  return code;
}
