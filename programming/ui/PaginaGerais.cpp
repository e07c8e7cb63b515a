/*
 * Builds the "Gerais" page of the programming editor and ties each of its controls to the working
 * copy C.Edicao. Most handlers follow one path: a field is left or a choice is made, a rule
 * function or direct assignment stores the value, an EfeProg… call sends it, and a refused entry
 * is put back from the stored value through Recusa. Mostra and MostraContagens go the other way,
 * writing C.Edicao into the controls inside Preenche. Both passwords change in two steps: the main
 * edit opens a confirmation edit, and only that edit commits the value. A half-second timer keeps
 * the PBX clock label running.
 */
#include "programming/ui/PaginaGerais.h"

#include "programming/ui/FrmEditAcionamentos.h"
#include "programming/ui/FrmProgsEspeciais.h"

#include "core/link/ComandosLink.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/commands/Capacidade.h"
#include "programming/commands/ComandosGerais.h"
#include "programming/commands/ComandosTabelas.h"
#include "programming/commands/ProgramacoesEspeciais.h"
#include "programming/commands/RegrasGerais.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stays on screen while the working copy has no clock offset, because tmRelogioTimer leaves the
// label alone while fdDiferencaRelogio is zero.
const char* const TextoRelogioVazio = "Relógio: _____________________";

QString DecimalGeral(int Valor) { return QString::number(Valor); }

// Both parts are two digits with zero padding, so hour 7 and minute 5 give "07:05". The
// night-service edits show this form, and AlteraNoturno reads it back from them.
QString HoraMinutoGeral(int Hora, int Minuto)
{
    return QStringLiteral("%1:%2").arg(Hora, 2, 10, QLatin1Char('0')).arg(Minuto, 2, 10, QLatin1Char('0'));
}

