/*
 * Shows and edits one trunk of the working copy at a time, chosen by `TroncoAtual`. The trunk can
 * be picked with the number field or with the previous/next arrows, which wrap around. `Mostra`
 * loads every control from `C.Edicao.Troncos[TroncoAtual]`. It enables the controls by the trunk's
 * category, the number of voice boards, the inversion board and the software version. Each option
 * handler writes its field for the current trunk and then calls the matching `EfeProgTronco…`
 * builder with the trunk index and 0. Description and line number are stored in the copy only; no
 * command is built for them here.
 */
#include "programming/ui/PaginaTroncos.h"
#include "programming/ui/SomenteConsulta.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/ComandosTronco.h"
#include "pbx/ModeloPabx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TPaginaTroncos::TPaginaTroncos(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    QGroupBox* gpbNavegacao = Grupo("gpbNavegacao", QStringLiteral(" Navegação "));
    eTroncoAtual = Numerico("eTroncoAtual", 2, gpbNavegacao);
    // Marked so that in read-only mode the trunk number can still be typed to move between trunks.
    TSomenteConsulta::MarcaConsulta(eTroncoAtual);
    updTroncosAnterior = Seta("updTroncosAnterior", false, gpbNavegacao);
    updTroncosProximo = Seta("updTroncosProximo", true, gpbNavegacao);
    NavegaComTeclado();
    {
        auto* h = new QHBoxLayout(gpbNavegacao);
        h->addWidget(new QLabel(QStringLiteral("Tronco:")));
        h->addWidget(eTroncoAtual);
        h->addWidget(updTroncosAnterior);
        h->addWidget(updTroncosProximo);
        h->addStretch();
    }

    QGroupBox* gpbProgramacoesTronco = Grupo("gpbProgramacoesTronco", QStringLiteral(" Programações do Tronco "));
    QWidget* pg = gpbProgramacoesTronco;
    eDescricaoLinha = Texto("eDescricaoLinha", 20, pg);
    eNumeroLinha = Numerico("eNumeroLinha", 11, pg);
    // Lifts the width limit so the 11-character line-number field can grow with its grid column.
    eNumeroLinha->setMaximumWidth(QWIDGETSIZE_MAX);
    cmbCategoriaTronco = Lista("cmbCategoriaTronco", {QStringLiteral("Inexistente"), QStringLiteral("Rota Bidirecional"),
                                                      QStringLiteral("Somente Entrante"), QStringLiteral("Somente Sainte"),
                                                      QStringLiteral("Rota Executiva")},
                               pg);
    QStringList toques;
    // Ring types 0 to 10 give 11 entries; the combo index is the stored `fbTipoToque`.
    for (int t = 0; t <= 10; ++t)
        toques << NomeToqueTronco(t);
    cmbToquesTronco = Lista("cmbToquesTronco", toques, pg);
    ckbMultifrequencial = Caixa("ckbMultifrequencial", QStringLiteral("Multifrequencial"), pg);
    ckbBloqueioCobrar = Caixa("ckbBloqueioCobrar", QStringLiteral("Bloqueio de chamadas a cobrar"), pg);
    ckbAtendimentoAutomatico = Caixa("ckbAtendimentoAutomatico", QStringLiteral("Atendimento Automático"), pg);
    ckbTcoSecretaria = Caixa("ckbTcoSecretaria", QStringLiteral("Secretária Eletrônica"), pg);
    ckbBina = Caixa("ckbBina", QStringLiteral("Identificador de Chamadas DTMF"), pg);
    ckbFSK = Caixa("ckbFSK", QStringLiteral("Identificador de Chamadas FSK"), pg);
    ckbInversora = Caixa("ckbInversora", QStringLiteral("Sensor de Inversão"), pg);
    QGroupBox* gpbRotas = Grupo("gpbCategoriaRotas", QStringLiteral(" Categoria Rotas Inteligentes "), pg);
    // These names and captions keep the same order as the field pointers in `rotas` below and in
    // `Mostra`, so box k always edits the same route field.
    const char* nomes[6] = {"ckbTcoEmergencia", "ckbTcoLocal", "ckbTcoVC1", "ckbTcoVC23", "ckbTcoDDD", "ckbTcoDDI"};
    const char* legendas[6] = {"Emergencia", "Local", "VC1", "VC23", "DDD", "DDI"};
    auto* hr = new QHBoxLayout(gpbRotas);
    for (int k = 0; k < 6; ++k) {
        ckbRotas[size_t(k)] = Caixa(nomes[k], QString::fromLatin1(legendas[k]), gpbRotas);
        hr->addWidget(ckbRotas[size_t(k)]);
    }
    {
        auto* g = new QGridLayout(pg);
        Linha(g, 0, QStringLiteral("Descrição:"), eDescricaoLinha);
        // Column 2 places a second label/field pair on the same grid row.
        Linha(g, 0, QStringLiteral("Número da linha:"), eNumeroLinha, 2);
        Linha(g, 1, QStringLiteral("Categoria:"), cmbCategoriaTronco);
        Linha(g, 1, QStringLiteral("Tipo de toque:"), cmbToquesTronco, 2);
        g->addWidget(ckbMultifrequencial, 2, 0, 1, 2);
        g->addWidget(ckbBloqueioCobrar, 2, 2, 1, 2);
        g->addWidget(ckbAtendimentoAutomatico, 3, 0, 1, 2);
        g->addWidget(ckbTcoSecretaria, 3, 2, 1, 2);
        g->addWidget(ckbBina, 4, 0, 1, 2);
        g->addWidget(ckbFSK, 4, 2, 1, 2);
        g->addWidget(ckbInversora, 5, 0, 1, 2);
        g->addWidget(gpbRotas, 6, 0, 1, 4);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbNavegacao);
    v->addWidget(gpbProgramacoesTronco);
    v->addStretch();

    // A value that is not a number or is outside 1 to `fbNumTroncos` keeps the current trunk. For
    // example, "5" with 4 trunks stays put, and `Mostra` rewrites the field with the current
    // number.
    AoSair(eTroncoAtual, [this] {
        bool ok = false;
        const int n = eTroncoAtual->text().toInt(&ok);
        if (ok && n >= 1 && n <= this->C.Edicao.fbNumTroncos)
            TroncoAtual = n - 1;
        Mostra();
    });
    AoSair(eDescricaoLinha, [this] {
        this->C.Edicao.Troncos[size_t(TroncoAtual)].fsDescricao = eDescricaoLinha->text();
    });
    AoSair(eNumeroLinha, [this] {
        this->C.Edicao.Troncos[size_t(TroncoAtual)].fsNumeroLinha = eNumeroLinha->text();
    });
    // `Mostra` runs even when the guarded step fails, so the controls show what the copy really
    // holds and their enabled state follows the category.
    AoEscolher(cmbCategoriaTronco, [this](int Item) {
        guard(QStringLiteral("Erro ao programar categoria do tronco.\r\nErro: "), [&] {
            DefineCategoriaTronco(this->C.Edicao.Troncos[size_t(TroncoAtual)], Item);
            EfeProgTroncoCategoria(this->C, quint8(TroncoAtual), 0);
        });
        Mostra();
    });
    AoEscolher(cmbToquesTronco, [this](int Item) {
        TRTronco& t = this->C.Edicao.Troncos[size_t(TroncoAtual)];
        // Choosing the ring type already stored sends no command.
        if (Item == t.fbTipoToque)
            return;
        t.fbTipoToque = quint8(Item);
        EfeProgTroncoTipoToque(this->C, quint8(TroncoAtual), 0);
    });
    // One row per plain option: its checkbox, the `TRTronco` field it sets (a member pointer), and
    // the builder that sends it. Each lambda captures its own copy of the row.
    struct Opcao {
        QCheckBox* Caixa;
        quint8 TRTronco::*Campo;
        void (*Construtor)(TContextoComandos&, quint8, quint8);
    };
    for (const Opcao& o : {Opcao{ckbMultifrequencial, &TRTronco::fbMultifrequencial, EfeProgTroncoMultifrequencial},
                           Opcao{ckbBloqueioCobrar, &TRTronco::fbBloqueioCobrar, EfeProgTroncoBloqueioCobrar},
                           Opcao{ckbAtendimentoAutomatico, &TRTronco::fbAtendimentoAutomatico,
                                 EfeProgTroncoAtendimentoAutomatico},
                           Opcao{ckbTcoSecretaria, &TRTronco::foSecretariaElet, EfeProgTroncoSecretariaEletronica},
                           Opcao{ckbBina, &TRTronco::fbIdentificadorChamada, EfeProgTroncoIdentificadorDTMF},
                           Opcao{ckbFSK, &TRTronco::foIdentificadorFSK, EfeProgTroncoIdentificadorFSK},
                           Opcao{ckbInversora, &TRTronco::fbSensorInversao, EfeProgTroncoSensorInversao}})
        AoClicar(o.Caixa, [this, o](bool Marcado) {
            // The field gets 1 or 0 for the trunk current at click time, not at connect time.
            this->C.Edicao.Troncos[size_t(TroncoAtual)].*(o.Campo) = Marcado ? 1 : 0;
            o.Construtor(this->C, quint8(TroncoAtual), 0);
        });
    const std::array<quint8 TRTronco::*, 6> rotas = {&TRTronco::foEmergia, &TRTronco::foLocal, &TRTronco::foVC1,
                                                     &TRTronco::foVC23,    &TRTronco::foDDD,   &TRTronco::foDDI};
    for (size_t k = 0; k < 6; ++k)
        AoClicar(ckbRotas[k], [this, campo = rotas[k]](bool Marcado) {
            this->C.Edicao.Troncos[size_t(TroncoAtual)].*campo = Marcado ? 1 : 0;
            // The warning only informs: the field is kept and the command is still built.
            if (AvisaRotasInteligentes(VersaoParaInteiro(this->C.Pabx.fsVersaoSoftware), this->C.Edicao))
                Mensagens().warn(QStringLiteral("As facilidade \"rotas inteligentes\" não está ativa.\r\nÉ necessário "
                                                "ativa-la para que essa programação tenha efeito."));
            EfeProgTroncoRotasInteligentes(this->C, quint8(TroncoAtual), 0);
        });
}

