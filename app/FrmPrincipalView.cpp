#include "app/FrmPrincipalView.h"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStringList>

#include "app/label_fit.h"
#include "app/version.h"

namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

QString FolderOrHome(const std::string& folder) {
  return folder.empty() ? QDir::homePath() : ToQt(folder);
}

// The program's own picture, drawn for the sizes a desktop asks for most.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 256}) {
    icon.addFile(QString(":/icons/extrair-xml-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

// The font the desktop gives status bars, set on the bar itself so that the window's own font
// does not reach it.
QFont StatusBarFont() {
  QFont font = QApplication::font("QStatusBar");
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

QFont PixelFont(const char* family, int pixelHeight) {
  QFont font(family);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace

TFPrincipal::TFPrincipal(std::unique_ptr<app::Dialogs> dialogs,
                         sheet::ApplicationFactory createApplication,
                         std::function<std::tm()> clock, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      dialogs_(std::move(dialogs)),
      extraction_(std::make_unique<app::ExtractionRun>(static_cast<app::MainView&>(*this),
                                                       std::move(createApplication), clock)),
      choosers_(std::make_unique<app::PathChoosers>(static_cast<app::MainView&>(*this),
                                                    std::move(clock))) {
  BuildControls();
  FormCreate();
}

TFPrincipal::~TFPrincipal() = default;

void TFPrincipal::BuildControls() {
  setObjectName("FPrincipal");
  setWindowTitle("Extrair Informações de XML");
  setWindowIcon(ProgramIcon());
  setFont(PixelFont("Tahoma", 11));
  resize(556, 283);

  auto* client = new QWidget(this);
  client->setObjectName("client");
  client->setBackgroundRole(QPalette::Button);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  const QFont labelFont = PixelFont("Segoe UI", 13);
  const QIcon folderPicture(":/icons/open-folder.xpm");

  edtCaminhoXML = new QLineEdit(client);
  edtCaminhoXML->setObjectName("edtCaminhoXML");
  edtCaminhoXML->setGeometry(139, 29, 368, 23);

  lblCaminhoXML = new QLabel("Caminho para XML", client);
  lblCaminhoXML->setObjectName("lblCaminhoXML");
  lblCaminhoXML->setFont(labelFont);
  app::FitLabel(*lblCaminhoXML, QRect(17, 30, 112, 17), edtCaminhoXML->x());

  btnXML = new QPushButton(client);
  btnXML->setObjectName("btnXML");
  btnXML->setToolTip("Escolher a pasta dos arquivos XML");
  btnXML->setIcon(folderPicture);
  btnXML->setIconSize(QSize(16, 16));
  btnXML->setGeometry(516, 28, 33, 25);

  edtCaminhoExcel = new QLineEdit(client);
  edtCaminhoExcel->setObjectName("edtCaminhoExcel");
  edtCaminhoExcel->setGeometry(139, 85, 368, 23);

  lblCaminhoExcel = new QLabel("Salvar em", client);
  lblCaminhoExcel->setObjectName("lblCaminhoExcel");
  lblCaminhoExcel->setFont(labelFont);
  app::FitLabel(*lblCaminhoExcel, QRect(53, 86, 57, 17), edtCaminhoExcel->x());

  btnCaminhoExcel = new QPushButton(client);
  btnCaminhoExcel->setObjectName("btnCaminhoExcel");
  btnCaminhoExcel->setToolTip("Escolher onde salvar o relatório");
  btnCaminhoExcel->setIcon(folderPicture);
  btnCaminhoExcel->setIconSize(QSize(16, 16));
  btnCaminhoExcel->setGeometry(516, 84, 33, 25);

  rgModeloExcel = new QGroupBox("Modo da Planilha ", client);
  rgModeloExcel->setObjectName("rgModeloExcel");
  rgModeloExcel->setGeometry(208, 122, 193, 59);
  auto* analitico = new QRadioButton("Analitico", rgModeloExcel);
  analitico->setObjectName("rgModeloExcelAnalitico");
  auto* sintetico = new QRadioButton("Sintético", rgModeloExcel);
  sintetico->setObjectName("rgModeloExcelSintetico");
  auto* items = new QHBoxLayout(rgModeloExcel);
  items->addWidget(analitico);
  items->addWidget(sintetico);
  modeloItems_ = new QButtonGroup(rgModeloExcel);
  modeloItems_->addButton(analitico, 0);
  modeloItems_->addButton(sintetico, 1);

  btnExtrair = new QPushButton("&Extrair", client);
  btnExtrair->setObjectName("btnExtrair");
  btnExtrair->setGeometry(232, 200, 129, 33);

  pbBarraDeProgresso = new QProgressBar(client);
  pbBarraDeProgresso->setObjectName("pbBarraDeProgresso");
  pbBarraDeProgresso->setGeometry(7, 242, 539, 19);
  pbBarraDeProgresso->setMinimum(0);
  pbBarraDeProgresso->setTextVisible(false);

  Status = new QStatusBar(this);
  Status->setObjectName("Status");
  Status->setFont(StatusBarFont());
  Status->setFixedHeight(19);
  Status->setSizeGripEnabled(true);
  // Focusable by code only, so that the window can start with no control focused.
  Status->setFocusPolicy(Qt::ClickFocus);
  statusText_ = new QLabel(Status);
  statusText_->setObjectName("StatusPanel");
  Status->addWidget(statusText_, 1);
  // The same version as the packages and the batch command's --version, out of the text panel's
  // way at the bar's right end.
  auto* version = new QLabel(QStringLiteral("versão %1").arg(app::kVersion), Status);
  version->setObjectName("StatusVersion");
  // The panel's text is mostly leading blanks: it may yield room rather than widen the window.
  statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Status->addPermanentWidget(version);
  setStatusBar(Status);

  svArquivos = new QFileDialog(this);
  svArquivos->setObjectName("svArquivos");
  // The toolkit's own dialog reads in the program's language and asks before replacing a file;
  // a desktop's dialog would follow the system's language.
  svArquivos->setOption(QFileDialog::DontUseNativeDialog);

  setTabOrder(btnCaminhoExcel, btnXML);
  setTabOrder(btnXML, btnExtrair);
  setTabOrder(btnExtrair, edtCaminhoExcel);
  setTabOrder(edtCaminhoExcel, analitico);
  setTabOrder(analitico, sintetico);
  setTabOrder(sintetico, edtCaminhoXML);

  connect(btnXML, &QPushButton::clicked, this, &TFPrincipal::btnXMLClick);
  connect(btnCaminhoExcel, &QPushButton::clicked, this, &TFPrincipal::btnCaminhoExcelClick);
  connect(btnExtrair, &QPushButton::clicked, this, &TFPrincipal::btnExtrairClick);
}

void TFPrincipal::FormCreate() {
  statusText_->setText(QString(62, QLatin1Char(' ')) + "Ferramenta Ainda em Desenvolvimento");
  modeloItems_->button(0)->setChecked(true);
  pbBarraDeProgresso->hide();
  edtCaminhoExcel->setEnabled(false);
  edtCaminhoXML->setEnabled(false);
}

void TFPrincipal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window restored from the taskbar is not shown anew.
  if (event->spontaneous()) {
    return;
  }
  if (!centred_) {
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  FormShow();
}

void TFPrincipal::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Some window managers offer maximising whatever the window's hints say (a title-bar button, a
  // double click): the window goes back to its size.
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
    QMetaObject::invokeMethod(
        this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); },
        Qt::QueuedConnection);
  }
}

void TFPrincipal::FormShow() {
  Status->setFocus();
}

void TFPrincipal::btnXMLClick() {
  choosers_->btnXMLClick();
}

void TFPrincipal::btnCaminhoExcelClick() {
  choosers_->btnCaminhoExcelClick();
}

void TFPrincipal::btnExtrairClick() {
  extraction_->btnExtrairClick();
}

int TFPrincipal::LayoutIndex() {
  return modeloItems_->checkedId();
}

int TFPrincipal::ProgressPosition() {
  return pbBarraDeProgresso->value();
}

void TFPrincipal::SetProgressPosition(int position) {
  // A position past the maximum shows a full bar instead of being refused.
  pbBarraDeProgresso->setValue(std::min(position, pbBarraDeProgresso->maximum()));
}

invoice::BoxAnswer TFPrincipal::MessageBox(const std::string& text, const std::string& caption,
                                           invoice::BoxKind kind) {
  return dialogs_->MessageBox(this, ToQt(text), ToQt(caption), kind);
}

void TFPrincipal::ShowMessage(const std::string& text) {
  dialogs_->ShowMessage(this, ToQt(text));
}

bool TFPrincipal::ShowFileError(const std::string& path, const std::string& text) {
  const QString name = QString::fromStdString(std::filesystem::path(path).filename().string());
  return dialogs_->ShowFileError(this, ToQt(text) + "\n\nArquivo: " + name);
}

void TFPrincipal::ShowRunSummary(const std::string& text, const std::string& details) {
  dialogs_->ShowSummary(this, "Alerta", ToQt(text), ToQt(details));
}

std::string TFPrincipal::CaminhoXML() {
  return edtCaminhoXML->text().toStdString();
}

std::string TFPrincipal::CaminhoExcel() {
  return edtCaminhoExcel->text().toStdString();
}

void TFPrincipal::SetCaminhoXML(const std::string& text) {
  edtCaminhoXML->setText(ToQt(text));
}

void TFPrincipal::SetCaminhoExcel(const std::string& text) {
  edtCaminhoExcel->setText(ToQt(text));
}

void TFPrincipal::PHabilitaCampos(bool VfCondicao) {
  edtCaminhoXML->setEnabled(VfCondicao);
  edtCaminhoExcel->setEnabled(VfCondicao);
  rgModeloExcel->setEnabled(VfCondicao);
  btnExtrair->setEnabled(VfCondicao);
}

void TFPrincipal::PLimpaCampos() {
  edtCaminhoExcel->clear();
  edtCaminhoXML->clear();
  modeloItems_->button(0)->setChecked(true);
}

void TFPrincipal::SetProgressVisible(bool visible) {
  pbBarraDeProgresso->setVisible(visible);
}

void TFPrincipal::SetProgressMaximum(int maximum) {
  pbBarraDeProgresso->setMaximum(maximum);
}

void TFPrincipal::ShowError(const std::string& message) {
  dialogs_->ShowError(this, ToQt(message));
}

bool TFPrincipal::OpenWithShell(const std::string& path) {
  return dialogs_->OpenFile(ToQt(path));
}

std::optional<std::string> TFPrincipal::ChooseFolder(const std::string& title,
                                                     const std::string& startFolder) {
  const std::optional<QString> folder =
      dialogs_->ChooseFolder(this, ToQt(title), FolderOrHome(startFolder));
  return folder ? std::optional(folder->toStdString()) : std::nullopt;
}

std::optional<std::string> TFPrincipal::ChooseSaveFile(const app::SaveDialogOptions& options) {
  QStringList filters;
  for (const std::string& filter : options.filters) {
    filters << ToQt(filter);
  }
  svArquivos->setAcceptMode(QFileDialog::AcceptSave);
  svArquivos->setFileMode(QFileDialog::AnyFile);
  svArquivos->setOption(QFileDialog::DontConfirmOverwrite, false);
  svArquivos->setDirectory(FolderOrHome(options.startFolder));
  svArquivos->setNameFilters(filters);
  svArquivos->selectNameFilter(filters.value(0));
  svArquivos->setDefaultSuffix(ToQt(options.defaultExtension));
  svArquivos->selectFile(ToQt(options.proposedName));
  const std::optional<QString> path = dialogs_->ChooseSaveFile(*svArquivos);
  return path ? std::optional(path->toStdString()) : std::nullopt;
}
