#pragma once

#include <string>
#include <vector>

namespace app {

// The batch command's whole work for its arguments (UTF-8, the program's name left out): the
// help on standard output, every message on standard error, with a progress line when
// errorsIsTerminal. Returns the exit status that the help lists (3 for wrong or missing
// arguments).
int RunBatchCommand(const std::vector<std::string>& arguments, bool errorsIsTerminal);

}  // namespace app
