/*
 * Drives real QMessageBox and QFileDialog windows through the application's dialog class and
 * checks what a user would read and get back. Such a dialog blocks its caller in a nested event
 * loop, so each test first schedules a handler that inspects the dialog and presses a button, and
 * then makes the blocking call. Values are copied out inside the handler and compared after the
 * call has returned. The translations are loaded once before the tests, and the expected
 * Portuguese texts depend on them.
 */
#include <filesystem>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/core/notices.h"
#include "app/qt/FrmPrincipalView.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/toolkit_translations.h"
#include "invoice_fixture.h"
#include "sheet/server/memory_server.h"

using testsupport::TempFolder;
using testsupport::WriteFile;

// Lets the test data table store an app::Notice in a column and QFETCH take it out again. The
// macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(app::Notice)

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Runs handle on the next modal widget other than previous, inside the event loop of its exec().
void OnNextModal(std::function<void(QWidget*)> handle, QWidget* previous = nullptr) {
  // Must be called before the blocking call, since the code after that call runs once the dialog
  // is closed. The timer fires once and is set again below for as long as no suitable dialog is
  // up, so a caller has to make sure that one opens.
  QTimer::singleShot(10, [handle = std::move(handle), previous]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    // With a file dialog already open, the active modal widget is that dialog until its question
    // appears. Passing it as previous keeps the handler from mistaking it for the question.
    if (modal == nullptr || modal == previous) {
      OnNextModal(std::move(handle), previous);
      return;
    }
    handle(modal);
  });
}

// The texts keep their mnemonic marker, so a Yes button in Portuguese reads "&Sim".
QStringList ButtonTexts(const QMessageBox& box) {
  QStringList texts;
  for (const QAbstractButton* button : box.buttons()) {
    texts << button->text();
  }
  return texts;
}

}  // namespace

