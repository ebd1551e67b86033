// The shell's "open" verb fails, and says so, for a file that is not there or whose kind no
// program opens.
#include <gtest/gtest.h>

#include "app/core/shell_open.h"
#include "invoice_fixture.h"

namespace {

TEST(WindowsShellOpen, NothingToOpenIsAFailure) {
  testsupport::TempFolder folder;
  testsupport::WriteFile(folder / "sem-programa.extrair-sem-tipo", "x");
  EXPECT_FALSE(app::OpenWithShell(folder / "nao-existe.xlsx"));
  EXPECT_FALSE(app::OpenWithShell(folder / "sem-programa.extrair-sem-tipo"));
  EXPECT_FALSE(app::OpenWithShell(""));
}

}  // namespace
