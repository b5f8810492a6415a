#pragma once
// What every screen works with: the model, the console, the graphics screen, the
// root finder's random source and the texts of the language chosen. Built by main.
#include "model/system_model.h"
#include "numeric/random_source.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "texts/texts.h"

namespace talpore {

struct Session {
  SystemModel& model;
  Console& console;
  Graphics& graphics;
  RandomSource& random;
  const Texts& texts = DefaultTexts();
};

}  // namespace talpore
