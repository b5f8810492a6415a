#pragma once
// The tests' one owner of a temporary folder, under the name some of them use.
#include "tests/support/temp_folder.h"

namespace talpore::testing {

using ScratchFolder = TempFolder;

}  // namespace talpore::testing
