// Program start in the web page: the same Session and main loop as in the terminal, with
// the page as keyboard, screen and chart window.
#include <cstdio>
#include <exception>
#include <memory>

#include "model/system_model.h"
#include "numeric/random_source.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/web/page_host.h"
#include "screens/session.h"
#include "shell/main_loop.h"

int main() {
  using namespace talpore;
  PageKeySource keys;
  PageScreen screen;
  Console console(keys, &screen);
  PageChartDisplay display;
  // The graphics surface holds a 300 KB framebuffer: on the heap, not the stack.
  const auto graphics = std::make_unique<Graphics>(display, console);
  const auto model = std::make_unique<SystemModel>();
  ClockSeededRandom random;
  Session session{*model, console, *graphics, random};

  screen.Start();
  int code = 1;
  try {
    code = RunMainLoop(session);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "talpore: errore: %s\n", error.what());
  }
  screen.Finish(console.grid(), code);
  return code;
}