// The real boxes and file dialogs, under an English system language: they read in Portuguese,
// open where they are told and ask before replacing a file.
class ToolkitDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // On a Portuguese system the texts could come out right without the translations under test,
    // so the tests refuse to start there.
    QVERIFY(QLocale::system().language() != QLocale::Portuguese);
    QVERIFY(app::LoadToolkitTranslations(*QCoreApplication::instance()));
  }

  // QtTest finds this table by the _data suffix and runs the test of the same name once per row.
  void translatesTheToolkitsOwnTexts_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("portuguese");
    QTest::newRow("yes") << "QPlatformTheme"
                         << "&Yes"
                         << "&Sim";
    QTest::newRow("no") << "QPlatformTheme"
                        << "&No"
                        << "&Não";
    QTest::newRow("cancel") << "QPlatformTheme"
                            << "Cancel"
                            << "Cancelar";
    QTest::newRow("save as") << "QFileDialog"
                             << "Save As"
                             << "Salvar como";
    QTest::newRow("look in") << "QFileDialog"
                             << "Look in:"
                             << "Procurar em:";
    QTest::newRow("directory") << "QFileDialog"
                               << "Directory:"
                               << "Pasta:";
    QTest::newRow("choose") << "QFileDialog"
                            << "&Choose"
                            << "Es&colher";
  }
  void translatesTheToolkitsOwnTexts() {
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, portuguese);
    // translate returns the source text when it finds no translation, so a missing entry shows up
    // as English. The context is part of the key: the same word under another context is another
    // entry.
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(english)), portuguese);
  }

  void theOfferToOpenAnswersSimOrNao() {
    QStringList buttons;
    // The handler captures locals by reference, which holds because Notify does not return until
    // the box has been answered.
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      buttons = ButtonTexts(*box);
      box->button(QMessageBox::No)->click();
    });
    app::QtDialogs dialogs;
    const app::NoticeReply answer = dialogs.Notify(nullptr, app::notices::OfferToOpen());
    QCOMPARE(answer.button, app::NoticeButton::No);
    // The order of the buttons is not under test, so sorting fixes it before the comparison.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Não", "&Sim"}));
  }

  // Every notice in the toolkit's own box: its icon, caption, text (its file named), one OK
  // button, the file error's check box, whose tick is the answer, and the summary's details.
  void noticesKeepTheirLookInTheToolkitsBox_data() {
    // One row written and one file refused give a summary with both counts, and details that name
    // the file without its folder.
    app::RunOutcome partial;
    partial.rowsWritten = 1;
    partial.refused = {{"/notas/2.xml", "vazio", ""}};
    QTest::addColumn<app::Notice>("notice");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<QString>("details");
    // The icon is cast to int because a row's values must have exactly the types declared for the
    // columns.
    QTest::newRow("file error") << app::notices::FileRefused("/notas/1.xml", "quebrado")
                                << int(QMessageBox::NoIcon) << "Extrair XML"
                                << "Ocorreu um erro: quebrado\n\nArquivo: 1.xml"
                                << "Não mostrar mais erros de arquivos nesta extração"
                                << "";
    QTest::newRow("summary") << app::notices::Outcome(partial) << int(QMessageBox::Information)
                             << "Alerta"
                             << "Dados exportados para Excel: 1 nota exportada, 1 arquivo recusado."
                             << ""
                             << "2.xml: vazio\n";
    QTest::newRow("error") << app::notices::Failure("falhou") << int(QMessageBox::Critical)
                           << "Extrair XML"
                           << "falhou"
                           << ""
                           << "";
    QTest::newRow("warning") << app::notices::NoFolderChosen() << int(QMessageBox::Warning)
                             << "Aviso"
                             << "Nenhum Diretório Selecionado Arquivos XML"
                             << ""
                             << "";
    QTest::newRow("message") << app::notices::Message("Erro ao converter")
                             << int(QMessageBox::NoIcon) << "Extrair XML"
                             << "Erro ao converter"
                             << ""
                             << "";
  }
  void noticesKeepTheirLookInTheToolkitsBox() {
    QFETCH(app::Notice, notice);
    QFETCH(int, icon);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, checkBox);
    QFETCH(QString, details);
    // No icon has the value -1, while NoIcon is 0. A handler that did not run therefore cannot
    // pass for a box without an icon.
    int shownIcon = -1;
    QString shownCaption, shownText, shownCheckBox, shownDetails;
    qsizetype buttons = 0;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      shownIcon = box->icon();
      shownCaption = box->windowTitle();
      shownText = box->text();
      shownDetails = box->detailedText();
      buttons = box->buttons().size();
      // Boxes without a check box give null here and leave the text empty, which is what their
      // rows expect.
      if (QCheckBox* hide = box->checkBox()) {
        shownCheckBox = hide->text();
        // Ticked wherever it exists, so optedOut must come back true for the file error and false
        // for the other rows.
        hide->setChecked(true);
      }
      box->button(QMessageBox::Ok)->click();
    });
    app::QtDialogs dialogs;
    const app::NoticeReply reply = dialogs.Notify(nullptr, notice);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownText, text);
    QCOMPARE(shownCheckBox, checkBox);
    QCOMPARE(shownDetails, details);
    // The details' own button stands beside OK.
    QCOMPARE(buttons, details.isEmpty() ? 1 : 2);
    QCOMPARE(reply.button, app::NoticeButton::Ok);
    QCOMPARE(reply.optedOut, !checkBox.isEmpty());
  }

  void theFolderChooserOpensInTheGivenFolder() {
    TempFolder start;
    std::filesystem::create_directory(start / "notas");
    QString openedIn, lookIn;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      openedIn = dialog->directory().absolutePath();
      // The label is found by the object name that Qt gives it in its own file dialog; a native
      // dialog has no such child.
      lookIn = dialog->findChild<QLabel*>("lookInLabel")->text();
      // Entering the folder, not selecting it in a list that fills in the background, so that
      // the answer does not depend on how fast the list fills.
      dialog->setDirectory(Q(start / "notas"));
      // QFileDialog declares accept as protected, while QDialog has it public. The call is
      // virtual, so the file dialog's own checks still run.
      static_cast<QDialog*>(dialog)->accept();
    });
    app::QtDialogs dialogs;
    const std::optional<QString> chosen =
        dialogs.ChooseFolder(nullptr, "Selecione uma Pasta", Q(start.Path()));
    QCOMPARE(openedIn, Q(start.Path()));
    QCOMPARE(lookIn, QString("Procurar em:"));
    QCOMPARE(chosen, std::optional(Q(start / "notas")));
  }

  // Choosing last month's report asks the toolkit's question: No keeps the dialog open, Yes takes
  // the file.
  void theSaveChooserAsksBeforeReplacingAFile() {
    TempFolder out;
    const std::string existing = out / "mes-passado.xlsx";
    // The file has to exist beforehand, or the dialog would accept the name without a question.
    WriteFile(existing, "relatório antigo");
    TFPrincipal window(std::make_unique<app::QtDialogs>(), sheet::MemoryServerFactory({','}));

    QString title;
    QStringList questions, answers;
    bool openAfterNo = false;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      title = dialog->windowTitle();
      // Accepting opens the question in a further event loop, so the handler that answers it is
      // scheduled first. accept returns after the answer, which makes the steps below run in
      // sequence.
      const auto answerWith = [&](QMessageBox::StandardButton answer) {
        OnNextModal(
            [&, answer](QWidget* question) {
              auto* box = qobject_cast<QMessageBox*>(question);
              questions << box->text();
              answers << ButtonTexts(*box).join('/');
              box->button(answer)->click();
            },
            dialog);
        // As a user does: goes to the folder and types the name of the file there.
        dialog->setDirectory(Q(out.Path()));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("mes-passado.xlsx");
        static_cast<QDialog*>(dialog)->accept();
      };
      answerWith(QMessageBox::No);
      // Read between the two answers: after No the file dialog must still be up, and the second
      // round then closes it with Yes.
      openAfterNo = dialog->isVisible();
      answerWith(QMessageBox::Yes);
    });
    // This click blocks until both rounds are over, so the results can be compared directly below.
    window.findChild<QPushButton*>("btnCaminhoExcel")->click();

    QCOMPARE(title, QString("Salvar como"));
    QVERIFY(openAfterNo);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0], QString("mes-passado.xlsx já existe.\nDeseja substituí-la?"));
    QVERIFY2(answers[0].contains("&Sim") && answers[0].contains("&Não"), qPrintable(answers[0]));
    QCOMPARE(window.findChild<QLineEdit*>("edtCaminhoExcel")->text(), Q(existing));
  }
};

// Supplies a main that creates the application object and runs the private slots. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ToolkitDialogsTest)
#include "toolkit_dialogs_test.moc"
