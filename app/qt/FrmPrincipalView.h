#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <memory>

#include <QMainWindow>

#include "app/core/extraction_run.h"
#include "app/core/main_view.h"
#include "app/core/path_choosers.h"
#include "app/core/window_layout.h"
#include "app/qt/dialogs.h"
#include "sheet/server.h"

class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

// The main window: its controls and their states. Every click hands over to the core in one
// call; the window only shows what the core asks it to.
class TFPrincipal : public QMainWindow, private app::MainView {
  Q_OBJECT

 public:
  // dialogs answers every box and file dialog; createApplication makes the spreadsheet server;
  // clock gives the moment that names a proposed report.
  TFPrincipal(std::unique_ptr<app::Dialogs> dialogs, sheet::ApplicationFactory createApplication,
              std::function<std::tm()> clock = app::LocalNow, QWidget* parent = nullptr);
  ~TFPrincipal() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // During a run, a close request is left for the run to ask about; otherwise the window closes.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void FormCreate();
  void FormShow();

  void btnXMLClick();
  void btnCaminhoExcelClick();
  void btnExtrairClick();

  // The control the layout table places as control.
  QWidget* Widget(app::Control control) const;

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

  std::unique_ptr<app::Dialogs> dialogs_;

  QLabel* lblCaminhoXML = nullptr;
  QLineEdit* edtCaminhoXML = nullptr;
  QPushButton* btnXML = nullptr;
  QLabel* lblCaminhoExcel = nullptr;
  QLineEdit* edtCaminhoExcel = nullptr;
  QPushButton* btnCaminhoExcel = nullptr;
  QGroupBox* rgModeloExcel = nullptr;
  QButtonGroup* modeloItems_ = nullptr;
  QPushButton* btnExtrair = nullptr;
  QCheckBox* chkSubfolders = nullptr;
  QProgressBar* pbBarraDeProgresso = nullptr;
  QStatusBar* Status = nullptr;
  QLabel* statusText_ = nullptr;
  QFileDialog* svArquivos = nullptr;
  // Every control of the layout table, in its order.
  std::array<QWidget*, app::kControlCount> controls_{};

  std::unique_ptr<app::ExtractionRun> extraction_;
  std::unique_ptr<app::PathChoosers> choosers_;
  bool centred_ = false;
  // True while a run holds the window; the close requested meanwhile, not yet put to the run.
};
