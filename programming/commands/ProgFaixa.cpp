/*
 * Copies one extension's whole record onto each ticked extension and queues the extension builders
 * for each copy. RealizaProgFaixa does this in one pass, while TProgFaixa does one extension per
 * timer tick. Both use the same builder list, the same failure text and the same extension count:
 * the live record's count, capped at the array size. The timed run takes its own copies of the
 * source record and the selection when Inicia starts, so later edits to the working copy do not
 * change what is copied. Passo advances one index per tick, and Encerra closes the progress and
 * emits Concluido when the run ends, fails or is stopped.
 */
#include "programming/commands/ProgFaixa.h"

#include "platform/ErrorGuard.h"

#include <algorithm>

// Each copied extension has its builders queued in this order.
const std::array<ComandoRamal, 30> ComandosFaixa = {
    ComandoRamal::Desvio,          ComandoRamal::Despertador,          ComandoRamal::TipoToque,
    ComandoRamal::Noturno,         ComandoRamal::Cadeado,              ComandoRamal::NaoPerturbe,
    ComandoRamal::Senha,           ComandoRamal::SenhaFech1,           ComandoRamal::SenhaFech2,
    ComandoRamal::CategoriaDiurna, ComandoRamal::CategoriaNoturna,     ComandoRamal::SubRotas,
    ComandoRamal::BloqueioPrefixosProg, ComandoRamal::BloqueioPrefixosPadrao, ComandoRamal::BloqueioCobrar,
    ComandoRamal::BloqueioCelular, ComandoRamal::RotaExecutiva,        ComandoRamal::HotLine,
    ComandoRamal::NumeroFlexivel,  ComandoRamal::ChefeSecretaria,      ComandoRamal::Camera,
    ComandoRamal::TempoFlash,      ComandoRamal::PermissaoCaptura,     ComandoRamal::PermissaoVideo,
    ComandoRamal::PermissaoDifusao, ComandoRamal::PermissaoVoiceMail,  ComandoRamal::PermissaoIntercalacao,
    ComandoRamal::PermissaoRecebeDifusao, ComandoRamal::MultiUsuario,  ComandoRamal::TipoTelefone,
};

namespace {
const QString FalhaFaixa = QStringLiteral("Erro ao realizar a programação de faixa de todos ramais.\r\nErro: ");

// With a live count above Pabx::Ramais, only Pabx::Ramais extensions are walked. This keeps
// Selecao and the working copy's array within their bounds.
int NumRamais(const TContextoComandos& C) { return std::min<int>(C.Pabx.Programacoes.fwNumRamais, Pabx::Ramais); }

// One extension of the run: the source's record over it and its 30 builders.
void CopiaRamal(TContextoComandos& C, const TComandosRamais& Ramais, const TRRamal& Origem, int Indice)
{
    // The record is overwritten before any builder runs, so each builder reads the copied values
    // from the working copy when it builds its packet.
    C.Edicao.Ramais[Indice] = Origem;
    for (ComandoRamal comando : ComandosFaixa)
        Ramais.ProgramaRamal(C, comando, static_cast<quint16>(Indice));
}
}

void RealizaProgFaixa(TContextoComandos& C, const TComandosRamais& Ramais, quint16 Origem,
                      const std::array<bool, Pabx::Ramais>& Selecao, const std::function<void(int)>& Progresso)
{
    guard(FalhaFaixa, [&] {
        const int n = NumRamais(C);
        // An out-of-range source returns before anything is copied or any position is reported.
        if (Origem >= Pabx::Ramais)
            return;
        // A copy of the source, so that copying it over itself changes nothing.
        const TRRamal origem = C.Edicao.Ramais[Origem];
        for (int i = 0; i < n; ++i) {
            // The position is reported before each extension, ticked or not. With n = 4 it reports
            // 0, 25, 50 and 75. When n is 0 the loop body never runs, so nothing is divided by
            // zero.
            if (Progresso)
                Progresso(i * 100 / n);
            if (Selecao[i])
                CopiaRamal(C, Ramais, origem, i);
        }
    });
}

// TComandosRamais and Servicos are moved in by value. The context is held only by reference, so it
// must outlive this object.
TProgFaixa::TProgFaixa(TContextoComandos& C, TComandosRamais Ramais, Servicos S, QObject* Pai)
    : QObject(Pai), c_(C), ramais_(std::move(Ramais)), s_(std::move(S))
{
    // The timer is single-shot and each Passo restarts it itself. A step that fails or is the last
    // one therefore schedules nothing more.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TProgFaixa::Passo);
}

void TProgFaixa::Inicia(quint16 Origem, const std::array<bool, Pabx::Ramais>& Selecao)
{
    // A run that is still going is ended through Encerra first, so its Concluido is emitted before
    // the new run begins.
    Para();
    n_ = NumRamais(c_);
    i_ = 0;
    selecao_ = Selecao;
    // The source record is copied once here and is not re-read at each step. An out-of-range
    // Origem leaves it empty.
    origem_.reset();
    if (Origem < Pabx::Ramais)
        origem_ = c_.Edicao.Ramais[Origem];
    // With nothing to walk or no source, Encerra still runs. FechaProgresso and Concluido fire
    // even though no progress was shown.
    if (n_ <= 0 || !origem_) {
        Encerra();
        return;
    }
    // The pause is set so that the whole run takes about 2000 ms. For example, n = 40 gives 50 ms,
    // and integer division gives 0 ms once n exceeds 2000.
    timer_.setInterval(2000 / n_);
    if (s_.MostraProgresso)
        s_.MostraProgresso(QStringLiteral("Programando..."), 0);
    // The first extension is handled only after the first pause, inside Passo.
    timer_.start();
}

void TProgFaixa::Para()
{
    // An idle object is left alone, so calling Para twice emits Concluido only once.
    if (timer_.isActive()) {
        timer_.stop();
        Encerra();
    }
}

void TProgFaixa::Passo()
{
    // An unticked extension is skipped, but it still costs one pause.
    const bool ok = guard(FalhaFaixa, [&] {
        if (selecao_[size_t(i_)])
            CopiaRamal(c_, ramais_, *origem_, i_);
    });
    // A failure ends the run at this extension. Otherwise the run ends right after the last
    // extension, with no trailing pause.
    if (!ok || ++i_ >= n_) {
        Encerra();
        return;
    }
    if (s_.MostraProgresso)
        s_.MostraProgresso(QStringLiteral("Programando..."), i_ * 100 / n_);
    timer_.start();
}

void TProgFaixa::Encerra()
{
    // Either service may be unset. Concluido is emitted in every case.
    if (s_.FechaProgresso)
        s_.FechaProgresso();
    emit Concluido();
}
