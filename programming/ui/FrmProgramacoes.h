#pragma once
#include "programming/commands/ContextoComandos.h"
#include "programming/commands/EdicaoProgramacoes.h"
#include "pbx/Programacoes.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class TEnlaceProgramacao;
class TPaginaAcessorios;
class TPaginaAlarme;
class TPaginaCapacidade;
class TPaginaEACallBack;
class TPaginaGerais;
class TPaginaGrupos;
class TPaginaInterfones;
class TPaginaProgramacao;
class TPaginaRamais;
class TPaginaRFID;
class TPaginaRede;
class TPaginaSDCard;
class TPaginaTabelas;
class TPaginaTransbordos;
class TPaginaTroncos;

// "Programações": the whole programming of the PBX on fourteen pages over
// the working copy. Every change is checked, stored in the working copy and
// queued on the desktop change list; "Enviar" sends the list, "OK" makes the
// working copy the live programming, "Cancelar" throws the changes away.
class TfrmProgramacoes : public QDialog {
    Q_OBJECT
public:
    // What the window opens beside itself (replaced by tests).
    struct Servicos {
        // The modal sending dialog.
        std::function<void()> AbreEnvio;
        // The list of changes, modal ("Visualizar").
        std::function<void()> MostraLista;
        // The list of changes shown (not modal) while sending; closed after.
        std::function<void(bool Mostrar)> ListaEnviando;
    };

    TfrmProgramacoes(TContextoComandos& C, TEnlaceProgramacao& Enlace, Servicos S = {}, QWidget* parent = nullptr);
    ~TfrmProgramacoes() override;

    enum Pagina {
        Gerais, Troncos, Ramais, Grupos, Transbordos, Tabelas, EACallBack, Acessorios, Alarme, Interfones, SDCard,
        Capacidade, Rede, RFID, Paginas
    };

    TContextoComandos& C;
    TEdicaoProgramacoes Edicao;
    bool Preenchendo = false;

    QTabWidget* pgcProgramacoes;
    QLabel* lChangeEnter;
    QLabel* lbRecusa;
    QPushButton* bbtnEnviar;
    QPushButton* bbtnCancelar;
    QPushButton* bbtnOK;
    QPushButton* bbtnSair;
    QPushButton* bbtnVisualizar;
    QPushButton* bbtnAjuda;
    QTimer* TimerProg;
    // Started when the slave PBXes' numbers arrive; redraws the logical
    // numbering once.
    QTimer* tmPlanoInter;

    TPaginaGerais* pgGerais;
    TPaginaTroncos* pgTroncos;
    TPaginaRamais* pgRamais;
    TPaginaGrupos* pgGrupos;
    TPaginaTransbordos* pgTransbordos;
    TPaginaTabelas* pgTabelas;
    TPaginaEACallBack* pgEACallBack;
    TPaginaAcessorios* pgAcessorios;
    TPaginaAlarme* pgAlarme;
    TPaginaInterfones* pgInterfones;
    TPaginaSDCard* pgSDCard;
    TPaginaCapacidade* pgCapacidade;
    TPaginaRede* pgRede;
    TPaginaRFID* pgRFID;

    // Every page refilled from the working copy, queuing nothing.
    void MostraProgramacoes();
    // Counts from the boards, the extension-number lengths and the gating of
    // pages and controls by model.
    void AtualizaProgComTipoCentral();
    // Drops the pending capacity entries and shows (or hides) the groups of
    // settings.
    void AtualizaProgCapacidade(bool Mostrar);
    void TimerProgTimer();
    void bbtnEnviarClick();
    void bbtnCancelarClick();
    void bbtnOKClick();

    // A control of a page by its name (the gating's names).
    QWidget* Controle(const QString& Nome) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // The close query; true when the window may close.
    bool PodeFechar();
    void Fecha();
    void Habilita(const QString& Nome, bool Habilitado);
    void Mostra(const QString& Nome, bool Visivel);
    void Recusado(const QString& Motivo);
    void ConfiguracaoPluginPlay();

    TEnlaceProgramacao& enlace_;
    Servicos s_;
    std::array<TPaginaProgramacao*, Paginas> paginas_{};
    bool semDireito_ = false;
    bool fechando_ = false;
};

// Opens the editor (right 0, action 0): modally when Modal, else only
// refills its pages when it exists. A refusal raises (NegaAcao).
void MostraTelaProgramacoes(bool Modal = true);
// The editor when it exists.
TfrmProgramacoes* frmProgramacoes();
