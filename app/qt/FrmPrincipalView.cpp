#include "app/qt/FrmPrincipalView.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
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

#include "app/core/window_layout.h"
#include "app/qt/label_fit.h"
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
// The same version as the packages and the batch command's --version, out of the text panel's
// way at the bar's right end. The panel's text is mostly leading blanks: it may yield room rather
// than widen the window.
void AddVersion(QStatusBar& bar, QLabel& panel) {
  auto* version = new QLabel(QStringLiteral("v%1").arg(app::kVersion), &bar);
  version->setObjectName("StatusVersion");
  bar.addPermanentWidget(version);
  panel.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QFont StatusBarFont() {
  QFont font = QApplication::font("QStatusBar");
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQt(const app::LayoutRect& place) {
  return QRect(place.left, place.top, place.width, place.height);
}

QFont PixelFont(const app::FontLayout& layout) {
  QFont font(ToQt(layout.family));
  font.setPixelSize(layout.pixelHeight);
  return font;
}

void Name(QWidget& widget, const app::ControlLayout& layout) {
  widget.setObjectName(ToQt(layout.name));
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
  setObjectName(ToQt(app::kWindowName));
  setWindowTitle(ToQt(app::kWindowCaption));
  setWindowIcon(ProgramIcon());
  setFont(PixelFont(app::kWindowFont));
  resize(app::kClientWidth, app::kClientHeight);

  auto* client = new QWidget(this);
  client->setObjectName("client");
  client->setBackgroundRole(QPalette::Button);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  const QFont labelFont = PixelFont(app::kLabelFont);
  const QIcon folderPicture(":/icons/open-folder.xpm");
  std::vector<std::pair<int, QWidget*>> tabStops;

  // Edit boxes come first, so that a label can fit itself against the box it names.
  for (const app::ControlLayout& layout : app::WindowControls()) {
    if (layout.kind == app::ControlKind::Edit) {
      auto* edit = new QLineEdit(client);
      edit->setGeometry(ToQt(layout.place));
      Name(*edit, layout);
      tabStops.emplace_back(layout.tabOrder, edit);
      (layout.id == app::Control::edtCaminhoXML ? edtCaminhoXML : edtCaminhoExcel) = edit;
      controls_[app::IndexOf(layout.id)] = edit;
    }
  }
  for (const app::ControlLayout& layout : app::WindowControls()) {
    QWidget* control = nullptr;
    switch (layout.kind) {
      case app::ControlKind::Edit:
        continue;
      case app::ControlKind::Label: {
        auto* label = new QLabel(ToQt(layout.text), client);
        label->setFont(labelFont);
        app::FitLabel(*label, ToQt(layout.place), Widget(*layout.labelFor)->x());
        (layout.id == app::Control::lblCaminhoXML ? lblCaminhoXML : lblCaminhoExcel) = label;
        control = label;
        break;
      }
      case app::ControlKind::PictureButton: {
        auto* button = new QPushButton(client);
        button->setToolTip(ToQt(layout.hint));
        button->setIcon(folderPicture);
        button->setIconSize(QSize(16, 16));
        button->setGeometry(ToQt(layout.place));
        tabStops.emplace_back(layout.tabOrder, button);
        (layout.id == app::Control::btnXML ? btnXML : btnCaminhoExcel) = button;
        control = button;
        break;
      }
      case app::ControlKind::RadioGroup: {
        rgModeloExcel = new QGroupBox(ToQt(layout.text), client);
        control = rgModeloExcel;
        rgModeloExcel->setGeometry(ToQt(layout.place));
        auto* items = new QHBoxLayout(rgModeloExcel);
        modeloItems_ = new QButtonGroup(rgModeloExcel);
        int id = 0;
        for (const app::RadioItemLayout& item : app::LayoutRadioItems()) {
          auto* radio = new QRadioButton(ToQt(item.text), rgModeloExcel);
          radio->setObjectName(ToQt(item.name));
          items->addWidget(radio);
          modeloItems_->addButton(radio, id++);
          tabStops.emplace_back(layout.tabOrder, radio);
        }
        break;
      }
      case app::ControlKind::PushButton:
        btnExtrair = new QPushButton(ToQt(layout.text), client);
        control = btnExtrair;
        btnExtrair->setGeometry(ToQt(layout.place));
        tabStops.emplace_back(layout.tabOrder, btnExtrair);
        break;
      case app::ControlKind::CheckBox:
        chkSubfolders = new QCheckBox(ToQt(layout.text), client);
        control = chkSubfolders;
        chkSubfolders->setToolTip(ToQt(layout.hint));
        chkSubfolders->setGeometry(ToQt(layout.place));
        tabStops.emplace_back(layout.tabOrder, chkSubfolders);
        break;
      case app::ControlKind::ProgressBar:
        pbBarraDeProgresso = new QProgressBar(client);
        control = pbBarraDeProgresso;
        pbBarraDeProgresso->setGeometry(ToQt(layout.place));
        pbBarraDeProgresso->setMinimum(0);
        pbBarraDeProgresso->setTextVisible(false);
        break;
      case app::ControlKind::StatusBar:
        Status = new QStatusBar(this);
        control = Status;
        Status->setFont(StatusBarFont());
        Status->setFixedHeight(layout.place.height);
        Status->setSizeGripEnabled(true);
        // Focusable by code only, so that the window can start with no control focused.
        Status->setFocusPolicy(Qt::ClickFocus);
        statusText_ = new QLabel(Status);
        statusText_->setObjectName("StatusPanel");
        Status->addWidget(statusText_, 1);
        AddVersion(*Status, *statusText_);
        setStatusBar(Status);
        break;
    }
    Name(*control, layout);
    controls_[app::IndexOf(layout.id)] = control;
  }

  svArquivos = new QFileDialog(this);
  svArquivos->setObjectName("svArquivos");
  // The toolkit's own dialog reads in the program's language and asks before replacing a file;
  // a desktop's would follow the system's language.
  svArquivos->setOption(QFileDialog::DontUseNativeDialog);

  // Radio items share their group's place and keep the group's order among themselves.
  std::stable_sort(tabStops.begin(), tabStops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabStops.size(); ++i) {
    setTabOrder(tabStops[i - 1].second, tabStops[i].second);
  }

  connect(btnXML, &QPushButton::clicked, this, &TFPrincipal::btnXMLClick);
  connect(btnCaminhoExcel, &QPushButton::clicked, this, &TFPrincipal::btnCaminhoExcelClick);
  connect(btnExtrair, &QPushButton::clicked, this, &TFPrincipal::btnExtrairClick);
}

QWidget* TFPrincipal::Widget(app::Control control) const {
  return controls_[app::IndexOf(control)];
}

void TFPrincipal::FormCreate() {
  statusText_->setText(ToQt(app::kStatusText));
  modeloItems_->button(0)->setChecked(true);
  for (const app::ControlLayout& layout : app::WindowControls()) {
    QWidget* control = Widget(layout.id);
    if (!layout.initiallyVisible) {
      control->hide();
    }
    control->setEnabled(layout.initiallyEnabled);
  }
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

void TFPrincipal::closeEvent(QCloseEvent* event) {
  if (extraction_->DeferClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// The choosers stay enabled during a run, but a chooser opened then would change its paths.
void TFPrincipal::btnXMLClick() {
  if (!extraction_->Running()) {
    choosers_->btnXMLClick();
  }
}

void TFPrincipal::btnCaminhoExcelClick() {
  if (!extraction_->Running()) {
    choosers_->btnCaminhoExcelClick();
  }
}

void TFPrincipal::btnExtrairClick() {
  if (extraction_->btnExtrairClick().stopped) {
    close();
  }
}

void TFPrincipal::AnswerPendingEvents() {
  QCoreApplication::processEvents();
}

int TFPrincipal::LayoutIndex() {
  return modeloItems_->checkedId();
}

bool TFPrincipal::IncludeSubfolders() {
  return chkSubfolders->isChecked();
}

void TFPrincipal::SetProgressPosition(int position) {
  // A position past the maximum shows a full bar instead of being refused.
  pbBarraDeProgresso->setValue(std::min(position, pbBarraDeProgresso->maximum()));
}

app::NoticeReply TFPrincipal::Notify(const app::Notice& notice) {
  return dialogs_->Notify(this, notice);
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
  chkSubfolders->setEnabled(VfCondicao);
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
