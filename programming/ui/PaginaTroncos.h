#pragma once
#include "programming/ui/PaginaProgramacao.h"

#include <array>

class QToolButton;

// "Troncos": one trunk at a time.
class TPaginaTroncos : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaTroncos(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    int TroncoAtual = 0;
    QLineEdit* eTroncoAtual;
    QToolButton* updTroncosAnterior;
    QToolButton* updTroncosProximo;
    QLineEdit* eDescricaoLinha;
    QLineEdit* eNumeroLinha;
    QComboBox* cmbCategoriaTronco;
    QComboBox* cmbToquesTronco;
    QCheckBox* ckbMultifrequencial;
    QCheckBox* ckbBloqueioCobrar;
    QCheckBox* ckbAtendimentoAutomatico;
    QCheckBox* ckbTcoSecretaria;
    QCheckBox* ckbBina;
    QCheckBox* ckbFSK;
    QCheckBox* ckbInversora;
    // Emergencia, Local, VC1, VC23, DDD, DDI.
    std::array<QCheckBox*, 6> ckbRotas{};

    // Previous (false) or next trunk, wrapping over the trunks in use.
    void updTroncosClick(bool Proximo);
    void Navega(bool Proximo) override { updTroncosClick(Proximo); }
    // Automatic answering and the answering machine off, until the page is
    // shown again.
    void DesabilitaAtendimento();
};