// The attendant field types digits only, but it also shows "Nenhum": that
// word can be erased as far as the user likes, never typed into.
class TDigitosOuApagaAtendedor : public QValidator {
public:
    // anterior_ follows every change of the field. textChanged only arrives after an edit has been
    // accepted, so during validate it still holds the text from before the edit being checked.
    explicit TDigitosOuApagaAtendedor(QLineEdit* Campo) : QValidator(Campo), campo_(Campo), anterior_(Campo->text())
    {
        connect(Campo, &QLineEdit::textChanged, this, [this](const QString& Texto) { anterior_ = Texto; });
    }
    State validate(QString& Texto, int& Posicao) const override
    {
        // The program's own text (its setText empties the undo history) and
        // an undo are taken: Qt lets every edit through while the field's
        // text is one its validator refuses.
        if (!campo_->isUndoAvailable() || campo_->isRedoAvailable())
            return Acceptable;
        // Any run of ASCII digits passes, and so does the empty string, because all_of is true on
        // an empty range. Digits from other scripts are refused by the unicode() < 128 test.
        if (std::all_of(Texto.cbegin(), Texto.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
            return Acceptable;
        // Otherwise the edit must be a pure deletion: the new text has to equal the old one with
        // apagados characters cut out at the cursor. From "Nenhum", a backspace at the end gives
        // "Nenhu" at position 5 with apagados 1, and "Nenhu" + "" matches, so it passes. Typing a
        // letter makes apagados negative, so it is refused.
        const qsizetype apagados = anterior_.size() - Texto.size();
        const bool apagou = apagados > 0 && Posicao >= 0 && Posicao <= Texto.size() &&
                            Texto == anterior_.left(Posicao) + anterior_.mid(Posicao + apagados);
        return apagou ? Acceptable : Invalid;
    }

private:
    // This is the field the validator serves and also its QObject parent. It is read only for its
    // undo and redo state.
    QLineEdit* campo_;
    QString anterior_;
};

}

// Every control is built, filled and laid out before any handler is connected. The combo fills and
// texts set during construction therefore reach no handler.
TPaginaGerais::TPaginaGerais(TContextoComandos& C, bool& Preenchimento, QWidget* parent)
    : TPaginaProgramacao(C, Preenchimento, parent)
{
    // Model and capacity.
    QGroupBox* gpbConfiguracao = Grupo("gpbConfiguracao", QStringLiteral(" Configurações de Modelo e Capacidade "));
    QStringList modelos;
    // The model list is filled in code order from TavoroUno to Lago. MostraContagens maps a model
    // code back to a row through ModeloParaIndice.
    for (quint8 m = CodigoModelo::TavoroUno; m <= CodigoModelo::Lago; ++m)
        modelos << NomeModelo(m);
    cmbTipoPabx = Lista("cmbTipoPabx", modelos, gpbConfiguracao);
    // The row index is stored as fbPerfil unchanged, so these four names must stay in this order.
    // MostraContagens shows any fbPerfil of 4 or more as no selection.
    cmbPerfil = Lista("cmbPerfil", {QStringLiteral("Condomínio"), QStringLiteral("Hotel"), QStringLiteral("Comercial"),
                                    QStringLiteral("Residencial")},
                      gpbConfiguracao);
    eTcoCapacidade = Numerico("eTcoCapacidade", 3, gpbConfiguracao);
    eRalCapacidade = Numerico("eRalCapacidade", 3, gpbConfiguracao);
    // Both counts are display only. They change through the capacity page opened by
    // btnConfigurarCapacidade and are rewritten by MostraContagens.
    eTcoCapacidade->setReadOnly(true);
    eRalCapacidade->setReadOnly(true);
    btnConfigurarCapacidade = new QPushButton(QStringLiteral("Configurar"), gpbConfiguracao);
    btnConfigurarCapacidade->setObjectName(QStringLiteral("btnConfigurarCapacidade"));
    QPushButton* btnProgsEspeciais = BotaoDialogo("btnProgsEspeciais", QStringLiteral("Configurar 99s"), gpbConfiguracao);
    QPushButton* btnVisualizar98 = BotaoDialogo("btnVisualizar98", QStringLiteral("Visualizar 98s"), gpbConfiguracao);
    LigaDialogo(btnProgsEspeciais, nullptr, [this] { MostraProgsEspeciais(this->C, TfrmProgsEspeciais::Especiais99, this); });
    LigaDialogo(btnVisualizar98, nullptr, [this] { MostraProgsEspeciais(this->C, TfrmProgsEspeciais::Especiais98, this); });
    {
        auto* g = new QGridLayout(gpbConfiguracao);
        Linha(g, 0, QStringLiteral("Modelo:"), cmbTipoPabx);
        Linha(g, 0, QStringLiteral("Perfil:"), cmbPerfil, 2);
        Linha(g, 1, QStringLiteral("Troncos:"), eTcoCapacidade);
        Linha(g, 1, QStringLiteral("Ramais:"), eRalCapacidade, 2);
        g->addWidget(btnConfigurarCapacidade, 0, 4);
        g->addWidget(btnProgsEspeciais, 1, 4);
        g->addWidget(btnVisualizar98, 1, 5);
    }

    // PBX-wide settings.
    QGroupBox* gpbProgramacoesGerais =
        Grupo("gpbProgramacoesGerais", QStringLiteral(" Programações Gerais da Central/PABX "));
    QWidget* pg = gpbProgramacoesGerais;
    eSenha = Senha("eSenha", pg);
    eConfSenha = Senha("eConfSenha", pg);
    lbConfSenha = Rotulo(QStringLiteral("Confirma:"), pg, "lbConfSenha");
    eProgramador = Numerico("eProgramador", 5, pg);
    cmbMusica = Lista("cmbMusica", {}, pg);
    // There are eleven entries: rows 0 to 9 for tones and melodies, and row 10 for "*". The row
    // index is the fbMusica value, which is why Mostra accepts 0 to 10.
    for (quint8 m = 0; m <= 9; ++m)
        cmbMusica->addItem(m == 0 ? QStringLiteral("0 - Tom retenção")
                           : m == 9 ? QStringLiteral("9 - Personalisada")
                                    : QStringLiteral("%1 - Melodia").arg(m));
    cmbMusica->addItem(QStringLiteral("* - Todas(sequência)"));
    eSenhaExterna = Senha("eSenhaExterna", pg);
    eConfSenhaExterna = Senha("eConfSenhaExterna", pg);
    lbconfSenhaExterna = Rotulo(QStringLiteral("Confirma:"), pg, "lbconfSenhaExterna");
    eSigameExterno = Numerico("eSigameExterno", 20, pg);
    eTempoLoop = Numerico("eTempoLoop", 4, pg);
    cmbBilhetagem = Lista("cmbBilhetagem", {QStringLiteral("Sem Bilhetagem"), QStringLiteral("Internas e Externas"),
                                            QStringLiteral("Somente Externas"), QStringLiteral("Somente Saintes"),
                                            QStringLiteral("Somente Internas")},
                          pg);
    // Tab skips the billing combo; it takes focus only on a click.
    cmbBilhetagem->setFocusPolicy(Qt::ClickFocus);
    eAtendedor = Numerico("eAtendedor", 5, pg);
    // The validator and the five-digit limit together keep this field to digits while still
    // letting the no-attendant text be erased. DefineDigitos later resets the limit to the model's
    // digit count.
    eAtendedor->setValidator(new TDigitosOuApagaAtendedor(eAtendedor));
    LimitaDigitacao(eAtendedor, 5);
    cmbTipoAtendedor = Lista("cmbTipoAtendedor", {QStringLiteral("Geral"), QStringLiteral("Diurno"), QStringLiteral("Noturno")}, pg);
    eTempoExterna = Numerico("eTempoExterna", 3, pg);
    eTempoInterface = Numerico("eTempoInterface", 4, pg);
    leRamalSindico = Numerico("leRamalSindico", 5, pg);
    leFlashExterno = Numerico("leFlashExterno", 4, pg);
    meNotInicial = Hora("meNotInicial", pg);
    meNotFinal = Hora("meNotFinal", pg);
    {
        auto* g = new QGridLayout(pg);
        Linha(g, 0, QStringLiteral("Senha Programação:"), eSenha);
        g->addWidget(lbConfSenha, 0, 2);
        g->addWidget(eConfSenha, 0, 3);
        Linha(g, 1, QStringLiteral("Ramal Programador:"), eProgramador);
        Linha(g, 1, QStringLiteral("Música Central:"), cmbMusica, 2);
        Linha(g, 2, QStringLiteral("Ramal Atendedor:"), eAtendedor);
        g->addWidget(cmbTipoAtendedor, 2, 2);
        Linha(g, 3, QStringLiteral("Senha Externa:"), eSenhaExterna);
        // Linha placed a label at column 0 of this row, and it is fetched by position only to give
        // it an object name. This call must follow that Linha and use the same row; the same holds
        // for the other itemAtPosition calls.
        g->itemAtPosition(3, 0)->widget()->setObjectName(QStringLiteral("lbSenhaExterna"));
        g->addWidget(lbconfSenhaExterna, 3, 2);
        g->addWidget(eConfSenhaExterna, 3, 3);
        Linha(g, 4, QStringLiteral("Sigame Externo:"), eSigameExterno);
        g->itemAtPosition(4, 0)->widget()->setObjectName(QStringLiteral("lbSigameExterno"));
        Linha(g, 4, QStringLiteral("Tempo Loop(ms):"), eTempoLoop, 2);
        Linha(g, 5, QStringLiteral("Tempo Lig. Remota(s):"), eTempoExterna);
        g->itemAtPosition(5, 0)->widget()->setObjectName(QStringLiteral("lbTempoExterna"));
        Linha(g, 5, QStringLiteral("Tempo Interface(ms):"), eTempoInterface, 2);
        g->itemAtPosition(5, 2)->widget()->setObjectName(QStringLiteral("lbTempoInterface"));
        Linha(g, 6, QStringLiteral("Ramal Síndico:"), leRamalSindico);
        Linha(g, 6, QStringLiteral("Flash Externo(ms):"), leFlashExterno, 2);
        Linha(g, 7, QStringLiteral("Noturno Automático. Início:"), meNotInicial);
        Linha(g, 7, QStringLiteral("Hora Fim:"), meNotFinal, 2);
        g->setColumnStretch(4, 1);
    }

    // Call tickets.
    QGroupBox* gpbBilhetagem = Grupo("gpbBilhetagem", QStringLiteral(" Bilhetagem "));
    ckbEfetuadas = Caixa("ckbEfetuadas", QStringLiteral("Efetuadas"), gpbBilhetagem);
    ckbRecebidas = Caixa("ckbRecebidas", QStringLiteral("Recebidas"), gpbBilhetagem);
    ckbInternas = Caixa("ckbInternas", QStringLiteral("Internas"), gpbBilhetagem);
    ckbEspeciais = Caixa("ckbEspeciais", QStringLiteral("Especiais"), gpbBilhetagem);
    ckbBilBina = Caixa("ckbBilBina", QStringLiteral("Identificador Cham."), gpbBilhetagem);
    ckbBilNaoAtendidas = Caixa("ckbBilNaoAtendidas", QStringLiteral("Não Atendidas"), gpbBilhetagem);
    {
        auto* g = new QGridLayout(gpbBilhetagem);
        QLabel* lbBilhetagem = Rotulo(QStringLiteral("Saída:"), gpbBilhetagem, "lbBilhetagem");
        g->addWidget(lbBilhetagem, 0, 0);
        // The combo was created under the general group. It is reparented here because the billing
        // group is where it is laid out.
        cmbBilhetagem->setParent(gpbBilhetagem);
        g->addWidget(cmbBilhetagem, 0, 1, 1, 2);
        g->addWidget(ckbEfetuadas, 1, 0);
        g->addWidget(ckbRecebidas, 1, 1);
        g->addWidget(ckbInternas, 1, 2);
        g->addWidget(ckbEspeciais, 2, 0);
        g->addWidget(ckbBilBina, 2, 1);
        g->addWidget(ckbBilNaoAtendidas, 2, 2);
    }

    // Smart routes and clock.
    QGroupBox* gpbRotasInteligentes = Grupo("gpbRotasInteligentes", QStringLiteral(" Rotas Inteligentes "));
    ckbAtivarRotasInteligentes =
        Caixa("ckbAtivarRotasInteligentes", QStringLiteral("Ativar Rotas Inteligentes"), gpbRotasInteligentes);
    QPushButton* btnRotasInteligentes =
        BotaoDialogo("btnRotasInteligentes", QStringLiteral("Configurar"), gpbRotasInteligentes);
    LigaDialogo(btnRotasInteligentes, nullptr, [this] { MostraTelaRotasInteligentes(this->C, this); });
    {
        auto* h = new QHBoxLayout(gpbRotasInteligentes);
        h->addWidget(ckbAtivarRotasInteligentes);
        h->addWidget(Rotulo(QStringLiteral("Operadoras por tipo de ligação:"), gpbRotasInteligentes, "lbRotasInteligentes"));
        h->addWidget(btnRotasInteligentes);
        h->addStretch();
    }
    lbRelogio = Rotulo(QString::fromUtf8(TextoRelogioVazio), this, "lbRelogio");
    btnSincronizar = new QPushButton(QStringLiteral("Sincronizar"), this);
    btnSincronizar->setObjectName(QStringLiteral("btnSincronizar"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(gpbConfiguracao);
    v->addWidget(gpbProgramacoesGerais);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(gpbBilhetagem);
    auto* direita = new QVBoxLayout;
    direita->addWidget(gpbRotasInteligentes);
    auto* relogio = new QHBoxLayout;
    relogio->addWidget(lbRelogio);
    relogio->addWidget(btnSincronizar);
    relogio->addStretch();
    direita->addLayout(relogio);
    direita->addStretch();
    baixo->addLayout(direita);
    v->addLayout(baixo);
    v->addStretch();

    // Every 500 ms the clock label is recomputed from the local clock and the stored offset, so
    // the seconds advance without any exchange with the PBX.
    tmRelogio = new QTimer(this);
    tmRelogio->setInterval(500);
    connect(tmRelogio, &QTimer::timeout, this, &TPaginaGerais::tmRelogioTimer);
    tmRelogio->start();

    // Handlers.
    AoEscolher(cmbTipoPabx, [this](int Item) {
        // ModeloAlterado follows TrocaModelo inside the same guard block. It is emitted only after
        // the new model has been written into the working copy.
        guard(QStringLiteral("Erro ao programar tipo de central.\r\nErro: "), [&] {
            TrocaModelo(this->C, Item);
            emit ModeloAlterado();
        });
    });
    AoEscolher(cmbPerfil, [this](int Item) {
        // Every choice is sent, even a profile equal to the one stored; the music handler below
        // skips that case.
        this->C.Edicao.fbPerfil = static_cast<quint8>(Item);
        EfeProgGeralPerfilCentral(this->C, 0);
    });
    connect(btnConfigurarCapacidade, &QPushButton::clicked, this, &TPaginaGerais::MostraCapacidade);
    AoSair(eSenha, [this] { eSenhaExit(); });
    // The confirmations are checked whatever the fill flag.
    connect(eConfSenha, &QLineEdit::editingFinished, this, [this] { eConfSenhaExit(); });
    AoSair(eSenhaExterna, [this] { eSenhaExternaExit(); });
    connect(eConfSenhaExterna, &QLineEdit::editingFinished, this, [this] { eConfSenhaExternaExit(); });
    AoSair(eProgramador, [this] {
        // A refused number that names the programmer already stored is left as typed, because
        // RamalFisico maps it to the stored physical number. Only real changes are undone by
        // Recusa, which writes back the stored number in its flexible form.
        if (!AlteraRamalProgramador(this->C, eProgramador->text()) &&
            this->C.Numeracao().RamalFisico(eProgramador->text()) != this->C.Edicao.fwProgramador)
            Recusa(eProgramador, this->C.Numeracao().RamalFlexivel(this->C.Edicao.fwProgramador),
                   QStringLiteral("Ramal Programador: um ramal ou grupo existente"));
    });
    AoSair(eAtendedor, [this] { eAtendedorExit(); });
    connect(cmbTipoAtendedor, &QComboBox::activated, this, [this] { cmbTipoAtendedorChange(); });
    AoSair(leRamalSindico, [this] {
        if (!AlteraRamalSindico(this->C, leRamalSindico->text()) &&
            this->C.Numeracao().RamalFisico(leRamalSindico->text()) != this->C.Edicao.fwRamalSindico)
            Recusa(leRamalSindico, this->C.Numeracao().RamalFlexivel(this->C.Edicao.fwRamalSindico),
                   QStringLiteral("Ramal Síndico: um ramal existente"));
    });
    AoEscolher(cmbMusica, [this](int Item) {
        if (Item == this->C.Edicao.fbMusica)
            return;
        this->C.Edicao.fbMusica = static_cast<quint8>(Item);
        EfeProgGeralMusica(this->C, 0);
    });
    // Only the working copy changes here; no EfeProg call is made for the billing output.
    connect(cmbBilhetagem, &QComboBox::activated, this,
            [this](int Item) { this->C.Edicao.fbBilhetagem = static_cast<quint8>(Item); });
    // Each row describes one timing field: its edit, the rule that checks and stores the typed
    // text, the TRProgramacoes member holding the value, and the range quoted in the refusal.
    struct Tempo {
        QLineEdit* Campo;
        bool (*Regra)(TContextoComandos&, const QString&);
        quint16 TRProgramacoes::*Valor;
        const char* Faixa;
    };
    for (const Tempo& t : {Tempo{eTempoLoop, AlteraTempoLoop, &TRProgramacoes::fwTempoLoop, "200 a 2000 ms"},
                           Tempo{eTempoExterna, AlteraTempoLigacaoRemota, &TRProgramacoes::fwTempoLigacaoRemota,
                                 "10 a 160 s"},
                           Tempo{eTempoInterface, AlteraTempoInterface, &TRProgramacoes::fwTempoInterface,
                                 "500 a 5000 ms"},
                           Tempo{leFlashExterno, AlteraFlashExterno, &TRProgramacoes::fwFlashExterno, "100 a 2000 ms"}})
        AoSair(t.Campo, [this, t] {
            // The stored value, as text, decides whether a refusal must be undone. With
            // fwTempoLoop at 600, if AlteraTempoLoop refuses "50", the text differs from "600", so
            // the field goes back to 600 with the range message. Retyping "600" gives no message.
            const QString armazenado = DecimalGeral(this->C.Edicao.*(t.Valor));
            if (!t.Regra(this->C, t.Campo->text()) && t.Campo->text() != armazenado)
                Recusa(t.Campo, armazenado, QStringLiteral("Faixa aceita: ") + QString::fromUtf8(t.Faixa));
        });
    AoSair(eSigameExterno, [this] {
        AlteraSigameExterno(this->C, eSigameExterno->text());
        // The field is always rewritten from fsSigameExterno, whether or not the rule took the
        // text, so it shows what the working copy holds.
        Preenche([&] { eSigameExterno->setText(this->C.Edicao.fsSigameExterno); });
    });
    for (QCheckBox* b : {ckbEfetuadas, ckbRecebidas, ckbInternas, ckbEspeciais})
        AoClicar(b, [this](bool) { Bilhetagem(); });
    for (auto [caixa, item] : {std::pair{ckbBilBina, 97}, std::pair{ckbBilNaoAtendidas, 64}})
        AoClicar(caixa, [this, item = item](bool) {
            quint8& f = this->C.Edicao.foProgsEspeciais[item];
            f = f ? 0 : 1;
            EfeProgEspecial99(this->C, static_cast<quint8>(item), 0);
        });
    AoSair(meNotInicial, [this] {
        // The start edit passes true and both texts, so the rule sees the whole interval. On
        // refusal only this edit is refilled, from the stored start hour and minute.
        if (!AlteraNoturno(this->C, true, meNotInicial->text(), meNotFinal->text()))
            Preenche([&] {
                meNotInicial->setText(HoraMinutoGeral(this->C.Edicao.fbHoraInicial, this->C.Edicao.fbMinInicial));
            });
    });
    AoSair(meNotFinal, [this] {
        // Same as the start edit, with false, and on refusal the field is refilled from the stored
        // end time.
        if (!AlteraNoturno(this->C, false, meNotInicial->text(), meNotFinal->text()))
            Preenche([&] { meNotFinal->setText(HoraMinutoGeral(this->C.Edicao.fbHoraFinal, this->C.Edicao.fbMinFinal)); });
    });
    AoClicar(ckbAtivarRotasInteligentes, [this](bool Marcado) {
        // The box state becomes 1 or 0 in foAtiva before the activation is sent.
        this->C.Edicao.foAtiva = Marcado ? 1 : 0;
        EfeProgAtivacaoRotasInteligentes(this->C, 0);
    });
    connect(btnSincronizar, &QPushButton::clicked, this, [] {
        guard(QStringLiteral("Erro ao sincronizar relógio.\r\nErro: "), [] { EnviaDataHora(); });
    });
}

// Hides both confirmation pairs. Each pair reappears only when eSenhaExit or eSenhaExternaExit
// sees a new four-digit value.
void TPaginaGerais::EscondeConfirmacoes()
{
    for (QWidget* w : std::initializer_list<QWidget*>{eConfSenha, lbConfSenha, eConfSenhaExterna, lbconfSenhaExterna})
        w->hide();
}

void TPaginaGerais::DefineDigitos(int Digitos)
{
    // std::max keeps the limit at one digit or more, so a zero or negative count never becomes a
    // zero-length limit.
    for (QLineEdit* e : {eProgramador, eAtendedor})
        LimitaDigitacao(e, std::max(Digitos, 1));
}

void TPaginaGerais::MostraContagens()
{
    const TRProgramacoes& e = C.Edicao;
    const quint8 m = e.fbTipo;
    int ramais = e.fwNumRamais;
    // For these three models the extensions are counted slot by slot: each index below both
    // fwNumMaxRamais and Pabx::Ramais that RamalValido accepts adds one. For every other model,
    // fwNumRamais is shown as stored.
    if (m == CodigoModelo::Brota || m == CodigoModelo::TavoroUno || m == CodigoModelo::TavoroDuo) {
        const TNumeracao n = C.Numeracao();
        ramais = 0;
        for (int i = 0; i < C.Pabx.fwNumMaxRamais && i < Pabx::Ramais; ++i)
            ramais += n.RamalValido(static_cast<quint16>(i)) ? 1 : 0;
    }
    eRalCapacidade->setText(DecimalGeral(ramais));
    eTcoCapacidade->setText(DecimalGeral(e.fbNumTroncos));
    const quint8 vivo = C.Pabx.Programacoes.fbTipo;
    // When the live PBX's type byte lies between 0x10 and 0x17, the combo is left with no row and
    // the edited model's name appears only as placeholder text. Otherwise the edited model's row
    // is selected.
    if (vivo >= 0x10 && vivo <= 0x17) {
        cmbTipoPabx->setCurrentIndex(-1);
        cmbTipoPabx->setPlaceholderText(NomeModelo(m));
    } else {
        cmbTipoPabx->setCurrentIndex(ModeloParaIndice(m));
    }
    cmbPerfil->setCurrentIndex(e.fbPerfil < 4 ? e.fbPerfil : -1);
}

// Writes the whole working copy into the controls inside a single Preenche call. The attendant
// type is put back to row 0 before eAtendedor is filled, so the field always starts on the first
// type.
void TPaginaGerais::Mostra()
{
    Preenche([&] {
        const TRProgramacoes& e = C.Edicao;
        const TNumeracao n = C.Numeracao();
        MostraContagens();
        eSenha->setText(DecimalGeral(e.fwSenha));
        cmbTipoAtendedor->setCurrentIndex(0);
        eAtendedor->setText(TextoAtendedor(C, 0));
        eProgramador->setText(n.RamalFlexivel(e.fwProgramador));
        // A stored byte outside the combo's rows shows as no selection instead of landing on a
        // wrong row; the music combo below does the same.
        cmbBilhetagem->setCurrentIndex(e.fbBilhetagem < cmbBilhetagem->count() ? e.fbBilhetagem : -1);
        ckbEfetuadas->setChecked(e.foEfetuadas);
        ckbRecebidas->setChecked(e.foRecebidas);
        ckbInternas->setChecked(e.foInternas);
        ckbEspeciais->setChecked(e.foEspeciais);
        cmbMusica->setCurrentIndex(e.fbMusica <= 10 ? e.fbMusica : -1);
        eTempoLoop->setText(DecimalGeral(e.fwTempoLoop));
        eTempoExterna->setText(DecimalGeral(e.fwTempoLigacaoRemota));
        eTempoInterface->setText(DecimalGeral(e.fwTempoInterface));
        leFlashExterno->setText(DecimalGeral(e.fwFlashExterno));
        // Only 1 to 9998 is shown. Zero and larger values show as an empty field, which
        // eSenhaExternaExit treats as the access password being off.
        eSenhaExterna->setText(e.fwSenhaTco >= 1 && e.fwSenhaTco <= 9998 ? DecimalGeral(e.fwSenhaTco) : QString());
        eSigameExterno->setText(e.fsSigameExterno);
        leRamalSindico->setText(n.RamalFlexivel(e.fwRamalSindico));
        ckbAtivarRotasInteligentes->setChecked(e.foAtiva);
        meNotInicial->setText(HoraMinutoGeral(e.fbHoraInicial, e.fbMinInicial));
        meNotFinal->setText(HoraMinutoGeral(e.fbHoraFinal, e.fbMinFinal));
        ckbBilBina->setChecked(e.foProgsEspeciais[97]);
        ckbBilNaoAtendidas->setChecked(e.foProgsEspeciais[64]);
    });
}

// Handles three cases. Four characters different from fwSenha open the confirmation. Any other
// length is refused and closes it. Four characters equal to the stored password leave everything
// as it is, confirmation included. Nothing is stored here; eConfSenhaExit commits.
void TPaginaGerais::eSenhaExit()
{
    guard(QStringLiteral("Erro ao programar senha da central.\r\nErro: "), [&] {
        const QString t = eSenha->text();
        if (t.size() == 4 && t.toInt() != C.Edicao.fwSenha) {
            Preenche([&] { eConfSenha->clear(); });
            lbConfSenha->show();
            eConfSenha->show();
            eConfSenha->setFocus();
        } else if (t.size() != 4) {
            Recusa(eSenha, DecimalGeral(C.Edicao.fwSenha), QStringLiteral("Senha Programação: 4 dígitos"));
            lbConfSenha->hide();
            eConfSenha->hide();
        }
    });
}

// The confirmation is compared with the main edit's current text, not with the text seen when it
// opened. A match with a new value stores it, sends it and closes the pair. A match equal to
// fwSenha changes nothing. A mismatch only clears the confirmation, which stays open.
void TPaginaGerais::eConfSenhaExit()
{
    guard(QStringLiteral("Erro ao programar confirmação de senha da central.\r\nErro: "), [&] {
        // A hidden confirmation has nothing to confirm, so its editingFinished is ignored.
        if (eConfSenha->isHidden())
            return;
        const QString t = eSenha->text();
        if (t.size() == 4 && eConfSenha->text() == t) {
            if (t.toInt() != C.Edicao.fwSenha) {
                C.Edicao.fwSenha = static_cast<quint16>(t.toInt());
                EfeProgGeralSenha(C, 0);
                lbConfSenha->hide();
                eConfSenha->hide();
            }
        } else {
            Preenche([&] { eConfSenha->clear(); });
        }
    });
}

// Follows the same two-step scheme as eSenhaExit, with one more case. An empty field turns the
// access password off: fwSenhaTco is set to 0 and sent, but only when it was not already 0. A
// non-empty field of another length is refused and restored to the stored password, or to empty
// when none is set.
void TPaginaGerais::eSenhaExternaExit()
{
    guard(QStringLiteral("Erro ao programar senha de acesso externo.\r\nErro: "), [&] {
        const QString t = eSenhaExterna->text();
        const quint16 armazenada = C.Edicao.fwSenhaTco;
        if (t.size() == 4 && t.toInt() != armazenada) {
            Preenche([&] { eConfSenhaExterna->clear(); });
            lbconfSenhaExterna->show();
            eConfSenhaExterna->show();
            eConfSenhaExterna->setFocus();
            return;
        }
        if (t.size() == 4)
            return;
        lbconfSenhaExterna->hide();
        eConfSenhaExterna->hide();
        if (!t.isEmpty()) {
            Recusa(eSenhaExterna, armazenada ? DecimalGeral(armazenada) : QString(),
                   QStringLiteral("Senha Externa: 4 dígitos, ou vazia para desativar"));
        } else if (armazenada != 0) {
            C.Edicao.fwSenhaTco = 0;
            EfeProgGeralSenhaExterna(C, 0);
        }
    });
}

// Unlike eConfSenhaExit, every other outcome clears the confirmation and leaves it open. That
// includes a match with the password already stored.
void TPaginaGerais::eConfSenhaExternaExit()
{
    guard(QStringLiteral("Erro ao programar confirmação de senha acesso externo.\r\nErro: "), [&] {
        if (eConfSenhaExterna->isHidden())
            return;
        const QString t = eConfSenhaExterna->text();
        if (t.size() == 4 && t == eSenhaExterna->text() && t.toInt() != C.Edicao.fwSenhaTco) {
            C.Edicao.fwSenhaTco = static_cast<quint16>(t.toInt());
            EfeProgGeralSenhaExterna(C, 0);
            lbconfSenhaExterna->hide();
            eConfSenhaExterna->hide();
        } else {
            Preenche([&] { eConfSenhaExterna->clear(); });
        }
    });
}

void TPaginaGerais::eAtendedorExit()
{
    // A combo with no row, index -1, counts as type 0.
    const quint8 tipo = static_cast<quint8>(std::max(0, cmbTipoAtendedor->currentIndex()));
    // The field is refused only when the rule rejects it and the text differs from the stored
    // attendant. In every other case it is rewritten from TextoAtendedor, so an accepted entry
    // shows as the working copy holds it.
    if (!AlteraAtendedor(C, eAtendedor->text(), tipo) && eAtendedor->text() != TextoAtendedor(C, tipo))
        Recusa(eAtendedor, TextoAtendedor(C, tipo),
               QStringLiteral("Ramal Atendedor: um ramal sem hot line ou um grupo existente"));
    else
        Preenche([&] { eAtendedor->setText(TextoAtendedor(C, tipo)); });
}

// Switching the type only shows that type's stored attendant. Nothing is written until the field
// itself is left.
void TPaginaGerais::cmbTipoAtendedorChange()
{
    guard(QStringLiteral("Erro ao trocar o tipo de ramal atendedor.\r\nErro: "), [&] {
        const quint8 tipo = static_cast<quint8>(std::max(0, cmbTipoAtendedor->currentIndex()));
        Preenche([&] { eAtendedor->setText(TextoAtendedor(C, tipo)); });
    });
}

void TPaginaGerais::Bilhetagem()
{
    guard(QStringLiteral("Erro ao programar bilhetagem.\r\nErro: "), [&] {
        // All four flags are copied from their boxes together, so one EfeProgGeralBilhetagem call
        // carries the full set.
        C.Edicao.foEfetuadas = ckbEfetuadas->isChecked();
        C.Edicao.foRecebidas = ckbRecebidas->isChecked();
        C.Edicao.foInternas = ckbInternas->isChecked();
        C.Edicao.foEspeciais = ckbEspeciais->isChecked();
        EfeProgGeralBilhetagem(C, 0);
    });
}

// The time shown is the local now minus fdDiferencaRelogio, worked out again on each tick. The
// date comes from fdDataPabx as stored and does not advance with the clock.
void TPaginaGerais::tmRelogioTimer()
{
    const TRProgramacoes& e = C.Edicao;
    if (e.fdDiferencaRelogio == 0)
        return;
    const double agora = DataHora::DeDataHora(Clock::now()) - e.fdDiferencaRelogio;
    lbRelogio->setText(QStringLiteral("Relógio: ") + DataHora::Hora(agora).toString(QStringLiteral("HH:mm:ss")) +
                       QStringLiteral(" - ") + DataHora::Data(e.fdDataPabx).toString(QStringLiteral("dd/MM/yyyy")));
}
