#pragma once
#include "programming/ui/PaginaProgramacao.h"

// "Rede": the PBX's own network interface and its IoT and Situator
// integration.
class TPaginaRede : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaRede(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QCheckBox* ckbRedeAtiva;
    QCheckBox* ckbDHCP;
    QLineEdit* ePortaUDP;
    QLineEdit* ePortaTCP;
    QLineEdit* ePortaHTTP;
    QLineEdit* eMACAddress;
    QLineEdit* eLogServer;
    QLineEdit* ePortaBilhetagem;
    QLineEdit* eIP;
    QLineEdit* eNetMask;
    QLineEdit* eGateWay;
    QLineEdit* eIPDHCP;
    QCheckBox* ckbIoT;
    QLineEdit* leChaveIoTAPI;
    QLineEdit* leErrosIoT;
    QCheckBox* ckbContaIoTPaga;
    QPushButton* Button1;
    QLineEdit* eIPSituator;
    QLineEdit* ePortaSituator;
    QLineEdit* eTokenSituator;
    QLineEdit* eContaSituator;
    QLineEdit* eZonaSituator;

    void leChaveIoTAPIExit();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QLineEdit* Endereco(const char* Nome);
    // Enabled states of the network fields from the two boxes on screen.
    void Habilita();
    static QString TextoMascara(const QLineEdit* Campo);
};
