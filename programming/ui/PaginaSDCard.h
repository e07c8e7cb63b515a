#pragma once
#include "programming/ui/PaginaProgramacao.h"

#include <array>

// "SD-Card": the voice services of the PBX's memory card.
class TPaginaSDCard : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaSDCard(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QGroupBox* grpSDCard;
    QComboBox* cmbSDSecretaria;
    QComboBox* cmbSDCaixaPostal;
    QLineEdit* eSDNumToquesSecretaria;
    QLineEdit* eSDNumToquesCaixaPostal;
    QCheckBox* ckbSDUnificar;
    QCheckBox* ckbSDSecretariaAltaVoz;
    // The nine options that are special programmings, with their items.
    std::array<QCheckBox*, 9> ckbOpcoes{};
    static const std::array<int, 9> ItensOpcoes;
};
