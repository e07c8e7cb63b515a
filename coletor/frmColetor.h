#pragma once
#include "LineAssembler.h"
#include "TicketLog.h"

#include <QSerialPort>
#include <QStringList>
#include <QWidget>

class QTimer;

class ColetorDialogs;
class QPlainTextEdit;
class QPushButton;

// The program's one window: shows every ticket line the PBX prints on the
// serial port and saves them as a text file.
class TfrmColetor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmColetor(ColetorDialogs& dialogs, QWidget* parent = nullptr);
    ~TfrmColetor() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void bbtnConectarClick();
    void BitBtn2Click();
    void btnLimparClick();
    void btnSalvarClick();
    void BitBtn3Click();
    void SerialRxChar();

    void Conecta();
    void Desconecta();
    void SerialError(QSerialPort::SerialPortError error);
    void PortaPerdida();
    void MostraConectado(bool conectado);
    // Marca follows each line in the window, not in the saved file.
    void AdicionaLinhas(const QStringList& linhas, const QString& marca = {});
    void MostraLinhasNovas();
    void LimitaTexto();
    QString NomePorta() const;

    ColetorDialogs& Dialogos;
    QPlainTextEdit* memBilhetes;
    QWidget* pnDireita;
    QPushButton* bbtnConectar;
    QPushButton* BitBtn2;
    QPushButton* btnLimpar;
    QPushButton* btnSalvar;
    QPushButton* BitBtn3;
    QSerialPort* Serial;
    LineAssembler Montador;
    // Every line collected, for "Salvar"; memBilhetes shows the newest of
    // them (see LimitaTexto).
    TicketLog Bilhetes;
    // Lines completed but not yet in memBilhetes (see MostraLinhasNovas).
    QString LinhasNovas;
    int QtdeLinhasNovas = 0;
    QTimer* tmMostra;

    // Set when the port failed under us; the port is closed from the event
    // loop, not from inside QSerialPort's own notifier.
    bool PerdaPendente = false;
};
