#include <filesystem>
#include <memory>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

#include "app/FrmPrincipalView.h"
#include "invoice_fixture.h"
#include "scripted_dialogs.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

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

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFPrincipal> window;
  ScriptedDialogs* dialogs = nullptr;
  std::tm now = Moment(2024, 3, 5, 9, 7);

  template <typename T>
  T* Find(const char* name) {
    T* widget = window->findChild<T*>(name);
    if (widget == nullptr) {
      qFatal("no widget %s", name);
    }
    return widget;
  }
  QLineEdit* Folder() { return Find<QLineEdit>("edtCaminhoXML"); }
  QLineEdit* Report() { return Find<QLineEdit>("edtCaminhoExcel"); }
  QRadioButton* Analitico() { return Find<QRadioButton>("rgModeloExcelAnalitico"); }
  QRadioButton* Sintetico() { return Find<QRadioButton>("rgModeloExcelSintetico"); }

  // Chooses both paths with the chooser buttons, as a user does, and clicks Extrair.
  void RunWith(const std::string& folder, const std::string& report) {
    dialogs->folders.push_back(Q(folder));
    dialogs->saveFiles.push_back(Q(report));
    Find<QPushButton>("btnXML")->click();
    Find<QPushButton>("btnCaminhoExcel")->click();
    Find<QPushButton>("btnExtrair")->click();
  }

  // True when the controls stand as the table of states says for `running`.
  void ExpectControls(bool running) {
    QCOMPARE(Folder()->isEnabled(), !running);
    QCOMPARE(Report()->isEnabled(), !running);
    QCOMPARE(Find<QGroupBox>("rgModeloExcel")->isEnabled(), !running);
    QCOMPARE(Find<QPushButton>("btnExtrair")->isEnabled(), !running);
    QVERIFY(Find<QPushButton>("btnXML")->isEnabled());
    QVERIFY(Find<QPushButton>("btnCaminhoExcel")->isEnabled());
    QCOMPARE(Find<QProgressBar>("pbBarraDeProgresso")->isVisibleTo(window.get()), running);
  }

  QStringList TabStops() {
    QStringList names;
    QWidget* start = Find<QPushButton>("btnCaminhoExcel");
    QWidget* widget = start;
    do {
      if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
          widget->isVisibleTo(window.get())) {
        names << widget->objectName();
      }
      widget = widget->nextInFocusChain();
    } while (widget != start);
    return names;
  }

 private slots:
  void init() {
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    window = std::make_unique<TFPrincipal>(std::move(scripted), sheet::MemoryServerFactory({','}),
                                           [this] { return now; });
  }
  void cleanup() { window.reset(); }

  void startsWithTheControlsOfAFreshWindow() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QString("Extrair Informações de XML"));
    QCOMPARE(window->size(), QSize(556, 283));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Find<QLabel>("lblCaminhoXML")->text(), QString("Caminho para XML"));
    QCOMPARE(Find<QLabel>("lblCaminhoExcel")->text(), QString("Salvar em"));
    QCOMPARE(Find<QGroupBox>("rgModeloExcel")->title(), QString("Modo da Planilha "));
    QCOMPARE(Find<QGroupBox>("rgModeloExcel")->geometry(), QRect(208, 122, 193, 59));
    QCOMPARE(Find<QPushButton>("btnExtrair")->text(), QString("&Extrair"));
    QCOMPARE(Find<QPushButton>("btnExtrair")->geometry(), QRect(232, 200, 129, 33));
    QCOMPARE(Folder()->geometry(), QRect(139, 29, 368, 23));
    QVERIFY(!Find<QPushButton>("btnXML")->icon().isNull());
    const QString status = Find<QLabel>("StatusPanel")->text();
    QCOMPARE(status, QString(62, ' ') + "Ferramenta Ainda em Desenvolvimento");
    QCOMPARE(status.size(), 97);
    QVERIFY(Folder()->text().isEmpty() && Report()->text().isEmpty());
    QVERIFY(Analitico()->isChecked());
    QCOMPARE(Sintetico()->text(), QString("Sintético"));
    QVERIFY(!Folder()->isEnabled() && !Report()->isEnabled());
    QVERIFY(Find<QGroupBox>("rgModeloExcel")->isEnabled());
    QVERIFY(Find<QPushButton>("btnExtrair")->isEnabled());
    QVERIFY(!Find<QProgressBar>("pbBarraDeProgresso")->isVisible());
    QCOMPARE(window->focusWidget(), Find<QStatusBar>("Status"));
    QCOMPARE(TabStops(), QStringList({"btnCaminhoExcel", "btnXML", "btnExtrair",
                                      "rgModeloExcelAnalitico", "rgModeloExcelSintetico"}));
  }

  void checksThePathsInOrderAndResetsTheWindow() {
    Sintetico()->setChecked(true);
    Find<QPushButton>("btnExtrair")->click();
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|Por favor selecione os caminhos corretamente"}));
    ExpectControls(false);
    QVERIFY(Analitico()->isChecked());
    QCOMPARE(TabStops(),
             QStringList({"btnCaminhoExcel", "btnXML", "btnExtrair", "edtCaminhoExcel",
                          "rgModeloExcelAnalitico", "rgModeloExcelSintetico", "edtCaminhoXML"}));

    dialogs->shown.clear();
    Report()->setText("/tmp/r.xlsx");
    Find<QPushButton>("btnExtrair")->click();
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|Por favor, selecione um caminho válido para o arquivo XML."}));
    QVERIFY(Report()->text().isEmpty());

    TempFolder empty;
    dialogs->shown.clear();
    RunWith(empty.Path(), empty / "r.xlsx");
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|Nenhum arquivo XML encontrado no diretório."}));
    QVERIFY(!std::filesystem::exists(empty / "r.xlsx"));
  }

  void runsOverEveryEntryWithControlsLockedWhileItWorks() {
    TempFolder folder;
    InvoiceFixture first;
    first.nNF = "11";
    WriteFile(folder / "B.XML", AuthorisedInvoiceXml(first));
    InvoiceFixture hidden;
    hidden.nNF = "12";
    WriteFile(folder / ".a.xml", AuthorisedInvoiceXml(hidden));
    WriteFile(folder / "c.xml", "<nfeProc><NFe>");
    std::filesystem::create_directory(folder / "d.xml");
    TempFolder out;

    QStringList checkedAt;
    dialogs->onShown = [&] {
      checkedAt << dialogs->shown.back().section('|', 0, 0);
      ExpectControls(true);
    };
    Sintetico()->setChecked(true);
    RunWith(folder.Path(), out / "r.xlsx");
    dialogs->onShown = nullptr;

    QCOMPARE(dialogs->shown.size(), 4);
    QVERIFY2(dialogs->shown[0].startsWith("message|Ocorreu um erro: "),
             qPrintable(dialogs->shown[0]));
    QVERIFY2(dialogs->shown[0].endsWith("\n\nArquivo: c.xml"), qPrintable(dialogs->shown[0]));
    QVERIFY2(dialogs->shown[1].startsWith("message|Ocorreu um erro: "),
             qPrintable(dialogs->shown[1]));
    QVERIFY2(dialogs->shown[1].endsWith("\n\nArquivo: d.xml"), qPrintable(dialogs->shown[1]));
    QCOMPARE(dialogs->shown[2],
             QString("summary|Alerta|Dados exportados para Excel: 2 notas exportadas, 2 arquivos "
                     "recusados."));
    QVERIFY(dialogs->summaryDetails[0].startsWith("c.xml: "));
    QCOMPARE(dialogs->shown[3], QString("Confirme|36|Você deseja abrir o Arquivo Excel agora?"));
    QCOMPARE(checkedAt.size(), 4);
    ExpectControls(false);
    QVERIFY(Analitico()->isChecked());
    QVERIFY(Folder()->text().isEmpty() && Report()->text().isEmpty());
    QVERIFY(dialogs->opened.isEmpty());

    const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
    QCOMPARE(sheet.Text(2, 1), std::string("12"));
    QCOMPARE(sheet.Text(3, 1), std::string("11"));
    QCOMPARE(sheet.Text(1, 23), std::string("Valor da NF-e/NFC-e"));
    QVERIFY(!sheet.Has(1, 24));
  }

  void yesOpensTheReportAndASecondRunStartsANewWorkbook() {
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    dialogs->answers.push_back(invoice::BoxAnswer::Yes);
    RunWith(folder.Path(), out / "a.xlsx");
    QCOMPARE(dialogs->opened, QStringList({Q(out / "a.xlsx")}));
    RunWith(folder.Path() + "/", out / "b.xlsx");
    const auto sheet = testsupport::ReadXlsx(out / "b.xlsx");
    QCOMPARE(sheet.Text(2, 1), std::string("1"));
    QVERIFY(!sheet.Has(3, 1));
  }

  // A failed save offers the report elsewhere; cancelled, nothing of it reaches the next run,
  // whose totals are its own.
  void aFailedSaveLeavesNothingForTheNextRun() {
    TempFolder folder;
    TempFolder out;
    InvoiceFixture invoice;
    invoice.totals["vNF"] = "51794.48";
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml(invoice));
    RunWith(folder.Path(), out / "falta/r.xlsx");
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY2(dialogs->shown[0].startsWith("error|"), qPrintable(dialogs->shown[0]));
    // The report's own choice, then the offer to save it elsewhere.
    QCOMPARE(dialogs->saveDialogs.size(), std::size_t{2});
    QVERIFY(!window->Extraction().Report().Attached());
    ExpectControls(false);

    dialogs->shown.clear();
    RunWith(folder.Path(), out / "r.xlsx");
    QVERIFY(dialogs->shown.contains("Alerta|64|Dados exportados para Excel com sucesso!"));
    const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
    QCOMPARE(sheet.Text(2, 1), std::string("1"));
    QVERIFY(!sheet.Has(3, 1));
    QCOMPARE(sheet.Text(6, 29), std::string("51794.48"));

    dialogs->folders.push_back(Q(folder.Path()));
    dialogs->saveFiles = {Q(out / "falta/r.xlsx"), Q(out / "outro.xlsx")};
    Find<QPushButton>("btnXML")->click();
    Find<QPushButton>("btnCaminhoExcel")->click();
    Find<QPushButton>("btnExtrair")->click();
    QCOMPARE(testsupport::ReadXlsx(out / "outro.xlsx").Text(6, 29), std::string("51794.48"));
  }

  void folderChooserKeepsTheEarlierFolderWhenCancelled() {
    dialogs->folders = {QString("/notas"), std::nullopt};
    Find<QPushButton>("btnXML")->click();
    QCOMPARE(Folder()->text(), QString("/notas"));
    QVERIFY(dialogs->shown.isEmpty());
    Find<QPushButton>("btnXML")->click();
    QCOMPARE(Folder()->text(), QString("/notas"));
    QCOMPARE(dialogs->shown, QStringList({"Aviso|48|Nenhum Diretório Selecionado Arquivos XML"}));
    QCOMPARE(dialogs->folderTitles, QStringList({"Selecione uma Pasta", "Selecione uma Pasta"}));
  }

  void saveChooserProposesATimeStampedXlsxName() {
    dialogs->saveFiles = {QString("/relatorios/a.xlsx"), std::nullopt, std::nullopt};
    Find<QPushButton>("btnCaminhoExcel")->click();
    QCOMPARE(Report()->text(), QString("/relatorios/a.xlsx"));
    now = Moment(2024, 3, 5, 9, 8);
    Find<QPushButton>("btnCaminhoExcel")->click();
    QCOMPARE(Report()->text(), QString("/relatorios/a.xlsx"));
    now = Moment(2024, 3, 5, 9, 8);
    Find<QPushButton>("btnCaminhoExcel")->click();
    QVERIFY(dialogs->shown.isEmpty());

    QCOMPARE(dialogs->saveDialogs.size(), 3u);
    const auto& first = dialogs->saveDialogs[0];
    QCOMPARE(first.nameFilters, QStringList({"Arquivos xlsx (*.xlsx)", "Todos os arquivos (*.*)"}));
    QCOMPARE(first.selectedNameFilter, QString("Arquivos xlsx (*.xlsx)"));
    QCOMPARE(first.defaultSuffix, QString("xlsx"));
    QVERIFY(!first.confirmsOverwrite);
    QCOMPARE(first.selectedFiles.size(), 1);
    QVERIFY2(first.selectedFiles[0].endsWith("/Relatorio de XMLs - 05-03-2024 09-07.xlsx"),
             qPrintable(first.selectedFiles[0]));
    QVERIFY(dialogs->saveDialogs[1].selectedFiles[0].endsWith("09-08.xlsx"));
    QCOMPARE(dialogs->saveDialogs[2].selectedFiles, dialogs->saveDialogs[1].selectedFiles);
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
