#include <filesystem>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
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

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Runs handle on the next modal widget other than previous, inside the event loop of its exec().
void OnNextModal(std::function<void(QWidget*)> handle, QWidget* previous = nullptr) {
  QTimer::singleShot(10, [handle = std::move(handle), previous]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == previous) {
      OnNextModal(std::move(handle), previous);
      return;
    }
    handle(modal);
  });
}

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
    QVERIFY(QLocale::system().language() != QLocale::Portuguese);
    QVERIFY(app::LoadToolkitTranslations(*QCoreApplication::instance()));
  }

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
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(english)), portuguese);
  }

  void theOfferToOpenAnswersSimOrNao() {
    QStringList buttons;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      buttons = ButtonTexts(*box);
      box->button(QMessageBox::No)->click();
    });
    app::QtDialogs dialogs;
    const app::NoticeReply answer = dialogs.Notify(nullptr, app::notices::OfferToOpen());
    QCOMPARE(answer.button, app::NoticeButton::No);
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Não", "&Sim"}));
  }

  void theFolderChooserOpensInTheGivenFolder() {
    TempFolder start;
    std::filesystem::create_directory(start / "notas");
    QString openedIn, lookIn;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      openedIn = dialog->directory().absolutePath();
      lookIn = dialog->findChild<QLabel*>("lookInLabel")->text();
      // Entering the folder, not selecting it in a list that fills in the background, so that
      // the answer does not depend on how fast the list fills.
      dialog->setDirectory(Q(start / "notas"));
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
    WriteFile(existing, "relatório antigo");
    TFPrincipal window(std::make_unique<app::QtDialogs>(), sheet::MemoryServerFactory({','}));

    QString title;
    QStringList questions, answers;
    bool openAfterNo = false;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      title = dialog->windowTitle();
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
      openAfterNo = dialog->isVisible();
      answerWith(QMessageBox::Yes);
    });
    window.findChild<QPushButton*>("btnCaminhoExcel")->click();

    QCOMPARE(title, QString("Salvar como"));
    QVERIFY(openAfterNo);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0], QString("mes-passado.xlsx já existe.\nDeseja substituí-la?"));
    QVERIFY2(answers[0].contains("&Sim") && answers[0].contains("&Não"), qPrintable(answers[0]));
    QCOMPARE(window.findChild<QLineEdit*>("edtCaminhoExcel")->text(), Q(existing));
  }
};

QTEST_MAIN(ToolkitDialogsTest)
#include "toolkit_dialogs_test.moc"
