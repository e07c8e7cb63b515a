#pragma once
#include <QDialog>
#include <QFont>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// "Opções": the program's settings. Loaded from the settings each time it is
// shown; "&OK" checks the typed fields, then stores everything and saves.
class TfrmOpcoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpcoes(QWidget* parent = nullptr);

    QTabWidget* pgcOpcoes;
    QWidget *tsGerais, *tsKiv, *tsDados, *tsChamadas, *tsVoz, *tsVideo, *tsAtualizacao, *tsWebServer;
    // Gerais.
    QCheckBox *ckbConectar, *ckbSalvar, *ckbScreenPop, *ckbSons, *ckbNaoSobrepor, *ckbUsarTutorialHelp,
        *ckbLigarAcessos, *ckbAutoLogin;
    QComboBox* cmbUsuario;
    QLineEdit* leSenha;
    // The Zet7 door phones' programming password; empty keeps the stored one.
    QLineEdit* leSenhaPorteiro;
    QLabel* lbSenha;
    QComboBox *cmbExternas, *cmbInternas, *cmbGancho, *cmbAcesso;
    // KIV.
    QLineEdit* eApelido;
    QCheckBox *ckbPopupTela, *ckbSonsKiv;
    QSpinBox* speAtualizacao;
    QPushButton* bbtnFonte;
    // Dados.
    QLineEdit *eBaseDados, *eCopia, *eRestaura, *eUltimoBackup, *eNomeArquivo;
    QPushButton *bbtnBaseDados, *bbtnLocalBackup, *bbtnLocalRestauracao, *bbtnBackup, *bbtnRestaura;
    QComboBox* cmbTipoBackup;
    // Chamadas.
    QCheckBox *ckbNaoAtendidas, *ckbEfetuadas, *ckbRecebidas, *ckbInternas, *ckbConsultas, *ckbManter, *ckbTarifar,
        *ckbSemNumero;
    QSpinBox *speDias, *speNumChamadas, *speDuracaoMin;
    // Voz.
    QCheckBox *ckbGEfetuadas, *ckbGRecebidas, *ckbGInternas, *ckbGConsultas, *ckbGravarArquivo, *ckbVoiceMail;
    QGroupBox* gbVoiceMail;
    QSpinBox *speDuracao, *speToques, *speDuracaoVM;
    QComboBox* cmbQualidade;
    QLabel* lbTamanho;
    QPushButton* btnConfigurar;
    // Vídeo.
    QCheckBox *ckbVideo, *ckbVideoGravarArquivo;
    QComboBox *cmbDispositivo, *cmbFonte, *cmbResolucao, *cmbCodec;
    QLabel* lbFonte;
    QSpinBox* eFrames;
    QWidget* pnVideo;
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
    void montaKiv();
    void montaDados();
    void montaChamadas();
    void montaVoz();
    void montaVideo();
    void montaAtualizacao();
    void montaWebServer();
    void atualizaCamposWeb();
    void atualizaTamanho();
    void ckbAutoLoginClick();
    void ckbVideoClick();
    void aplicaVideo();
    // The source list of a device (-1: the default one).
    void preencheFontes(int Dispositivo);
    void bbtnRestauraClick();
    void eBaseDadosSaida();
    std::optional<QFont> fonteEscolhida_;
    bool preenchendo_ = false;
};

// Configuração / "&Opções": created once, shown without blocking.
TfrmOpcoes* MostraOpcoes();