// Wraps over the trunks in use. With 4 trunks, next from index 3 gives 0, and previous from 0
// gives 3. With no trunks nothing moves.
void TPaginaTroncos::updTroncosClick(bool Proximo)
{
    const int n = C.Edicao.fbNumTroncos;
    if (n == 0)
        return;
    TroncoAtual = Proximo ? (TroncoAtual + 1 >= n ? 0 : TroncoAtual + 1) : (TroncoAtual <= 0 ? n - 1 : TroncoAtual - 1);
    Mostra();
}

// Nothing here re-enables these boxes; the next `Mostra` sets their state again by its own rules.
void TPaginaTroncos::DesabilitaAtendimento()
{
    ckbAtendimentoAutomatico->setEnabled(false);
    ckbTcoSecretaria->setEnabled(false);
}

void TPaginaTroncos::Mostra()
{
    Preenche([&] {
        guard(QStringLiteral("Erro ao mostrar as programações  de tronco.\r\nErro: "), [&] {
            // The index is checked only against the array size, not against `fbNumTroncos`.
            if (TroncoAtual < 0 || TroncoAtual >= Pabx::Troncos)
                TroncoAtual = 0;
            const TRTronco& t = C.Edicao.Troncos[size_t(TroncoAtual)];
            eTroncoAtual->setText(QStringLiteral("%1").arg(TroncoAtual + 1, 2, 10, QLatin1Char('0')));
            eDescricaoLinha->setText(t.fsDescricao);
            eNumeroLinha->setText(t.fsNumeroLinha);
            const int categoria = CategoriaTronco(t);
            cmbCategoriaTronco->setCurrentIndex(categoria);
            // A stored ring type above 10 has no entry and shows as no selection (-1).
            cmbToquesTronco->setCurrentIndex(t.fbTipoToque <= 10 ? t.fbTipoToque : -1);
            // Category 0 ("Inexistente") disables every field of the trunk.
            const bool existe = categoria != 0;
            const quint8 voz = C.Edicao.fbNumPlacaVoz;
            // Automatic answering and the answering machine need 1 or 2 voice boards; the
            // answering machine also needs a software version whose integer form is above 299.
            const bool comVoz = voz == 1 || voz == 2;
            for (QWidget* w : std::initializer_list<QWidget*>{eNumeroLinha, eDescricaoLinha, ckbMultifrequencial,
                                                              ckbBloqueioCobrar, ckbBina, ckbFSK})
                w->setEnabled(existe);
            for (QCheckBox* b : ckbRotas)
                b->setEnabled(existe);
            ckbAtendimentoAutomatico->setEnabled(existe && comVoz);
            ckbTcoSecretaria->setEnabled(existe && comVoz && VersaoParaInteiro(C.Pabx.fsVersaoSoftware) > 299);
            // The inversion sensor needs a nonzero count of inversion boards.
            ckbInversora->setEnabled(existe && C.Edicao.fbNumPlacaInversao != 0);
            ckbMultifrequencial->setChecked(t.fbMultifrequencial);
            ckbBloqueioCobrar->setChecked(t.fbBloqueioCobrar);
            ckbAtendimentoAutomatico->setChecked(t.fbAtendimentoAutomatico);
            ckbTcoSecretaria->setChecked(t.foSecretariaElet);
            ckbBina->setChecked(t.fbIdentificadorChamada);
            ckbFSK->setChecked(t.foIdentificadorFSK);
            ckbInversora->setChecked(t.fbSensorInversao);
            const std::array<quint8, 6> rotas = {t.foEmergia, t.foLocal, t.foVC1, t.foVC23, t.foDDD, t.foDDI};
            for (size_t k = 0; k < 6; ++k)
                ckbRotas[k]->setChecked(rotas[k]);
        });
    });
}
