/*
 * Drives Coletor's port set-up dialog and its WidgetColetorDialogs wrapper without a user, through
 * the widget tree. PortSetupDialog is checked to hand back the settings it was built with when
 * left alone, and to map the combo choices back to QSerialPort values. The wrapper tests arm
 * onNextModal before each blocking call, so the modal that call opens is found once the event loop
 * shows it and is answered by setting fields or pressing buttons.
 */
#include "PortSettings.h"
#include "PortSetupDialog.h"
#include "WidgetColetorDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

PortSettings someSettings(const QString& port)
{
    PortSettings s;
    s.portName = port;
    return s;
}

QComboBox* combo(QWidget* dialog, const char* name)
{
    // Looks the child up by objectName; a name that is not there gives null.
    return dialog->findChild<QComboBox*>(name);
}

// Runs action on the modal dialog that the next call opens, once it is up.
void onNextModal(std::function<void(QWidget*)> action)
{
    // The timer lives on the heap and polls every 10 ms because the call under test blocks in the
    // modal's own event loop; it must be armed before that call, stops at the first modal found
    // and deletes itself, so action runs once.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start(10);
}

void clickButton(QWidget* dialog, const QString& caption)
{
    // Clicks the first button whose text matches exactly; if none matches, a non-fatal failure is
    // recorded and nothing is clicked.
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == caption) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

} // namespace

TEST(PortSetupDialog, ConfirmedUntouchedItGivesBackWhatItWasGiven)
{
    // Values outside the usual picks, which must still come back as given when nothing is touched.
    PortSettings odd = someSettings("/dev/pts/77");
    odd.baudRate = 14400;
    odd.stopBits = QSerialPort::OneAndHalfStop;
    odd.parity = QSerialPort::SpaceParity;
    PortSettings hardware = someSettings("/dev/ttyUSB0");
    hardware.flowControl = QSerialPort::HardwareControl;
    hardware.dataBits = QSerialPort::Data5;
    for (const PortSettings& s : {someSettings("/dev/ttyS0"), odd, hardware}) {
        PortSetupDialog dialog(s);
        EXPECT_TRUE(dialog.settings() == s) << s.portName.toStdString();
    }
}

TEST(PortSetupDialog, AnswersWhatTheUserPicked)
{
    PortSetupDialog dialog(someSettings("/dev/ttyS0"));
    // A bare device name gets /dev/ in front, and the Portuguese captions map to QSerialPort
    // values, e.g. Par to EvenParity.
    combo(&dialog, "cbPorta")->setEditText("ttyUSB3");
    combo(&dialog, "cbVelocidade")->setCurrentText("9600");
    combo(&dialog, "cbBitsDados")->setCurrentText("7");
    combo(&dialog, "cbParidade")->setCurrentText("Par");
    combo(&dialog, "cbBitsParada")->setCurrentText("2");
    combo(&dialog, "cbControleFluxo")->setCurrentText("Software (XON/XOFF)");
    const PortSettings s = dialog.settings();
    EXPECT_EQ(s.portName, "/dev/ttyUSB3");
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.dataBits, QSerialPort::Data7);
    EXPECT_EQ(s.parity, QSerialPort::EvenParity);
    EXPECT_EQ(s.stopBits, QSerialPort::TwoStop);
    EXPECT_EQ(s.flowControl, QSerialPort::SoftwareControl);

    // A path typed in whole, such as a pseudo-terminal, is taken as it is.
    combo(&dialog, "cbPorta")->setEditText("/tmp/ttyV0");
    EXPECT_EQ(dialog.settings().portName, "/tmp/ttyV0");
}

TEST(WidgetColetorDialogs, PortSetupIsAppliedOnlyWhenConfirmed)
{
    WidgetColetorDialogs dialogs;
    PortSettings s = someSettings("/dev/ttyS0");
    // Cancel leaves s as it was, at 4800 baud, the PortSettings default since someSettings sets
    // only the port; OK then copies the 9600 in.
    onNextModal([](QWidget* d) { combo(d, "cbVelocidade")->setCurrentText("9600"); clickButton(d, "Cancelar"); });
    EXPECT_FALSE(dialogs.editPortSettings(nullptr, s));
    EXPECT_EQ(s.baudRate, 4800);

    onNextModal([](QWidget* d) { combo(d, "cbVelocidade")->setCurrentText("9600"); clickButton(d, "OK"); });
    EXPECT_TRUE(dialogs.editPortSettings(nullptr, s));
    EXPECT_EQ(s.baudRate, 9600);
}

TEST(WidgetColetorDialogs, SaveDialogAddsTxtToANameTypedWithoutExtension)
{
    QTemporaryDir dir;
    WidgetColetorDialogs dialogs;
    // The save dialog is checked by type, objectName and accept mode; typing bilhetes with no
    // extension gives bilhetes.txt in the chosen directory.
    onNextModal([&](QWidget* d) {
        auto* save = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->objectName(), "SaveDialog");
        EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
        save->setDirectory(dir.path());
        save->findChild<QLineEdit*>("fileNameEdit")->setText("bilhetes");
        static_cast<QDialog*>(save)->accept();
    });
    EXPECT_EQ(dialogs.askSaveFileName(nullptr), dir.filePath("bilhetes.txt"));

    // Rejecting the dialog yields an empty string.
    onNextModal([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    EXPECT_EQ(dialogs.askSaveFileName(nullptr), QString());
}

TEST(WidgetColetorDialogs, ErrorsAreShownInAnErrorBox)
{
    WidgetColetorDialogs dialogs;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    onNextModal([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    // The text reaches the box unchanged, CRLF included, and the box carries the Critical icon.
    dialogs.showError(nullptr, "Erro ao salvar o arquivo x.txt.\r\nErro: Disco cheio");
    EXPECT_EQ(text, "Erro ao salvar o arquivo x.txt.\r\nErro: Disco cheio");
    EXPECT_EQ(icon, QMessageBox::Critical);
}
