// A report path that names one of the run's invoices through another spelling is still that
// invoice: letters in another case, the 8.3 short name, forward slashes, a hard link.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/core/report_target.h"
#include "invoice_fixture.h"
#include "windows_files.h"

namespace {

using testsupport::TempFolder;
using testsupport::Wide;
using testsupport::WriteFile;

TEST(WindowsReportIdentity, AnotherSpellingOfAnInvoiceIsThatInvoice) {
  TempFolder folder;
  const std::string invoice = folder / "nota fiscal de março.xml";
  WriteFile(invoice, "x");
  WriteFile(folder / "outra.xml", "y");
  ASSERT_TRUE(
      CreateHardLinkW(Wide(folder / "ligacao.xlsx").c_str(), Wide(invoice).c_str(), nullptr));
  const std::vector<std::string> files = {folder / "outra.xml", invoice};

  std::vector<std::string> spellings = {
      invoice,
      folder / "NOTA FISCAL DE MARÇO.XML",
      testsupport::ForwardSlashes(invoice),
      folder / "ligacao.xlsx",
      folder.Path() + "\\.\\nota fiscal de março.xml",
  };
  const std::string shortName = testsupport::ShortNameOf(invoice);
  if (!shortName.empty()) {
    spellings.push_back(folder / shortName);
  }
  for (const std::string& report : spellings) {
    EXPECT_TRUE(app::IsOneOfTheFiles(report, files)) << report;
  }
  EXPECT_FALSE(shortName.empty()) << "the short-name spelling went untested";

  WriteFile(folder / "relatorio.xlsx", "z");
  for (const std::string& report : {folder / "relatorio.xlsx", folder / "nao-existe.xlsx"}) {
    EXPECT_FALSE(app::IsOneOfTheFiles(report, files)) << report;
  }
}

}  // namespace
