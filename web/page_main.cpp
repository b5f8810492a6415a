// Program start in the web page: the same Session and main loop as in the terminal, with
// the page as keyboard, screen and chart window.
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "model/system_model.h"
#include "numeric/random_source.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/web/page_host.h"
#include "screens/session.h"
#include "shell/main_loop.h"

// The page passes the language it shows as "--lang CODE"; anything else is the default.
const talpore::Texts& PageLanguage(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) != "--lang") continue;
    if (const talpore::Texts* texts = talpore::TextsFor(argv[i + 1])) return *texts;
  }
  return talpore::DefaultTexts();
}

int main(int argc, char** argv) {
  using namespace talpore;
  const Texts& texts = PageLanguage(argc, argv);
  PageKeySource keys;
  PageScreen screen;
  Console console(keys, &screen);
  PageChartDisplay display;
  // The graphics surface holds a 300 KB framebuffer: on the heap, not the stack.
  const auto graphics = std::make_unique<Graphics>(display, console);
  const auto model = std::make_unique<SystemModel>();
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
