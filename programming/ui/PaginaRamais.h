#pragma once
#include "programming/commands/ComandosRamais.h"
#include "pbx/Programacoes.h"
#include "programming/ui/PaginaProgramacao.h"

#include <array>
#include <functional>
#include <optional>

class QRadioButton;
class QToolButton;
class TProgFaixa;

// The extension picker of "Programar Ramais Iguais ao Ramal Atual": the
// ticked extensions, or nothing when cancelled. Filled by the picker's
// window; while it is empty the button stays disabled.
extern std::function<std::optional<std::array<bool, Pabx::Ramais>>()> SelecionaRamaisFaixa;

// "Ramais": one extension of the working copy at a time, with its settings
// and features.
class TPaginaRamais : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaRamais(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    quint16 RamalAtual = 0;

    QLineEdit* eRamalAtual;
    QToolButton* updRamalAnterior;
    QToolButton* updRamalProximo;
    QLineEdit* leNavRamal;
    QLineEdit* eDescricaoRamal;
    QComboBox* cmbTipoCatRamal;
    QComboBox* cmbCategoriaRamal;
    QLineEdit* eSubRotas;
    QCheckBox* ckbRamalRotaExecutiva;
    QCheckBox* ckbRamalBloqueioCelular;
    QCheckBox* ckbRamalBloqueioCobrar;
    QCheckBox* ckbRamalBloqueioPrefixos;
    QCheckBox* ckbRamalBloqueioPrefixosProg;
    QCheckBox* ckbRamalBloqueioFechadura;
    std::array<QRadioButton*, 9> rbtnTipo{};
    QLineEdit* leRetardo;
    QLineEdit* eRamalFlexivel;
    QLineEdit* eTempoFlash;
    QLineEdit* leNomeUsuario;
    QCheckBox* ckbMultiUsuario;
    QLineEdit* leCodUsuario;
    QLineEdit* leCameraRamal;
    QCheckBox* ckbNaoPerturbe;
    QCheckBox* ckbNoturno;
    QCheckBox* ckbCadeado;
    QLineEdit* eRamalSenha;
    QLineEdit* eRamalSenhaFech1;
    QLineEdit* eRamalSenhaFech2;
    QComboBox* cmbDesvio;
    QLineEdit* eDesvio;
    QComboBox* cmbDespertador;
    QLineEdit* meDespertador;
    QComboBox* cmbToques;
    QComboBox* cmbHotLine;
    QLineEdit* eDestinoHotLine;
    QLineEdit* eRamalChefeSecretaria;
    // Captura, Video/Atuador, Difusão/Voz, Voice Mail, Intercala, Recebe
    // Difusão, Caixa Postal (permission codes 32 to 38).
    std::array<QCheckBox*, 7> ckbPermissoes{};
    QPushButton* bbtnProgRamaisIguais;

    // The copy at its pace, with its progress.
    TProgFaixa* ProgFaixa = nullptr;

    void updRamalClick(bool Proximo);
    void Navega(bool Proximo) override { updRamalClick(Proximo); }
    void MostraRamal(quint16 Indice);
    // The digit count of the model for the extension-number fields.
    void DefineDigitos(int Digitos);
    void bbtnProgRamaisIguaisClick();

private:
    void MostraEspeciais();
    void MostraHotLine();
    quint16 r() const { return RamalAtual; }
    TRRamal& ramal() { return C.Edicao.Ramais[RamalAtual]; }
};
