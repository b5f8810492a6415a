#pragma once
// What every screen works with: the model, the console, the graphics screen and the
// root finder's random source. Built by main.
#include "model/system_model.h"
#include "numeric/random_source.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace talpore {

struct Session {
  SystemModel& model;
  Console& console;
  Graphics& graphics;
  RandomSource& random;
};

}  // namespace talpore
