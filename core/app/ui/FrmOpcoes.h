#pragma once
#include "core/app/RegistroPrincipal.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// "Opções": the program's settings, with the pages the areas registered
// among its own. Loaded from the settings each time it is shown; "&OK" checks
// the typed fields of every page, then stores everything and saves.
class TfrmOpcoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpcoes(QWidget* parent = nullptr);
    ~TfrmOpcoes() override;

    QTabWidget* pgcOpcoes;
    QWidget *tsGerais, *tsDados, *tsAtualizacao, *tsWebServer;
    // Gerais.
    QCheckBox *ckbConectar, *ckbSalvar, *ckbScreenPop, *ckbSons, *ckbNaoSobrepor, *ckbUsarTutorialHelp,
        *ckbLigarAcessos, *ckbAutoLogin;
    QComboBox* cmbUsuario;
    QLineEdit* leSenha;
    QLabel* lbSenha;
    QComboBox *cmbExternas, *cmbInternas, *cmbGancho, *cmbAcesso;
    // Dados.
    QLineEdit *eBaseDados, *eCopia, *eRestaura, *eUltimoBackup, *eNomeArquivo;
    QPushButton *bbtnBaseDados, *bbtnLocalBackup, *bbtnLocalRestauracao, *bbtnBackup, *bbtnRestaura;
    QComboBox* cmbTipoBackup;
    // Atualização.
    QCheckBox* ckbVerificarAtualizacoes;
    QLineEdit *eDataAtualizacao, *eAtualizaTarifas;
    QPushButton *btnVerificarAgora, *btnBaixarNovamente, *btnTestarConexao, *btnArquivoTarifas, *bbtnAtualizaLocal;
    // WebServer.
    QSpinBox* speWebPorta;
    QCheckBox* ckbWebAtivo;
    QLineEdit *eWebCaminho, *eWebIndex;
    QLabel *lbLinkHttp, *lbLinkWap;
    // Buttons.
    QPushButton *btnOK, *btnSair, *bbtnCancelar, *bbtnAjuda;

    bool Reiniciar = false;

    // The settings into the controls.
    void CarregaInformacoes();
    // "&OK": true when everything was stored.
    bool SalvaInformacoes();
    // The screen-pop boxes changed.
    void VerificaOpcoes();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaGerais();
    void montaDados();
    void montaAtualizacao();
    void montaWebServer();
    void atualizaCamposWeb();
    void ckbAutoLoginClick();
    void bbtnRestauraClick();
    void bbtnBackupClick();
    void eBaseDadosSaida();
    // The areas' pages, in their order.
    struct PaginaArea {
        TPaginaOpcoes Registro;
        QWidget* Widget;
    };
    QList<PaginaArea> paginas_;
    bool preenchendo_ = false;
};

// Configuração / "&Opções": created once, shown without blocking.
TfrmOpcoes* MostraOpcoes();
