#pragma once
#include "programming/ui/PaginaProgramacao.h"

#include <functional>
#include <memory>

class QTableView;
class TEnvioPorteiro;
class TModeloTagsRFID;

// "RFID": the building's access tags and their sending to a Zet7 door
// phone through a call from the station's operator extension.
class TPaginaRFID : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaRFID(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    ~TPaginaRFID() override;
    void Mostra() override;

    TModeloTagsRFID* Modelo;
    QTableView* stgTags;
    QLineEdit* leRamalRFID;
    QLineEdit* leBlocoRFID;
    QLineEdit* lePorteiroRFID;
    QToolButton* udNavegPorteirosRFIDAnterior;
    QToolButton* udNavegPorteirosRFIDProximo;
    QLineEdit* eSenhaPorteiro;
    QPushButton* btnReprogramarRFID;
    QPushButton* btnAtualizarRFID;
    std::unique_ptr<TEnvioPorteiro> Envio;

    // The door phone in view (the door-phone page's). The panel follows it
    // except to a door phone of the services board.
    std::function<int()> PorteiroAtual;
    // The operator extension's terminal command; the state of an extension.
    std::function<bool(quint8 Acao, const QString& Digitos)> ComandoTerminal;

    void MostraPorteiro();
    // The arrows step through the door phones with the door-phone page.
    void Navega(bool Proximo) override { emit NavegaPorteiro(Proximo); }
    // "&Reprogramar" (0) and "&Atualizar" (1).
    void btnEnviarRFIDClick(int Modo);

signals:
    void NavegaPorteiro(bool Proximo);

private:
    // The door phone the panel shows (none before the first one it can show),
    // and the one being called by the sending in progress.
    int porteiroPainel_ = -1;
    int porteiroEnvio_ = 0;
};
