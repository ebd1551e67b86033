#pragma once

#include <windows.h>

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/core/extraction_run.h"
#include "app/core/main_view.h"
#include "app/core/path_choosers.h"
#include "app/core/window_layout.h"
#include "app/windows/win32_dialogs.h"
#include "sheet/server.h"

// The main window on Windows, built from the same layout table as the Linux one: its controls
// and their states. Every click hands over to the core in one call.
class TFPrincipal : private app::MainView {
 public:
  // dialogs answers every box and file dialog; createApplication makes the spreadsheet server;
  // clock gives the moment that names a proposed report. The window exists, hidden, once this
  // returns.
  TFPrincipal(std::unique_ptr<app::Win32Dialogs> dialogs,
              sheet::ApplicationFactory createApplication,
              std::function<std::tm()> clock = app::LocalNow);
  TFPrincipal(const TFPrincipal&) = delete;
  TFPrincipal& operator=(const TFPrincipal&) = delete;
  ~TFPrincipal() override;

  // The top-level window.
  HWND Handle() const { return hwnd_; }
  // The control of that name in the layout table (a radio item by its own name); nullptr for a
  // name the window does not have.
  HWND Control(std::string_view name) const;
  // Centres the window on the screen the first time, shows it and puts the focus on the status
  // bar.
  void Show(int showCommand);
  // Handles a message of the loop that belongs to the window's keyboard interface (tab, Alt+E);
  // false when the loop must dispatch it itself.
  bool PreTranslate(MSG& message);

 private:
  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void BuildControls();
  void PlaceControls();
  void PlaceStatusBar();
  app::LayoutRect LabelPlace(HWND label, const app::ControlLayout& layout) const;
  void MakeFonts();
  void FormCreate();
  void FormShow();
  int Scaled(int pixels) const;

  void btnXMLClick();
  void btnCaminhoExcelClick();
  void btnExtrairClick();

  // The control the layout table places as control.
  HWND At(app::Control control) const;

  // app::MainView
  std::string CaminhoXML() override;
  std::string CaminhoExcel() override;
  int LayoutIndex() override;
  bool IncludeSubfolders() override;
  void PLimpaCampos() override;
  void SetProgressVisible(bool visible) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void AnswerPendingEvents() override;
  app::NoticeReply Notify(const app::Notice& notice) override;
  void SetCaminhoXML(const std::string& text) override;
  void SetCaminhoExcel(const std::string& text) override;
  void PHabilitaCampos(bool VfCondicao) override;
  bool OpenWithShell(const std::string& path) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& startFolder) override;
  std::optional<std::string> ChooseSaveFile(const app::SaveDialogOptions& options) override;

  std::unique_ptr<app::Win32Dialogs> dialogs_;
  HWND hwnd_ = nullptr;
  // Every control of the layout table, in its order, and the layout choice's items in theirs.
  std::array<HWND, app::kControlCount> controls_{};
  std::vector<HWND> radioItems_;
  UINT dpi_ = 96;
  HFONT windowFont_ = nullptr;
  HFONT labelFont_ = nullptr;
  HBITMAP folderPicture_ = nullptr;
  HACCEL accelerators_ = nullptr;
  bool centred_ = false;
  // True while a run holds the window; the close requested meanwhile, not yet put to the run.
  // The save dialog's set-up, renewed before every showing.
  app::SaveFileRequest svArquivos;

  std::unique_ptr<app::ExtractionRun> extraction_;
  std::unique_ptr<app::PathChoosers> choosers_;
};
