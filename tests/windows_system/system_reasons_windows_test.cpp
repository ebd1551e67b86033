// What the user is told on Windows when the system refuses a file: its error codes in
// Portuguese whatever the system's language, and the device names refused as devices before any
// call, in any folder and with any extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <windows.h>

#include "app/core/report_target.h"
#include "base/error.h"
#include "base/wide_path_windows.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"
#include "windows_files.h"

namespace {

using testsupport::TempFolder;
using testsupport::Wide;

struct CodeReason {
  unsigned long code;
  std::string reason;
};

void PrintTo(const CodeReason& c, std::ostream* out) {
  *out << c.code;
}

class WindowsErrorReasonTest : public ::testing::TestWithParam<CodeReason> {};

TEST_P(WindowsErrorReasonTest, IsPortugueseWithoutTheSystemsText) {
  EXPECT_EQ(base::WindowsErrorReason(GetParam().code), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    CommonCodes, WindowsErrorReasonTest,
    ::testing::Values(
        CodeReason{ERROR_DISK_FULL, "não há espaço livre no disco"},
        CodeReason{ERROR_HANDLE_DISK_FULL, "não há espaço livre no disco"},
        CodeReason{ERROR_ACCESS_DENIED, "sem permissão para gravar na pasta"},
        CodeReason{ERROR_SHARING_VIOLATION, "o arquivo está em uso por outro programa"},
        CodeReason{ERROR_LOCK_VIOLATION, "o arquivo está em uso por outro programa"},
        CodeReason{ERROR_PATH_NOT_FOUND, "a pasta não existe"},
        CodeReason{ERROR_FILE_EXISTS, "já existe um arquivo com esse nome"},
        CodeReason{ERROR_ALREADY_EXISTS, "já existe um arquivo com esse nome"},
        CodeReason{ERROR_INVALID_NAME, "o nome do arquivo ou da pasta não é válido"},
        CodeReason{ERROR_FILENAME_EXCED_RANGE, "o nome do arquivo é longo demais"},
        CodeReason{ERROR_INVALID_HANDLE, "o caminho não indica um arquivo comum"},
        CodeReason{ERROR_BAD_NETPATH, "o caminho de rede não foi encontrado"},
        CodeReason{ERROR_BAD_NET_NAME, "o caminho de rede não foi encontrado"},
        CodeReason{ERROR_NETNAME_DELETED, "a conexão de rede foi perdida ou não responde"},
        CodeReason{ERROR_UNEXP_NET_ERR, "a conexão de rede foi perdida ou não responde"},
        CodeReason{ERROR_NETWORK_ACCESS_DENIED, "sem permissão de acesso ao caminho de rede"},
        CodeReason{ERROR_WRITE_PROTECT, "a unidade está protegida contra gravação"},
        CodeReason{ERROR_NOT_READY, "a unidade não está pronta"},
        CodeReason{ERROR_WRITE_FAULT, "erro de leitura ou gravação no disco"},
        CodeReason{ERROR_NOT_ENOUGH_QUOTA, "a cota de disco foi excedida"},
        CodeReason{ERROR_FILE_TOO_LARGE, "o arquivo excede o tamanho máximo permitido"}));

TEST(WindowsErrorReason, AnyOtherCodeKeepsTheSystemsTextAndItsNumber) {
  const std::string reason = base::WindowsErrorReason(ERROR_INVALID_FUNCTION);
  EXPECT_NE(reason.find(" (erro 1)"), std::string::npos) << reason;
  EXPECT_GT(reason.size(), std::string(" (erro 1)").size()) << reason;
  EXPECT_NE(base::WindowsErrorReason(0xDEADu).find("(erro 57005)"), std::string::npos);
}

class DeviceNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DeviceNameTest, IsRefusedAsADeviceAndNothingIsWritten) {
  TempFolder folder;
  const std::string report = folder / GetParam();
  const std::optional<std::string> problem = app::ReportTargetProblem(report);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("dispositivo"), std::string::npos) << *problem;

  auto application = sheet::MemoryServerFactory({','})();
  auto workbook = application->WorkbooksAdd();
  workbook->Worksheets(1)->SetCell(1, 1, "x");
  try {
    workbook->SaveAs(report);
    ADD_FAILURE() << "the save went through";
  } catch (const base::Error& error) {
    EXPECT_NE(std::string(error.what()).find("dispositivo"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(std::filesystem::is_empty(Wide(folder.Path())));
}

INSTANTIATE_TEST_SUITE_P(Names, DeviceNameTest,
                         ::testing::Values("CON", "con.xlsx", "CONIN$", "conout$.xlsx", "PRN.xlsx",
                                           "Aux.tar.gz", "NUL", "nul .xlsx", "COM1.xlsx", "com9",
                                           "LPT1", "lpt9.xlsx"));

class OrdinaryNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(OrdinaryNameTest, IsNoDevice) {
  TempFolder folder;
  EXPECT_EQ(app::ReportTargetProblem(folder / GetParam()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Names, OrdinaryNameTest,
                         ::testing::Values("CONSOLE.xlsx", "con-notas.xlsx", "xcon.xlsx",
                                           "COM10.xlsx", "COM0.xlsx", "LPT.xlsx", "NULO.xlsx"));

}  // namespace
