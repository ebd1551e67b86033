#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/windows/FrmPrincipalWin32.h"
#include "base/wide_path_windows.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "scripted_win32_dialogs.h"
#include "sheet/server/memory_server.h"
#include "window_expectations.h"
#include "xlsx_cells.h"
#include "zip_fixture.h"

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

std::tm Moment(int year, int month, int day, int hour, int minute) {
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  return moment;
}

std::string Text(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return base::Utf8FromWide(text);
}

bool Visible(HWND control) {
  return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

const std::string kStopQuestion =
    "Confirme|36|A extração ainda está em andamento. Deseja interrompê-la e fechar a janela? "
    "Nenhum relatório será gravado.";

// A hidden window that runs the function a posted WM_APP points to, once some loop of the thread
// hands the message over.
LRESULT CALLBACK ProbeProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    (*reinterpret_cast<std::function<void()>*>(lParam))();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Probe {
 public:
  Probe() {
    WNDCLASSW probeClass{};
    probeClass.lpfnWndProc = ProbeProcedure;
    probeClass.hInstance = GetModuleHandleW(nullptr);
    probeClass.lpszClassName = L"ProbeWindow";
    RegisterClassW(&probeClass);
    hwnd_ = CreateWindowExW(0, L"ProbeWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  }
  ~Probe() { DestroyWindow(hwnd_); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // Posts a message that runs action when it is handed over.
  void Post(std::function<void()>& action) {
    PostMessageW(hwnd_, WM_APP, 0, reinterpret_cast<LPARAM>(&action));
  }

 private:
  HWND hwnd_ = nullptr;
};

class Win32WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
  }
  void SetUp() override { Renew(); }

  // A fresh window, as every test gets one.
  void Renew() {
    window.reset();
    auto scripted = std::make_unique<ScriptedWin32Dialogs>();
    dialogs = scripted.get();
    window = std::make_unique<TFPrincipal>(std::move(scripted), sheet::MemoryServerFactory({','}),
                                           [this] { return now; });
  }

  HWND Find(std::string_view name) {
    const HWND control = window->Control(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void Click(std::string_view name) { SendMessageW(Find(name), BM_CLICK, 0, 0); }
  void Type(std::string_view name, const std::string& text) {
    SetWindowTextW(Find(name), base::WidePath(text).c_str());
  }
  bool Checked(std::string_view name) {
    return SendMessageW(Find(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  RECT Place(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, window->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // Chooses both paths with the chooser buttons, as a user does, and clicks Extrair.
  void RunWith(const std::string& folder, const std::string& report) {
    dialogs->folders.push_back(folder);
    dialogs->saveFiles.push_back(report);
    Click("btnXML");
    Click("btnCaminhoExcel");
    Click("btnExtrair");
  }

  // The enabled, shown tab stops in keyboard order, the radio group standing for its items.
  std::vector<std::string> TabStops() {
    std::vector<std::string> names;
    for (HWND child = GetWindow(window->Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const LONG style = GetWindowLongW(child, GWL_STYLE);
      if (!(style & WS_TABSTOP) || !(style & WS_VISIBLE) || !IsWindowEnabled(child)) {
        continue;
      }
      std::string name = "?";
      for (const ExpectedControl& expected : kExpectedControls) {
        if (window->Control(expected.name) == child) {
          name = expected.name;
        }
      }
      if (child == window->Control("rgModeloExcelAnalitico") ||
          child == window->Control("rgModeloExcelSintetico")) {
        name = "rgModeloExcel";
      }
      names.push_back(name);
    }
    return names;
  }

  void ExpectControls(bool running) {
    EXPECT_EQ(IsWindowEnabled(Find("edtCaminhoXML")) != FALSE, !running);
    EXPECT_EQ(IsWindowEnabled(Find("edtCaminhoExcel")) != FALSE, !running);
    EXPECT_EQ(IsWindowEnabled(Find("rgModeloExcel")) != FALSE, !running);
    EXPECT_EQ(IsWindowEnabled(Find("rgModeloExcelSintetico")) != FALSE, !running);
    EXPECT_EQ(IsWindowEnabled(Find("chkSubfolders")) != FALSE, !running);
    EXPECT_EQ(IsWindowEnabled(Find("btnExtrair")) != FALSE, !running);
    EXPECT_TRUE(IsWindowEnabled(Find("btnXML")));
    EXPECT_TRUE(IsWindowEnabled(Find("btnCaminhoExcel")));
    EXPECT_EQ(Visible(Find("pbBarraDeProgresso")), running);
  }

  std::unique_ptr<TFPrincipal> window;
  ScriptedWin32Dialogs* dialogs = nullptr;
  std::tm now = Moment(2024, 3, 5, 9, 7);
};

TEST_F(Win32WindowTest, ControlsStandAsBothWindowsExpect) {
  window->Show(SW_SHOWNORMAL);
  EXPECT_EQ(Text(window->Handle()), kExpectedCaption);
  RECT client{};
  GetClientRect(window->Handle(), &client);
  EXPECT_EQ(client.right, kExpectedClientWidth);
  EXPECT_EQ(client.bottom, kExpectedClientHeight);
  const LONG style = GetWindowLongW(window->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);

  std::vector<std::string> initialTabOrder(kExpectedControls.size() + 1);
  for (const ExpectedControl& expected : kExpectedControls) {
    SCOPED_TRACE(std::string(expected.name));
    const HWND control = Find(expected.name);
    const RECT place = Place(control);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.bottom - place.top, expected.height);
    if (expected.name.starts_with("lbl")) {
      // A label may grow to fit a font wider than designed.
      EXPECT_GE(place.right - place.left, expected.width);
    } else {
      EXPECT_EQ(place.left, expected.left);
      EXPECT_EQ(place.right - place.left, expected.width);
    }
    if (expected.name != "Status") {
      EXPECT_EQ(Text(control), expected.text);
    }
    EXPECT_EQ(IsWindowEnabled(control) != FALSE, expected.enabled);
    EXPECT_EQ(Visible(control), expected.visible);
    if (expected.tabOrder > 0 && expected.enabled) {
      initialTabOrder[static_cast<std::size_t>(expected.tabOrder)] = expected.name;
    }
  }
  std::erase(initialTabOrder, std::string());
  EXPECT_EQ(TabStops(), initialTabOrder);

  EXPECT_EQ(Text(Find("rgModeloExcelAnalitico")), kExpectedRadioItems[0]);
  EXPECT_EQ(Text(Find("rgModeloExcelSintetico")), kExpectedRadioItems[1]);
  EXPECT_EQ(Text(Find("rgModeloExcelCompleto")), kExpectedRadioItems[2]);
  EXPECT_TRUE(Checked("rgModeloExcelAnalitico"));
  EXPECT_FALSE(Checked("rgModeloExcelSintetico"));
  wchar_t status[256] = {};
  SendMessageW(Find("Status"), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(status));
  EXPECT_EQ(base::Utf8FromWide(status),
            std::string(kExpectedStatusSpaces, ' ') + std::string(kExpectedStatusNotice));
  wchar_t version[64] = {};
  SendMessageW(Find("Status"), SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(version));
  EXPECT_EQ(base::Utf8FromWide(version), "v" EXTRAIR_VERSION);
  EXPECT_NE(SendMessageW(Find("btnXML"), BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_NE(SendMessageW(Find("btnCaminhoExcel"), BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_EQ(GetFocus(), Find("Status"));

  Click("btnExtrair");
  EXPECT_EQ(TabStops(), std::vector<std::string>(kExpectedTabOrderAfterRun.begin(),
                                                 kExpectedTabOrderAfterRun.end()));
}

TEST_F(Win32WindowTest, ChecksThePathsInOrderAndResetsTheWindow) {
  Click("rgModeloExcelSintetico");
  EXPECT_TRUE(Checked("rgModeloExcelSintetico"));
  Click("btnExtrair");
  EXPECT_EQ(dialogs->shown,
            std::vector<std::string>{"Alerta|64|Por favor selecione os caminhos corretamente"});
  ExpectControls(false);
  EXPECT_TRUE(Checked("rgModeloExcelAnalitico"));

  dialogs->shown.clear();
  Type("edtCaminhoExcel", "C:\\r.xlsx");
  Click("btnExtrair");
  EXPECT_EQ(dialogs->shown,
            std::vector<std::string>{
                "Alerta|64|Por favor, selecione um caminho válido para o arquivo XML."});
  EXPECT_EQ(Text(Find("edtCaminhoExcel")), "");

  TempFolder empty;
  dialogs->shown.clear();
  RunWith(empty.Path(), empty / "r.xlsx");
  EXPECT_EQ(dialogs->shown,
            std::vector<std::string>{"Alerta|64|Nenhum arquivo XML encontrado no diretório."});
  EXPECT_FALSE(std::filesystem::exists(empty / "r.xlsx"));
  for (const HWND owner : dialogs->owners) {
    EXPECT_EQ(owner, window->Handle());
  }
}

// Unticked at start, the subfolders box lets a run read the folder's subfolders and its ZIP
// archives, accented names inside them included, each file named by its path below the folder.
TEST_F(Win32WindowTest, SubfoldersBoxReadsSubfoldersAndArchives) {
  EXPECT_FALSE(Checked("chkSubfolders"));
  TempFolder folder;
  std::filesystem::create_directory(folder / "2026-11");
  WriteFile(folder / "2026-11" + "\\nota.xml", AuthorisedInvoiceXml(InvoiceFixture{}));
  WriteFile(folder / "notas.zip",
            testsupport::ZipBytes(
                {{.name = "março/nota.xml",
                  .content = AuthorisedInvoiceXml(InvoiceFixture{}),
                  .utf8Name = true},
                 // CP437 "ç" (0x87) in a name not flagged as UTF-8.
                 {.name = "a\x87\xa3o.xml", .content = AuthorisedInvoiceXml(InvoiceFixture{})}}));
  TempFolder out;
  RunWith(folder.Path(), out / "r.xlsx");
  EXPECT_EQ(dialogs->shown,
            std::vector<std::string>{"Alerta|64|Nenhum arquivo XML encontrado no diretório."});

  dialogs->shown.clear();
  Click("chkSubfolders");
  RunWith(folder.Path(), out / "r.xlsx");
  ASSERT_FALSE(dialogs->shown.empty());
  EXPECT_TRUE(dialogs->shown[0].starts_with("Alerta|64|Dados exportados para Excel com sucesso!"))
      << dialogs->shown[0];
  EXPECT_TRUE(Checked("chkSubfolders"));
  const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(out / "r.xlsx");
  EXPECT_EQ(sheets.at(1).Text(2, 1), "2026-11/nota.xml");
  EXPECT_EQ(sheets.at(1).Text(3, 1), "notas.zip/açúo.xml");
  EXPECT_EQ(sheets.at(1).Text(4, 1), "notas.zip/março/nota.xml");
}

// Every box of a run holds it with the controls locked and the progress bar shown; the window
// names the file in each file error.
TEST_F(Win32WindowTest, RunsOverEveryEntryWithControlsLockedWhileItWorks) {
  TempFolder folder;
  InvoiceFixture first;
  first.nNF = "11";
  WriteFile(folder / "B.XML", AuthorisedInvoiceXml(first));
  InvoiceFixture second;
  second.nNF = "12";
  WriteFile(folder / "a.xml", AuthorisedInvoiceXml(second));
  WriteFile(folder / "c.xml", "<nfeProc><NFe>");
  std::filesystem::create_directory(folder / "d.xml");
  TempFolder out;

  int checks = 0;
  dialogs->onShown = [&] {
    ++checks;
    ExpectControls(true);
  };
  Click("rgModeloExcelSintetico");
  RunWith(folder.Path(), out / "r.xlsx");
  dialogs->onShown = nullptr;

  ASSERT_EQ(dialogs->shown.size(), 4u);
  EXPECT_TRUE(dialogs->shown[0].starts_with("message|Ocorreu um erro: ")) << dialogs->shown[0];
  EXPECT_TRUE(dialogs->shown[0].ends_with("\n\nArquivo: c.xml")) << dialogs->shown[0];
  EXPECT_TRUE(dialogs->shown[1].ends_with("\n\nArquivo: d.xml")) << dialogs->shown[1];
  EXPECT_EQ(dialogs->shown[2],
            "summary|Alerta|Dados exportados para Excel: 2 notas exportadas, 2 arquivos "
            "recusados.\nPlanilha salva em " +
                out / "r.xlsx");
  EXPECT_EQ(dialogs->shown[3], "Confirme|36|Você deseja abrir o Arquivo Excel agora?");
  EXPECT_EQ(checks, 4);
  ExpectControls(false);
  EXPECT_TRUE(Checked("rgModeloExcelAnalitico"));
  EXPECT_EQ(Text(Find("edtCaminhoXML")), "");
  EXPECT_TRUE(dialogs->opened.empty());

  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  EXPECT_EQ(sheet.Text(2, 1), "12");
  EXPECT_EQ(sheet.Text(3, 1), "11");
  EXPECT_EQ(sheet.Text(1, 23), "Valor da NF-e/NFC-e");
  EXPECT_FALSE(sheet.Has(1, 24));
}

// The third item chooses the complete layout, and the next run starts on the first again.
TEST_F(Win32WindowTest, TheThirdItemWritesTheCompleteLayout) {
  TempFolder folder;
  TempFolder out;
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
  Click("rgModeloExcelCompleto");
  EXPECT_TRUE(Checked("rgModeloExcelCompleto"));
  EXPECT_FALSE(Checked("rgModeloExcelAnalitico"));
  RunWith(folder.Path(), out / "c.xlsx");
  const auto sheet = testsupport::ReadXlsx(out / "c.xlsx");
  EXPECT_EQ(sheet.Text(1, 18), "Situação");
  EXPECT_EQ(sheet.Text(1, 49), "Valor Total da NF-e com IBS, CBS e IS");
  EXPECT_FALSE(sheet.Has(1, 50));
  EXPECT_TRUE(Checked("rgModeloExcelAnalitico"));
}

TEST_F(Win32WindowTest, YesOpensTheReportWithTheShell) {
  TempFolder folder;
  TempFolder out;
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
  dialogs->answers.push_back(app::NoticeButton::Yes);
  RunWith(folder.Path(), out / "a.xlsx");
  EXPECT_EQ(dialogs->opened, std::vector<std::string>{out / "a.xlsx"});
  EXPECT_EQ(testsupport::ReadXlsx(out / "a.xlsx").Text(2, 1), "1");
}

// Over the sample invoices, in both layouts, the window writes the report that the same run
// writes without a window: the one the Linux window writes too.
TEST_F(Win32WindowTest, SampleRunWritesTheReportOfTheRunWithoutAWindow) {
  const std::string samples = EXTRAIR_SAMPLES_DIR;
  if (!std::filesystem::is_directory(samples)) {
    GTEST_SKIP() << "no sample invoices at " << samples;
  }
  for (const int layout : {0, 1}) {
    SCOPED_TRACE(layout);
    TempFolder out;
    if (layout == 1) {
      Click("rgModeloExcelSintetico");
    }
    RunWith(samples, out / "janela.xlsx");

    ScriptedView view;
    view.folder = samples;
    view.report = out / "sem-janela.xlsx";
    view.layout = layout;
    app::ExtractionRun run(view, sheet::MemoryServerFactory({','}));
    run.btnExtrairClick();

    const auto shown = testsupport::ReadXlsx(out / "janela.xlsx");
    const auto expected = testsupport::ReadXlsx(out / "sem-janela.xlsx");
    EXPECT_GT(shown.cells.size(), 30u);
    ASSERT_EQ(shown.cells.size(), expected.cells.size());
    for (const auto& [where, cell] : expected.cells) {
      EXPECT_EQ(shown.Text(where.first, where.second),
                cell.text.empty() ? expected.Text(where.first, where.second) : cell.text)
          << where.first << "," << where.second;
    }
  }
}

TEST_F(Win32WindowTest, FolderChooserKeepsTheEarlierFolderWhenCancelled) {
  dialogs->folders = {std::string("C:\\notas"), std::nullopt};
  Click("btnXML");
  EXPECT_EQ(Text(Find("edtCaminhoXML")), "C:\\notas");
  EXPECT_TRUE(dialogs->shown.empty());
  Click("btnXML");
  EXPECT_EQ(Text(Find("edtCaminhoXML")), "C:\\notas");
  EXPECT_EQ(dialogs->shown,
            std::vector<std::string>{"Aviso|48|Nenhum Diretório Selecionado Arquivos XML"});
  EXPECT_EQ(dialogs->folderTitles,
            std::vector<std::string>({"Selecione uma Pasta", "Selecione uma Pasta"}));
  EXPECT_FALSE(dialogs->folderStarts[0].empty());
}

TEST_F(Win32WindowTest, SaveChooserOffersXlsxFirstAndProposesATimeStampedName) {
  dialogs->saveFiles = {std::string("C:\\relatorios\\a.xlsx"), std::nullopt};
  Click("btnCaminhoExcel");
  EXPECT_EQ(Text(Find("edtCaminhoExcel")), "C:\\relatorios\\a.xlsx");
  now = Moment(2024, 3, 5, 9, 8);
  Click("btnCaminhoExcel");
  EXPECT_EQ(Text(Find("edtCaminhoExcel")), "C:\\relatorios\\a.xlsx");
  EXPECT_TRUE(dialogs->shown.empty());

  ASSERT_EQ(dialogs->saveDialogs.size(), 2u);
  const app::SaveFileRequest& first = dialogs->saveDialogs[0];
  using Type = std::pair<std::string, std::string>;
  EXPECT_EQ(first.fileTypes, (std::vector<Type>{{"Arquivos xlsx (*.xlsx)", "*.xlsx"},
                                                {"Todos os arquivos (*.*)", "*.*"}}));
  EXPECT_EQ(first.defaultExtension, "xlsx");
  EXPECT_EQ(first.fileName, "Relatorio de XMLs - 05-03-2024 09-07");
  EXPECT_TRUE(first.confirmOverwrite);
  EXPECT_FALSE(first.folder.empty());
  EXPECT_EQ(dialogs->saveDialogs[1].fileName, "Relatorio de XMLs - 05-03-2024 09-08");
}

// Resizing keeps the controls in place and the status bar along the bottom edge at full width;
// Alt+E clicks Extrair while it is enabled.
TEST_F(Win32WindowTest, ResizesWithTheStatusBarAtTheBottomAndAnswersAltE) {
  window->Show(SW_SHOWNORMAL);
  RECT frame{};
  GetWindowRect(window->Handle(), &frame);
  SetWindowPos(window->Handle(), nullptr, 0, 0, frame.right - frame.left + 144,
               frame.bottom - frame.top + 103, SWP_NOMOVE | SWP_NOZORDER);
  const RECT status = Place(Find("Status"));
  EXPECT_EQ(status.left, 0);
  EXPECT_EQ(status.right, 700);
  EXPECT_EQ(status.bottom, 400);
  EXPECT_EQ(status.bottom - status.top, 19);
  const RECT edit = Place(Find("edtCaminhoXML"));
  EXPECT_EQ(edit.left, 139);
  EXPECT_EQ(edit.top, 29);

  // The keyboard as it stands while Alt is held.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_MENU] = 0x80;
  SetKeyboardState(keys);
  MSG altE{window->Handle(), WM_SYSKEYDOWN, 'E', 0x20000001, 0, {}};
  EXPECT_TRUE(window->PreTranslate(altE));
  EXPECT_EQ(dialogs->shown,
            std::vector<std::string>{"Alerta|64|Por favor selecione os caminhos corretamente"});
  EnableWindow(Find("btnExtrair"), FALSE);
  window->PreTranslate(altE);
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(dialogs->shown.size(), 1u);
}

// A report path that names no folder is refused before the run and the save dialog chooses
// instead; a name chosen without an extension gets ".xlsx", and the end names the saved path.
TEST_F(Win32WindowTest, ARelativeReportPathIsRefusedThenChosen) {
  TempFolder folder;
  TempFolder out;
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
  Type("edtCaminhoXML", folder.Path());
  Type("edtCaminhoExcel", "relatorio.xlsx");
  dialogs->saveFiles.push_back(out / "escolhido");
  Click("btnExtrair");
  EXPECT_EQ(dialogs->shown,
            (std::vector<std::string>{
                "Alerta|64|O relatório não pode ser gravado em \"relatorio.xlsx\": falta a pasta. "
                "Informe o caminho completo do relatório ou escolha onde salvá-lo.",
                "Alerta|64|Dados exportados para Excel com sucesso!\nPlanilha salva em " +
                    out / "escolhido.xlsx",
                "Confirme|36|Você deseja abrir o Arquivo Excel agora?"}));
  EXPECT_EQ(dialogs->saveDialogs.size(), 1u);
  EXPECT_EQ(testsupport::ReadXlsx(out / "escolhido.xlsx").Text(2, 1), "1");
  EXPECT_FALSE(std::filesystem::exists("relatorio.xlsx"));
}

// Between files the window takes the messages waiting for it, so that the system never marks
// it as not responding; its controls stay locked, and a chooser clicked meanwhile stays shut.
TEST_F(Win32WindowTest, AnswersItsMessagesDuringARun) {
  TempFolder folder;
  TempFolder out;
  WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
  Probe probe;
  bool answered = false;
  std::function<void()> duringRun = [&] {
    answered = true;
    ExpectControls(true);
    Click("btnXML");
  };
  probe.Post(duringRun);
  RunWith(folder.Path(), out / "r.xlsx");
  EXPECT_TRUE(answered);
  EXPECT_EQ(dialogs->folderTitles.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(out / "r.xlsx"));
}

// A close click during a run asks whether to stop: Yes closes the window with nothing saved, No
// lets the run finish.
TEST_F(Win32WindowTest, ACloseDuringARunAsksWhetherToStop) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "yes" : "no");
    Renew();
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    const HWND handle = window->Handle();
    dialogs->answers.push_back(stop ? app::NoticeButton::Yes : app::NoticeButton::No);
    PostMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    RunWith(folder.Path(), out / "r.xlsx");
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown[0], kStopQuestion);
    EXPECT_EQ(dialogs->shown.size(), stop ? 1u : 3u);
    EXPECT_EQ(IsWindow(handle) != FALSE, !stop);
    EXPECT_EQ(std::filesystem::exists(out / "r.xlsx"), !stop);
    // The closed window asked the thread's loop to end; the next window needs none of it.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
}

}  // namespace
