/*
 * Exercises the main window as a user would: it sets paths, clicks buttons, and then checks the
 * controls, the dialogs shown and the workbooks written. Before each test init builds a new window
 * around scripted dialogs, a watched server and a clock that the test controls. Answers are queued
 * in the scripted dialogs before the click that uses them, and what was shown is read from them
 * afterwards. A click on the extract button carries out the whole run before it returns, so events
 * meant to arrive during a run have to be queued beforehand.
 */
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

#include "app/qt/FrmPrincipalView.h"
#include "app/qt/label_fit.h"
#include "invoice_fixture.h"
#include "scripted_dialogs.h"
#include "watched_server.h"
#include "window_expectations.h"
#include "xlsx_cells.h"
#include "zip_fixture.h"

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Takes calendar numbers as written and converts them to what std::tm stores: years since 1900 and
// months from 0, so March 2024 becomes 124 and 2. The weekday and the day of the year stay zero.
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

// A string view need not end in a null character, so its length is passed along.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The tab stops as the shared expectations name them: the radio group for its items.
QStringList AsExpected(const QStringList& tabStops) {
  QStringList names;
  for (const QString& name : tabStops) {
    // The three radio buttons become one name: btnExtrair, rgModeloExcelAnalitico,
    // rgModeloExcelSintetico, rgModeloExcelCompleto gives btnExtrair, rgModeloExcel.
    const QString control = name.startsWith("rgModeloExcel") ? "rgModeloExcel" : name;
    // Merges neighbours alone. If another control came between the radio buttons, the group would
    // appear twice and the comparison would fail.
    if (names.isEmpty() || names.back() != control) {
      names << control;
    }
  }
  return names;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  // Declared before the window, and so destroyed after it, because the window is built with this
  // server's factory.
  WatchedServer server;
  std::unique_ptr<TFPrincipal> window;
  // Not owned: the window holds the object. The pointer is valid from init until the window is
  // reset.
  ScriptedDialogs* dialogs = nullptr;
  // The window's clock reads this member at the time of each call, so a test can move time forward
  // after the window is built.
  std::tm now = Moment(2024, 3, 5, 9, 7);

  template <typename T>
  T* Find(const char* name) {
    // A missing widget ends the program at once with its name, so callers can use the result
    // without a null check.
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
  QRadioButton* Completo() { return Find<QRadioButton>("rgModeloExcelCompleto"); }

  // Chooses both paths with the chooser buttons, as a user does, and clicks Extrair.
  void RunWith(const std::string& folder, const std::string& report) {
    // The answers go into the queues before the clicks, as each chooser needs its answer while its
    // click is being handled. A second call simply queues another pair.
    dialogs->folders.push_back(Q(folder));
    dialogs->saveFiles.push_back(Q(report));
    Find<QPushButton>("btnXML")->click();
    Find<QPushButton>("btnCaminhoExcel")->click();
    Find<QPushButton>("btnExtrair")->click();
  }

  // True when the controls stand as the table of states says for `running`.
  void ExpectControls(bool running) {
    // A failed comparison returns from this helper and not from the test that called it. The test
    // is still marked as failed, but its later lines run.
    QCOMPARE(Folder()->isEnabled(), !running);
    QCOMPARE(Report()->isEnabled(), !running);
    QCOMPARE(Find<QGroupBox>("rgModeloExcel")->isEnabled(), !running);
    QCOMPARE(Find<QCheckBox>("chkSubfolders")->isEnabled(), !running);
    QCOMPARE(Find<QPushButton>("btnExtrair")->isEnabled(), !running);
    // Both chooser buttons stay enabled in either state. That a click on one does nothing during a
    // run is checked in answersItsEventsDuringARun.
    QVERIFY(Find<QPushButton>("btnXML")->isEnabled());
    QVERIFY(Find<QPushButton>("btnCaminhoExcel")->isEnabled());
    // isVisibleTo asks whether the bar would show if the window did, since many tests do not show
    // the window at all.
    QCOMPARE(Find<QProgressBar>("pbBarraDeProgresso")->isVisibleTo(window.get()), running);
  }

  QStringList TabStops() {
    QStringList names;
    // The focus chain is a ring, so the walk ends when it is back at this button. Starting from a
    // fixed widget makes the lists comparable between tests.
    QWidget* start = Find<QPushButton>("btnCaminhoExcel");
    QWidget* widget = start;
    do {
      // The chain also holds widgets that the Tab key skips, so those without tab focus, disabled
      // or hidden are left out. This is why the list changes once the path boxes are enabled.
      if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
          widget->isVisibleTo(window.get())) {
        names << widget->objectName();
      }
      widget = widget->nextInFocusChain();
    } while (widget != start);
    return names;
  }

 private slots:
  // QtTest calls this before each test and each data row. Some tests also call it themselves, to
  // build the window again under another font or as a new session.
  void init() {
    // An earlier test may have moved the clock.
    now = Moment(2024, 3, 5, 9, 7);
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The pointer has to be taken before the move on the next line leaves the unique_ptr empty.
    dialogs = scripted.get();
    window = std::make_unique<TFPrincipal>(std::move(scripted), server.Factory(),
                                           [this] { return now; });
  }
  // Runs after a failed test too. The dialogs go with the window, so their pointer must not be
  // used until the next init.
  void cleanup() { window.reset(); }

  void startsWithTheControlsOfAFreshWindow() {
    window->show();
    // Geometry and focus are read once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QString("Extrair Informações de XML"));
    QCOMPARE(window->size(), QSize(556, 297));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Find<QLabel>("lblCaminhoXML")->text(), QString("Caminho para XML"));
    QCOMPARE(Find<QLabel>("lblCaminhoExcel")->text(), QString("Salvar em"));
    QCOMPARE(Find<QGroupBox>("rgModeloExcel")->title(), QString("Modo da Planilha "));
    QCOMPARE(Find<QGroupBox>("rgModeloExcel")->geometry(), QRect(164, 122, 280, 59));
    QCOMPARE(Find<QPushButton>("btnExtrair")->text(), QString("&Extrair"));
    QCOMPARE(Find<QPushButton>("btnExtrair")->geometry(), QRect(232, 214, 129, 33));
    QCOMPARE(Folder()->geometry(), QRect(139, 29, 368, 23));
    QVERIFY(!Find<QPushButton>("btnXML")->icon().isNull());
    QCOMPARE(Find<QPushButton>("btnXML")->toolTip(), QString("Escolher a pasta dos arquivos XML"));
    QCOMPARE(Find<QPushButton>("btnCaminhoExcel")->toolTip(),
             QString("Escolher onde salvar o relatório"));
    QVERIFY(!window->windowIcon().pixmap(QSize(32, 32)).isNull());
    QVERIFY(!window->windowIcon().availableSizes().isEmpty());
    // EXTRAIR_VERSION is a string literal, which the compiler joins to the "v".
    QCOMPARE(Find<QLabel>("StatusVersion")->text(), QString("v" EXTRAIR_VERSION));
    const QString status = Find<QLabel>("StatusPanel")->text();
    QCOMPARE(status, QString(62, ' ') + "Ferramenta Ainda em Desenvolvimento");
    // 62 spaces and the 35 characters of the notice make 97.
    QCOMPARE(status.size(), 97);
    QVERIFY(Folder()->text().isEmpty() && Report()->text().isEmpty());
    QVERIFY(Analitico()->isChecked());
    QCOMPARE(Sintetico()->text(), QString("Sintético"));
    // The path boxes start disabled and become usable after the first click on the extract button,
    // which is why they are missing from the tab stops below.
    QVERIFY(!Folder()->isEnabled() && !Report()->isEnabled());
    QVERIFY(Find<QGroupBox>("rgModeloExcel")->isEnabled());
    QVERIFY(Find<QPushButton>("btnExtrair")->isEnabled());
    QVERIFY(!Find<QProgressBar>("pbBarraDeProgresso")->isVisible());
    QCOMPARE(window->focusWidget(), Find<QStatusBar>("Status"));
    QCOMPARE(TabStops(),
             QStringList({"btnCaminhoExcel", "btnXML", "btnExtrair", "rgModeloExcelAnalitico",
                          "rgModeloExcelSintetico", "rgModeloExcelCompleto", "chkSubfolders"}));
  }

  // The controls against the expectations the Windows window shares.
  void controlsStandAsBothWindowsExpect() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), Q(kExpectedCaption));
    QCOMPARE(window->size(), QSize(kExpectedClientWidth, kExpectedClientHeight));
    // One slot more than there are controls, because tab orders count from 1 and serve directly as
    // indexes. Slot 0 stays empty.
    QStringList initialTabOrder(static_cast<qsizetype>(kExpectedControls.size()) + 1);
    for (const ExpectedControl& expected : kExpectedControls) {
      const QString name = Q(expected.name);
      // Find takes a C string, so the shared names must end in a null character.
      const QWidget* control = Find<QWidget>(expected.name.data());
      const QRect place(expected.left, expected.top, expected.width, expected.height);
      if (name.startsWith("lbl")) {
        // A label may grow to fit a font wider than designed.
        QCOMPARE(control->y(), place.y());
        QVERIFY2(control->width() >= place.width(), qPrintable(name));
        QCOMPARE(qobject_cast<const QLabel*>(control)->text(), Q(expected.text));
      } else {
        QCOMPARE(control->geometry(), place);
      }
      // qobject_cast gives null for a widget of another class, so these text checks apply just to
      // the kinds that have the text.
      if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QCOMPARE(button->text(), Q(expected.text));
      }
      if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        QCOMPARE(box->text(), Q(expected.text));
      }
      if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        QCOMPARE(group->title(), Q(expected.text));
      }
      QCOMPARE(control->isEnabled(), expected.enabled);
      QCOMPARE(control->isVisibleTo(window.get()), expected.visible);
      // Disabled controls are no tab stops, so they are kept out although the table gives them an
      // order.
      if (expected.tabOrder > 0 && expected.enabled) {
        initialTabOrder[expected.tabOrder] = name;
      }
    }
    // Removes the slots left empty: with orders 1 and 3 filled, the list becomes those two names
    // in sequence.
    initialTabOrder.removeAll(QString());
    QCOMPARE(Analitico()->text(), Q(kExpectedRadioItems[0]));
    QCOMPARE(Sintetico()->text(), Q(kExpectedRadioItems[1]));
    QCOMPARE(Completo()->text(), Q(kExpectedRadioItems[2]));
    QCOMPARE(Find<QLabel>("StatusPanel")->text(),
             QString(kExpectedStatusSpaces, ' ') + Q(kExpectedStatusNotice));
    QCOMPARE(AsExpected(TabStops()), initialTabOrder);

    // A run without paths ends in a message, but it also enables the path boxes, and so gives the
    // second tab order.
    Find<QPushButton>("btnExtrair")->click();
    QStringList afterRun;
    for (const std::string_view name : kExpectedTabOrderAfterRun) {
      afterRun << Q(name);
    }
    QCOMPARE(AsExpected(TabStops()), afterRun);
  }

  void checksThePathsInOrderAndResetsTheWindow() {
    // Moves the choice away from the first item, so that the reset to it can be seen.
    Sintetico()->setChecked(true);
    Find<QPushButton>("btnExtrair")->click();
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|Por favor selecione os caminhos corretamente"}));
    ExpectControls(false);
    QVERIFY(Analitico()->isChecked());
    // Both path boxes now take part: the report box before the radio buttons, the folder box after
    // them.
    QCOMPARE(TabStops(), QStringList({"btnCaminhoExcel", "btnXML", "btnExtrair", "edtCaminhoExcel",
                                      "rgModeloExcelAnalitico", "rgModeloExcelSintetico",
                                      "rgModeloExcelCompleto", "edtCaminhoXML", "chkSubfolders"}));

    dialogs->shown.clear();
    // With the report given and the folder empty, the run gets past the first check and stops at
    // the second.
    Report()->setText("/tmp/r.xlsx");
    Find<QPushButton>("btnExtrair")->click();
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|Por favor, selecione um caminho válido para o arquivo XML."}));
    QVERIFY(Report()->text().isEmpty());

    TempFolder empty;
    dialogs->shown.clear();
    // Both paths are valid this time, so the search for XML files is what stops the run, and no
    // report may have been created by then.
    RunWith(empty.Path(), empty / "r.xlsx");
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|Nenhum arquivo XML encontrado no diretório."}));
    QVERIFY(!std::filesystem::exists(empty / "r.xlsx"));
  }

  // Unticked at start, the subfolders box lets a run read the folder's subfolders and its ZIP
  // archives, each file named by its path below the folder; the box stays as the user left it.
  void subfoldersBoxReadsSubfoldersAndArchives() {
    QCheckBox* box = Find<QCheckBox>("chkSubfolders");
    QVERIFY(!box->isChecked());
    QVERIFY(!box->toolTip().isEmpty());
    QCOMPARE(QKeySequence::mnemonic(box->text()), QKeySequence(Qt::ALT | Qt::Key_S));
    TempFolder folder;
    std::filesystem::create_directory(folder / "2026-11");
    WriteFile(folder / "2026-11" + "/nota.xml", AuthorisedInvoiceXml(InvoiceFixture{}));
    // The entry name contains a non-ASCII letter and is marked as UTF-8, so the name in the report
    // also shows that it was decoded properly.
    WriteFile(folder / "notas.zip",
              testsupport::ZipBytes({{.name = "março/nota.xml",
                                      .content = AuthorisedInvoiceXml(InvoiceFixture{}),
                                      .utf8Name = true}}));
    TempFolder out;
    // The box is still unticked, so the run finds nothing although the folder holds two invoices
    // further down.
    RunWith(folder.Path(), out / "r.xlsx");
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|Nenhum arquivo XML encontrado no diretório."}));

    dialogs->shown.clear();
    box->click();
    // Both paths are chosen again, because a run empties the path boxes when it ends.
    RunWith(folder.Path(), out / "r.xlsx");
    QVERIFY2(dialogs->shown[0].startsWith("Alerta|64|Dados exportados para Excel com sucesso!"),
             qPrintable(dialogs->shown[0]));
    QVERIFY(box->isChecked());
    const std::vector<testsupport::ReadSheet> sheets = testsupport::ReadXlsxSheets(out / "r.xlsx");
    // The second sheet gives the path of each file: the subfolder's file comes first and the
    // archive's entry second, named as if the archive were a folder.
    QCOMPARE(sheets.at(1).Text(2, 1), std::string("2026-11/nota.xml"));
    QCOMPARE(sheets.at(1).Text(3, 1), std::string("notas.zip/março/nota.xml"));
  }

  void runsOverEveryEntryWithControlsLockedWhileItWorks() {
    TempFolder folder;
    InvoiceFixture first;
    first.nNF = "11";
    // The four entries test the search for files: an extension in capitals, a hidden file, a
    // broken document and a folder with an XML name. None is passed over: two give rows and two
    // are refused.
    WriteFile(folder / "B.XML", AuthorisedInvoiceXml(first));
    InvoiceFixture hidden;
    hidden.nNF = "12";
    WriteFile(folder / ".a.xml", AuthorisedInvoiceXml(hidden));
    WriteFile(folder / "c.xml", "<nfeProc><NFe>");
    std::filesystem::create_directory(folder / "d.xml");
    TempFolder out;

    QStringList checkedAt;
    // Called for each dialog while it is up, so the controls are inspected in the middle of the
    // run.
    dialogs->onShown = [&] {
      checkedAt << dialogs->shown.back().section('|', 0, 0);
      ExpectControls(true);
    };
    Sintetico()->setChecked(true);
    RunWith(folder.Path(), out / "r.xlsx");
    // The callback refers to a local list, so it is removed before the test goes on.
    dialogs->onShown = nullptr;

    // Two refusals, the summary and the offer to open the report.
    QCOMPARE(dialogs->shown.size(), 4);
    QVERIFY2(dialogs->shown[0].startsWith("message|Ocorreu um erro: "),
             qPrintable(dialogs->shown[0]));
    QVERIFY2(dialogs->shown[0].endsWith("\n\nArquivo: c.xml"), qPrintable(dialogs->shown[0]));
    QVERIFY2(dialogs->shown[1].startsWith("message|Ocorreu um erro: "),
             qPrintable(dialogs->shown[1]));
    QVERIFY2(dialogs->shown[1].endsWith("\n\nArquivo: d.xml"), qPrintable(dialogs->shown[1]));
    QCOMPARE(dialogs->shown[2],
             QString("summary|Alerta|Dados exportados para Excel: 2 notas exportadas, 2 arquivos "
                     "recusados.\nPlanilha salva em ") +
                 Q(out / "r.xlsx"));
    QVERIFY(dialogs->summaryDetails[0].startsWith("c.xml: "));
    QCOMPARE(dialogs->shown[3], QString("Confirme|36|Você deseja abrir o Arquivo Excel agora?"));
    // Shows that the callback really ran for each of the four dialogs, without which its checks
    // would prove nothing.
    QCOMPARE(checkedAt.size(), 4);
    ExpectControls(false);
    QVERIFY(Analitico()->isChecked());
    QVERIFY(Folder()->text().isEmpty() && Report()->text().isEmpty());
    // No Yes was queued for the offer, so the report must not have been opened.
    QVERIFY(dialogs->opened.isEmpty());

    const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
    // The hidden file comes first: ".a.xml" sorts before "B.XML", so invoice 12 stands in row 2
    // and invoice 11 in row 3.
    QCOMPARE(sheet.Text(2, 1), std::string("12"));
    QCOMPARE(sheet.Text(3, 1), std::string("11"));
    QCOMPARE(sheet.Text(1, 23), std::string("Valor da NF-e/NFC-e"));
    // Column 23 is the last of the synthetic layout, being 10 plus 14 minus 1.
    QVERIFY(!sheet.Has(1, 24));
  }

  // The third item chooses the complete layout, and the next run starts on the first again.
  void theThirdItemWritesTheCompleteLayout() {
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    Completo()->setChecked(true);
    RunWith(folder.Path(), out / "r.xlsx");
    const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
    QCOMPARE(sheet.Text(1, 18), std::string("Situação"));
    QCOMPARE(sheet.Text(1, 49), std::string("Valor Total da NF-e com IBS, CBS e IS"));
    // The complete layout ends at column 49.
    QVERIFY(!sheet.Has(1, 50));
    QVERIFY(Analitico()->isChecked());
  }

  void yesOpensTheReportAndASecondRunStartsANewWorkbook() {
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    dialogs->answers.push_back(app::NoticeButton::Yes);
    RunWith(folder.Path(), out / "a.xlsx");
    QCOMPARE(dialogs->opened, QStringList({Q(out / "a.xlsx")}));
    // The trailing slash shows that a folder path written that way is accepted as well.
    RunWith(folder.Path() + "/", out / "b.xlsx");
    const auto sheet = testsupport::ReadXlsx(out / "b.xlsx");
    QCOMPARE(sheet.Text(2, 1), std::string("1"));
    // Row 3 would hold an invoice if rows of the first run had been carried into the second
    // workbook.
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
    // The report's folder is there when the run checks the path and gone once the bar moves, so
    // that the save itself fails.
    const auto vanishingFolder = [&] {
      // Creating the folder and arranging its removal belong together, as each use needs the
      // folder to be there again. Later signals find it gone, which std::filesystem::remove
      // answers with false and not with an exception.
      std::filesystem::create_directory(out / "falta");
      return QObject::connect(Find<QProgressBar>("pbBarraDeProgresso"), &QProgressBar::valueChanged,
                              [&] { std::filesystem::remove(out / "falta"); });
    };
    QMetaObject::Connection vanishing = vanishingFolder();
    RunWith(folder.Path(), out / "falta/r.xlsx");
    // Disconnected at once, so the next run's progress bar no longer triggers the removal.
    QObject::disconnect(vanishing);
    QCOMPARE(dialogs->shown.size(), 1);
    QVERIFY2(dialogs->shown[0].startsWith("error|"), qPrintable(dialogs->shown[0]));
    // The report's own choice, then the offer to save it elsewhere.
    QCOMPARE(dialogs->saveDialogs.size(), std::size_t{2});
    // A failed save must still let go of what the run held on the server.
    QVERIFY(!server.AnyHeld());
    ExpectControls(false);

    dialogs->shown.clear();
    RunWith(folder.Path(), out / "r.xlsx");
    QVERIFY(
        dialogs->shown.contains("Alerta|64|Dados exportados para Excel com sucesso!\nPlanilha "
                                "salva em " +
                                Q(out / "r.xlsx")));
    const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
    QCOMPARE(sheet.Text(2, 1), std::string("1"));
    QVERIFY(!sheet.Has(3, 1));
    // One invoice in row 2 puts the block in rows 4 to 6, with the totals in row 6 and the invoice
    // total in column 29. Sums left over from the failed run would make it 103588.96.
    QCOMPARE(sheet.Text(6, 29), std::string("51794.48"));

    dialogs->folders.push_back(Q(folder.Path()));
    // The first path answers the chooser and the second answers the offer after the failed save.
    // RunWith queues a single save path, so the clicks are made by hand here.
    dialogs->saveFiles = {Q(out / "falta/r.xlsx"), Q(out / "outro.xlsx")};
    Find<QPushButton>("btnXML")->click();
    Find<QPushButton>("btnCaminhoExcel")->click();
    vanishing = vanishingFolder();
    Find<QPushButton>("btnExtrair")->click();
    QObject::disconnect(vanishing);
    // The report saved elsewhere must hold the same totals as one saved at the first attempt.
    QCOMPARE(testsupport::ReadXlsx(out / "outro.xlsx").Text(6, 29), std::string("51794.48"));
  }

  void folderChooserKeepsTheEarlierFolderWhenCancelled() {
    // An empty optional stands for a cancelled dialog. The second click therefore warns and leaves
    // the path of the first in place.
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
    // Cancelling this chooser is silent, unlike the folder chooser, as the empty list of messages
    // below confirms.
    dialogs->saveFiles = {QString("/relatorios/a.xlsx"), std::nullopt, std::nullopt};
    Find<QPushButton>("btnCaminhoExcel")->click();
    QCOMPARE(Report()->text(), QString("/relatorios/a.xlsx"));
    now = Moment(2024, 3, 5, 9, 8);
    Find<QPushButton>("btnCaminhoExcel")->click();
    QCOMPARE(Report()->text(), QString("/relatorios/a.xlsx"));
    // The clock stays at the same minute, so the third proposal must equal the second.
    now = Moment(2024, 3, 5, 9, 8);
    Find<QPushButton>("btnCaminhoExcel")->click();
    QVERIFY(dialogs->shown.isEmpty());

    QCOMPARE(dialogs->saveDialogs.size(), 3u);
    const auto& first = dialogs->saveDialogs[0];
    QCOMPARE(first.nameFilters, QStringList({"Arquivos xlsx (*.xlsx)", "Todos os arquivos (*.*)"}));
    QCOMPARE(first.selectedNameFilter, QString("Arquivos xlsx (*.xlsx)"));
    QCOMPARE(first.defaultSuffix, QString("xlsx"));
    QVERIFY(first.confirmsOverwrite);
    QVERIFY(!first.native);
    QCOMPARE(first.selectedFiles.size(), 1);
    // The name gives day, month and year, then hour and minute: 5 March 2024 at 9:07 becomes
    // "05-03-2024 09-07". Only the ending is compared, because the folder in front depends on the
    // user's home.
    QVERIFY2(first.selectedFiles[0].endsWith("/Relatorio de XMLs - 05-03-2024 09-07.xlsx"),
             qPrintable(first.selectedFiles[0]));
    QVERIFY(dialogs->saveDialogs[1].selectedFiles[0].endsWith("09-08.xlsx"));
    QCOMPARE(dialogs->saveDialogs[2].selectedFiles, dialogs->saveDialogs[1].selectedFiles);
  }

  // Each chooser opens where its last choice in this window was: the home folder at first, again
  // once that folder is gone, and in every new window.
  void choosersStartWhereTheLastChoiceWas() {
    TempFolder notas;
    TempFolder relatorios;
    const std::string marco = notas / "marco";
    std::filesystem::create_directory(marco);
    // The first click chooses a folder and the next two are cancelled, so the later starting
    // folders come from that one choice.
    dialogs->folders = {Q(marco), std::nullopt, std::nullopt};
    dialogs->saveFiles = {Q(relatorios / "r.xlsx"), std::nullopt, std::nullopt};

    Find<QPushButton>("btnXML")->click();
    Find<QPushButton>("btnXML")->click();
    // The remembered folder disappears between the second and the third click, which sends the
    // third back to the home folder.
    std::filesystem::remove(marco);
    Find<QPushButton>("btnXML")->click();
    QCOMPARE(dialogs->folderStarts, QStringList({QDir::homePath(), Q(marco), QDir::homePath()}));

    for (int click = 0; click < 3; ++click) {
      Find<QPushButton>("btnCaminhoExcel")->click();
    }
    QCOMPARE(dialogs->saveDialogs.size(), std::size_t{3});
    QCOMPARE(dialogs->saveDialogs[0].directory, QDir::homePath());
    QCOMPARE(dialogs->saveDialogs[1].directory, Q(relatorios.Path()));
    // The folder of the last choice is kept but its file name is not: the proposal carries the
    // time stamp again instead of "r.xlsx".
    QCOMPARE(dialogs->saveDialogs[1].selectedFiles,
             QStringList({Q(relatorios / "Relatorio de XMLs - 05-03-2024 09-07.xlsx")}));
    QCOMPARE(dialogs->saveDialogs[2].directory, Q(relatorios.Path()));

    // Ends one window and starts another within the test. The new dialogs begin with empty
    // records, so index 0 below belongs to the new window.
    cleanup();
    init();
    Find<QPushButton>("btnXML")->click();
    Find<QPushButton>("btnCaminhoExcel")->click();
    QCOMPARE(dialogs->folderStarts, QStringList({QDir::homePath()}));
    QCOMPARE(dialogs->saveDialogs[0].directory, QDir::homePath());
  }

  // Only the save chooser asks before replacing a file; a path typed by hand is the user's
  // deliberate choice and the run replaces the file without a question.
  void aTypedReportPathReplacesAnExistingFileWithoutAsking() {
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    WriteFile(out / "mes-passado.xlsx", "relatório antigo");
    // A first run without paths enables the boxes for typing, as they are disabled in a new
    // window. Its message is cleared so that the list below holds the second run alone.
    Find<QPushButton>("btnExtrair")->click();
    dialogs->shown.clear();

    Folder()->setText(Q(folder.Path()));
    Report()->setText(Q(out / "mes-passado.xlsx"));
    Find<QPushButton>("btnExtrair")->click();
    QCOMPARE(dialogs->shown, QStringList({"Alerta|64|Dados exportados para Excel com sucesso!\n"
                                          "Planilha salva em " +
                                              Q(out / "mes-passado.xlsx"),
                                          "Confirme|36|Você deseja abrir o Arquivo Excel agora?"}));
    // The old file was plain text, so reading an invoice number here proves that it was replaced.
    QCOMPARE(testsupport::ReadXlsx(out / "mes-passado.xlsx").Text(2, 1), std::string("1"));
  }

  // A report path that names no folder would land wherever the program was started from: it is
  // refused before the run, and the save dialog chooses instead; a name chosen without an
  // extension gets ".xlsx", and the end names the saved path.
  void aRelativeReportPathIsRefusedThenChosen() {
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    Folder()->setText(Q(folder.Path()));
    Report()->setText("relatorio.xlsx");
    // Answers the save dialog that follows the refusal. The missing extension is deliberate.
    dialogs->saveFiles.push_back(Q(out / "escolhido"));
    Find<QPushButton>("btnExtrair")->click();
    QCOMPARE(dialogs->shown,
             QStringList({"Alerta|64|O relatório não pode ser gravado em \"relatorio.xlsx\": falta "
                          "a pasta. Informe o caminho completo do relatório ou escolha onde "
                          "salvá-lo.",
                          "Alerta|64|Dados exportados para Excel com sucesso!\nPlanilha salva em " +
                              Q(out / "escolhido.xlsx"),
                          "Confirme|36|Você deseja abrir o Arquivo Excel agora?"}));
    QCOMPARE(dialogs->saveDialogs.size(), std::size_t{1});
    QCOMPARE(testsupport::ReadXlsx(out / "escolhido.xlsx").Text(2, 1), std::string("1"));
    // A relative path would resolve against the current folder, so this is where a file written
    // despite the refusal would be.
    QVERIFY(!std::filesystem::exists("relatorio.xlsx"));
    ExpectControls(false);
  }

  // Between files the window answers what waits for it, with its controls locked; a chooser
  // clicked meanwhile stays shut.
  void answersItsEventsDuringARun() {
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    bool answered = false;
    // A queued call waits until the window processes events. It is posted before the run and is
    // delivered during it, where the controls must be locked.
    QMetaObject::invokeMethod(
        window.get(),
        [&] {
          answered = true;
          ExpectControls(true);
          Find<QPushButton>("btnXML")->click();
        },
        Qt::QueuedConnection);
    RunWith(folder.Path(), out / "r.xlsx");
    QVERIFY(answered);
    // The one folder dialog is the one RunWith opened, so the click made during the run opened
    // none.
    QCOMPARE(dialogs->folderTitles.size(), 1);
    QVERIFY(std::filesystem::exists(out / "r.xlsx"));
  }

  // A close requested during a run asks whether to stop: Yes closes the window with nothing
  // saved, No lets the run finish.
  void aCloseDuringARunAsksWhetherToStop_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }
  void aCloseDuringARunAsksWhetherToStop() {
    QFETCH(bool, stop);
    const QString question =
        "Confirme|36|A extração ainda está em andamento. Deseja interrompê-la e fechar a janela? "
        "Nenhum relatório será gravado.";
    TempFolder folder;
    TempFolder out;
    WriteFile(folder / "1.xml", AuthorisedInvoiceXml({}));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    dialogs->answers.push_back(stop ? app::NoticeButton::Yes : app::NoticeButton::No);
    // Queued for the same reason as in the test above: the close has to arrive while the run is
    // under way.
    QMetaObject::invokeMethod(
        window.get(), [this] { window->close(); }, Qt::QueuedConnection);
    RunWith(folder.Path(), out / "r.xlsx");
    QCOMPARE(dialogs->shown.value(0), question);
    QCOMPARE(window->isVisible(), !stop);
    QCOMPARE(std::filesystem::exists(out / "r.xlsx"), !stop);
    // After Yes the question is the only dialog. After No the success message and the offer to
    // open the report follow it.
    QCOMPARE(dialogs->shown.size(), stop ? 1 : 3);
    QVERIFY(!server.AnyHeld());
  }

  // Resizable, but maximising is neither offered nor kept when a window manager does it anyway;
  // the status bar follows the bottom edge at full width.
  void resizesButDoesNotMaximise() {
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The window has no upper size limit, so the refusal to maximise cannot come from a fixed
    // maximum.
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // Stands in for a window manager that maximises regardless of the missing button. The state
    // changes by way of events, so the checks below retry.
    window->setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(!window->isMaximized());
    QTRY_COMPARE(window->size(), QSize(556, 297));

    window->resize(700, 400);
    // The bar stays 19 high at the bottom edge: 400 minus 19 gives 381.
    QTRY_COMPARE(Find<QStatusBar>("Status")->geometry(), QRect(0, 381, 700, 19));
    QCOMPARE(Folder()->geometry(), QRect(139, 29, 368, 23));
  }

  // The status bar keeps its designed place and the desktop's status-bar font, not the window's.
  void statusBarHasItsPlaceAndTheDesktopsFont() {
    const QFont before = QApplication::font("QStatusBar");
    QFont desktops("DejaVu Serif");
    desktops.setPointSize(8);
    QApplication::setFont(desktops, "QStatusBar");
    // The window must be built while the test font is set. The font is put back right after,
    // before a failing check could leave it behind for the other tests.
    init();
    QApplication::setFont(before, "QStatusBar");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // In the designed height of 297 the bar starts at 297 minus 19, which is 278.
    QCOMPARE(Find<QStatusBar>("Status")->geometry(), QRect(0, 278, 556, 19));
    const QFont shown = Find<QLabel>("StatusPanel")->font();
    QCOMPARE(shown.family(), QString("DejaVu Serif"));
    QCOMPARE(shown.pointSize(), 8);
  }

  // Whatever font stands in for the labels' own, each label shows its whole text and keeps a gap
  // before its edit box.
  void labelsKeepClearOfTheirEditBoxes_data() {
    QTest::addColumn<QString>("substitute");
    QTest::newRow("sans") << "DejaVu Sans";
    QTest::newRow("mono") << "DejaVu Sans Mono";
    QTest::newRow("serif") << "DejaVu Serif";
  }
  void labelsKeepClearOfTheirEditBoxes() {
    QFETCH(QString, substitute);
    // The substitution covers the building of the window and is removed before the first check, as
    // a failing check leaves the function early.
    QFont::insertSubstitution("Segoe UI", substitute);
    init();
    QFont::removeSubstitutions("Segoe UI");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const std::pair<const char*, QString> pairs[] = {{"lblCaminhoXML", "Caminho para XML"},
                                                     {"lblCaminhoExcel", "Salvar em"}};
    for (const auto& [name, text] : pairs) {
      const QLabel* label = Find<QLabel>(name);
      // Makes sure that the substitute is really in use; otherwise the width checks would say
      // nothing about it.
      QCOMPARE(label->fontInfo().family(), substitute);
      QCOMPARE(label->text(), text);
      QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(text), name);
      QVERIFY2(label->x() >= app::kLabelMargin, name);
      // right() is the last pixel inside the label, so the gap is counted from there to the edit
      // box.
      QVERIFY2(label->geometry().right() + app::kLabelGap < Folder()->x(), name);
    }
  }

  // A label keeps its place while its text fits, grows right up to the gap, then left down to the
  // margin, and only then elides its text, whole in the tooltip.
  void labelGrowsRightThenLeftThenElides_data() {
    // The sizes are in pixels, so the text widths do not depend on the screen's resolution. They
    // are matched to this font and text, and changing either calls for new sizes.
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("designed") << 11 << "designed";
    QTest::newRow("wider") << 12 << "grown right";
    QTest::newRow("wider still") << 13 << "moved left";
    QTest::newRow("too wide") << 20 << "elided";
  }
  void labelGrowsRightThenLeftThenElides() {
    QFETCH(int, pixelSize);
    QFETCH(QString, outcome);
    const QString text = "Caminho para XML";
    // The designed place ends at pixel 128 and the edit box starts at 139, which leaves little
    // room on the right before the label has to move left.
    const QRect place(17, 30, 112, 17);
    const int editLeft = 139;
    QLabel label(text);
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    // The font goes in before the fitting, which has to measure the text with it.
    label.setFont(font);

    app::FitLabel(label, place, editLeft);
    const QRect fitted = label.geometry();
    // These three checks hold for all four outcomes: the label respects the margin and the gap,
    // keeps its top and does not get lower in height.
    QVERIFY(fitted.left() >= app::kLabelMargin);
    QVERIFY(fitted.right() < editLeft - app::kLabelGap);
    QVERIFY(fitted.top() == place.top() && fitted.height() >= place.height());
    if (outcome == "designed") {
      QCOMPARE(fitted, place);
    } else if (outcome == "grown right") {
      QVERIFY(fitted.left() == place.left() && fitted.width() > place.width());
    } else if (outcome == "moved left") {
      QVERIFY(fitted.left() < place.left());
    }
    if (outcome == "elided") {
      // U+2026 is the single ellipsis character, not three full stops.
      QVERIFY(label.text().endsWith(QChar(0x2026)));
      QCOMPARE(label.toolTip(), text);
      QCOMPARE(fitted.left(), app::kLabelMargin);
    } else {
      // In the other three outcomes the text stays whole, so a tooltip repeating it would be
      // wrong.
      QCOMPARE(label.text(), text);
      QVERIFY(label.toolTip().isEmpty());
      QVERIFY(fitted.width() >= label.fontMetrics().horizontalAdvance(text));
    }
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
