#include "terminal/live/ChamadasPendentes.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "core/db/Transaction.h"
#include "core/db/LimiteEsperaBloqueio.h"
#include "core/db/VigiaServidor.h"
#include "platform/Clock.h"
#include "platform/ErroSistema.h"
#include "platform/ErrorGuard.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "calls/MesmaChamada.h"
#include "calls/RelogioPabx.h"
#include "calls/ServicosChamada.h"
#include "terminal/live/ArquivosLigacoes.h"
#include "terminal/live/AvisoGravacaoChamadas.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/CabecalhoDiario.h"
#include "terminal/live/DiarioDanificado.h"
#include "terminal/live/DiarioInstancia.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RegistroChamada.h"

#include <QDataStream>
#include <algorithm>
#include <optional>
#include <utility>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

static_assert(TLimiteEsperaBloqueio::EsperaMaximaMs < ToleranciaMesmaChamada * 1000,
              "a call that ends while the loop waits for a lock must still meet its ticket");
// The loop's frames wait while it waits for the server: their times are
// taken when they are read.
static_assert(TEsperaServidor::EsperaMaximaMs < ToleranciaMesmaChamada * 1000,
              "a call that ends while the loop waits for a silent server must still meet its ticket");

namespace {

constexpr quint32 AssinaturaDiario = 0x56434850;   // "VCHP"
// 1: a count, then the calls; 2: the calls one record each, appended.
constexpr quint16 VersaoDiario = 2;

void escreveCabecalho(QDataStream& s)
{
    TCabecalhoDiario::Escreve(s, AssinaturaDiario, VersaoDiario);
}

QByteArray cabecalho()
{
    QByteArray c;
    QDataStream s(&c, QIODevice::WriteOnly);
    escreveCabecalho(s);
    return c;
}

// The PBX's clock offset the calls showed, from now on.
void registraDesvioVisto(qint64 desvio)
{
    qCInfo(lcTerminal).noquote()
        << QStringLiteral("Relógio do PABX %1 s distante do programa, visto pelas chamadas; os bilhetes"
                          " são acertados por essa diferença.")
               .arg(-desvio);
}

// Whether a live call is one the ticket may be of: the extension, trunk and
// number.
bool podeSerDoBilhete(const TChamada& viva, const TChamada& bilhete)
{
    return !viva.DoBilhete && viva.Ramal == bilhete.Ramal && viva.Tronco == bilhete.Tronco
        && NumerosDaMesmaChamada(viva, bilhete);
}

// The calls still in progress that the ticket may be of.
std::vector<const TChamada*> vivasDoBilhete(const TChamada& bilhete)
{
    std::vector<const TChamada*> r;
    if (!ListaChamadas)
        return r;
    for (int i = 0; i < ListaChamadas->Count(); ++i)
        if (const TChamada* viva = ListaChamadas->PegaChamada(i); podeSerDoBilhete(*viva, bilhete))
            r.push_back(viva);
    return r;
}

// A call still in progress that the ticket may be of (the PBX hands a ticket
// out once the trunk is free, while the extension may still be off the hook).
bool emAndamento(const TChamada& bilhete)
{
    return !vivasDoBilhete(bilhete).empty();
}

// Whether the PBX shows the trunk busy (known: it reported its trunks).
bool troncoOcupado(quint8 Tronco)
{
    return Qor && Qor->TroncosInformados && Tronco < Pabx::Troncos && Qor->EstadoTroncos[Tronco] != 0;
}

// Whether a call still in progress may be the ticket's and the PBX may have
// stored that ticket already: its trunk is free (the far end hung up first).
bool doBilheteEmAndamento(const TChamada& bilhete)
{
    return emAndamento(bilhete) && Qor && Qor->TroncosInformados && !troncoOcupado(bilhete.Tronco);
}

// The starts of the calls in progress the ticket may be of whose trunk is
// busy: the PBX stores a ticket once the trunk is free, so it is none of
// theirs.
std::vector<QDateTime> ocupadasAgora(const TChamada& bilhete)
{
    std::vector<QDateTime> r;
    if (!troncoOcupado(bilhete.Tronco))
        return r;
    for (const TChamada* viva : vivasDoBilhete(bilhete))
        r.push_back(viva->Inicio());
    return r;
}

// What the queue knows of a ticket besides the ticket itself.
struct TBilheteNaFila {
    std::vector<const TChamada*> Seguintes;   // the tickets that wait after it, oldest first
    bool VivaAindaVem = false;                // a live call of the batch, not stored yet, may be its
    bool MaisBilhetesVem = false;             // the reading goes on handing tickets out
    QDateTime RecebidoEm;                     // when it came (invalid: taken back from the journal)
    const std::vector<QDateTime>* Ocupadas = nullptr;   // ocupadasAgora when it came
    bool Adiado = false;                      // out: it waits for the tickets that come next
};

// Joins the call to the logged row of the same call, when there is one, and
// answers that row as it now stands; a ticket is tried at each clock offset
// of the PBX seen in this run (and the runs before), and of the rows it
// meets, one it lines up with exactly wins over one it only overlaps at
// another offset (the PBX's clock may have left an offset since), and of
// those it only overlaps, the one it comes nearest to lining up with; then
// (its time told nothing) against the calls followed live that no ticket met
// yet, in this run or one before it (Espera), which may show the offset
// (Seguintes: the tickets that wait after it) unless another row could be
// the ticket's as well; otherwise it is left at the offset now, to be stored
// by the program's clock. A ticket that a call still in progress may be of,
// or a call still to be stored, waits for that call rather than take a row
// by its length alone; one that two rows could be of waits for the tickets
// the reading still hands out, which tell them apart; none is of a call that
// began after it came, or that was in progress on a busy trunk then. A live
// call meets no row that a live call of this run made; a ticket meets a row
// that another ticket met only by the offset now or when it is that ticket
// again, and never a longer call it falls inside of. A ticket that meets a
// row that waited for it lets the rows that waited from before it on its
// extension and trunk go.
std::optional<TChamada> UneAChamadaGuardada(TChamada& c, const TLinhasLembradas& aoVivo,
                                            const TLinhasLembradas& deBilhete, TEsperaBilhetes& espera,
                                            TBilheteNaFila& b)
{
    const auto aceita = [&](const TChamada& logada) {
        if (!c.DoBilhete)
            return !aoVivo.Contem(logada.Codigo);
        return !deBilhete.Contem(logada.Codigo) && !espera.Atendida(logada);
    };
    // Whether the PBX could have stored the row's ticket when this one came
    // (a row of a run before ended before this run began).
    const auto acabadaAoChegar = [&](const TChamada& logada) {
        if (!b.RecebidoEm.isValid() || espera.DeOutraExecucao(logada))
            return true;
        const QDateTime inicio = logada.Inicio();
        if (inicio > b.RecebidoEm.addSecs(ToleranciaMesmaChamada))
            return false;
        return !b.Ocupadas || std::none_of(b.Ocupadas->begin(), b.Ocupadas->end(), [&](const QDateTime& o) {
            return std::llabs(o.secsTo(inicio)) <= 1;
        });
    };
    const auto vivaSemBilhete = [&](const TChamada& logada) {
        return (aoVivo.Contem(logada.Codigo) || espera.Contem(logada)) && !espera.Dispensada(logada.Codigo)
            && aceita(logada) && acabadaAoChegar(logada);
    };
    // The run that stored a row a ticket lines up with.
    const auto execucao = [&](const TChamada& logada) {
        if (espera.DeOutraExecucao(logada))
            return TRelogioPabx::Execucao::Anterior;
        if (aoVivo.Contem(logada.Codigo) || espera.Contem(logada))
            return TRelogioPabx::Execucao::Esta;
        return TRelogioPabx::Execucao::Desconhecida;
    };
    const QList<qint64> desvios = c.DoBilhete ? RelogioPabx().Desvios() : QList<qint64>{0};
    std::optional<TChamada> guardada;
    TChamada noPrograma;
    qint64 falta = 0;   // seconds the ticket is off the row it met
    for (qint64 desvio : desvios) {
        const TChamada aqui = NoRelogioDoPrograma(c, desvio);
        const bool agora = desvio == desvios.first();
        std::optional<TChamada> achada = LocalizaMesmaChamada(aqui, [&](const TChamada& logada) {
            if (!c.DoBilhete)
                return aceita(logada);
            // The same ticket again meets its own row, which holds its times.
            if (logada.Inicio() == aqui.Inicio() && logada.Duracao == aqui.Duracao)
                return true;
            if (OutraChamadaDentro(logada, aqui))
                return false;
            // One extension on one trunk carries one call at a time: by the
            // PBX's clock as it is now, a ticket that shares time with
            // another ticket's row is of that call; one that only comes
            // within the tolerance of it is the next call.
            return aceita(logada) || (agora && Sobreposicao(logada, aqui) > 0);
        });
        if (!achada)
            continue;
        const bool exata = !c.DoBilhete || AlinhaComALinha(*achada, aqui);
        const qint64 longe = c.DoBilhete ? std::llabs(DesvioAteALinha(*achada, aqui)) : 0;
        // A row followed live a few seconds off (a loaded machine) is still
        // nearer the offset the PBX's clock is at than one it left.
        if (guardada && !exata && longe >= falta)
            continue;
        guardada = std::move(achada);
        noPrograma = aqui;
        falta = longe;
        if (!exata)
            continue;
        // A call followed live shows where the PBX's clock is now.
        if (c.DoBilhete && aceita(*guardada) && RelogioPabx().Confirma(desvio, c.Inicio(), execucao(*guardada)))
            registraDesvioVisto(desvio);
        break;
    }
    if (!guardada && c.DoBilhete && (!aoVivo.Vazia() || !espera.Vazia()) && !b.VivaAindaVem
        && !doBilheteEmAndamento(c)) {
        const qint32 desde = aoVivo.Vazia()   ? espera.Primeira()
                           : espera.Vazia() ? aoVivo.Primeira()
                                            : std::min(aoVivo.Primeira(), espera.Primeira());
        std::optional<TChamadaDeslocada> d
            = LocalizaChamadaDeslocada(c, b.Seguintes, desde, vivaSemBilhete, RelogioPabx().Desvios());
        if (d && d->Ambigua && b.MaisBilhetesVem) {
            b.Adiado = true;
            return std::nullopt;
        }
        if (d) {
            // Of two rows either of which could be the ticket's, the one
            // kept may be the wrong one: it tells no offset.
            if (!d->Ambigua && RelogioPabx().Aprende(d->Desvio, c.Inicio(), execucao(d->Guardada)))
                registraDesvioVisto(d->Desvio);
            noPrograma = NoRelogioDoPrograma(c, d->Desvio);
            guardada = std::move(d->Guardada);
        }
    }
    if (!guardada) {
        if (c.DoBilhete)
            c = NoRelogioDoPrograma(c, RelogioPabx().Desvios().first());
        return std::nullopt;
    }
    if (c.DoBilhete && vivaSemBilhete(*guardada))
        espera.DispensaAnteriores(*guardada);
    if (UneChamadas(*guardada, noPrograma)) {
        // The price follows the start, duration and number kept.
        DefineNumeroChamada(*guardada, guardada->NumeroArmazenado());
        if (ServicosChamada().AtualizaDadosChamada)
            ServicosChamada().AtualizaDadosChamada(*guardada);
        if (ServicosChamada().TarifaLigacao)
            ServicosChamada().TarifaLigacao(*guardada);
    }
    GravaUniaoChamadas(*guardada);
    // The live call's recording goes with the row that stays.
    if (!c.DoBilhete && (c.Gravando || !c.ArquivoGravacao.isEmpty())) {
        if (ServicosChamada().ParaGravacaoChamada)
            ServicosChamada().ParaGravacaoChamada(c);
        if (ServicosChamada().SalvaVozChamada)
            ServicosChamada().SalvaVozChamada(guardada->Codigo, c);
    }
    return guardada;
}

} // namespace

TChamadasPendentes::TChamadasPendentes() : arquivo_(cabecalho())
{
    timer_.setInterval(RetentativaMs);
    connect(&timer_, &QTimer::timeout, this, [this] { TentaNovamente(); });
    fimTurno_.setSingleShot(true);
    fimTurno_.setInterval(0);
    connect(&fimTurno_, &QTimer::timeout, this, [this] {
        turnoOcupado_ = false;
        // Calls that ended after the first of the turn; a failing database
        // waits for its retry.
        if (!fila_.empty() && !timer_.isActive())
            TentaNovamente();
    });
    // A call in progress may also go without ending here (the link started
    // again): the waiting tickets are looked at now and then.
    aguardando_.setInterval(RetentativaMs);
    connect(&aguardando_, &QTimer::timeout, this, [this] {
        if (!timer_.isActive())
            TentaNovamente();
    });
    bilhetes_.setSingleShot(true);
    bilhetes_.setInterval(EsperaBilhetesMs);
    connect(&bilhetes_, &QTimer::timeout, this, [this] {
        if (!timer_.isActive())
            TentaNovamente();
    });
}

TChamadasPendentes::~TChamadasPendentes() = default;

TChamadasPendentes& ChamadasPendentes()
{
    static TChamadasPendentes p;
    return p;
}

QString ArquivoChamadasPendentes()
{
    return ArquivoDiarioInstancia(QStringLiteral("ChamadasPendentes"));
}

QString ArquivoEsperaBilhetes()
{
    return ArquivoDiarioInstancia(QStringLiteral("EsperaBilhetes"));
}

void TChamadasPendentes::DefineEsperaBilhetes(const QString& Arquivo, const QString& Anterior)
{
    RelogioPabx().Recorda(espera_.Define(Arquivo, Anterior));
}

void TChamadasPendentes::GuardaRelogioPabx()
{
    espera_.Grava(RelogioPabx().Lembranca());
}

bool TChamadasPendentes::GuardadaAntes(const TChamada& Retida)
{
    if (!BancoAberto())
        return false;
    // Its row keeps the start it had, to the second.
    TChamada momento = Retida;
    momento.Hora = QTime(Retida.Hora.hour(), Retida.Hora.minute(), Retida.Hora.second());
    momento.Duracao = 0;
    std::optional<TChamada> linha;
    try {
        linha = LocalizaMesmaChamada(momento, [&](const TChamada& l) { return l.Inicio() == momento.Inicio(); });
    } catch (...) {
        return false;
    }
    if (!linha)
        return false;
    if (linha->Tipo <= TipoNaoAtendida && !linhasBilhete_.Contem(linha->Codigo) && !espera_.Atendida(*linha)) {
        espera_.Marca(*linha);
        espera_.Grava(RelogioPabx().Lembranca());
    }
    return true;
}

void TChamadasPendentes::acrescenta(std::unique_ptr<TChamada> Chamada)
{
    fila_.push_back({std::move(Chamada), false});
}

void TChamadasPendentes::Armazena(std::unique_ptr<TChamada> Chamada)
{
    if (Chamada)
        acrescenta(std::move(Chamada));
    if (!turnoOcupado_) {
        turnoOcupado_ = true;
        fimTurno_.start();
        // A waiting ticket is looked at once the call that ended has left
        // the calls in progress, at the end of the turn.
        if (Aguardando() == 0) {
            TentaNovamente();
            return;
        }
    }
    acrescentaDiario();
    AvisoGravacaoChamadas().Aguardam(!todasNoDiario());
}

int TChamadasPendentes::Aguardando() const
{
    return int(std::count_if(fila_.begin(), fila_.end(), [](const Pendente& p) { return p.Aguarda; }));
}

bool TChamadasPendentes::ArmazenaBilhete(std::unique_ptr<TChamada> Chamada)
{
    if (!Chamada)
        return true;
    std::vector<QDateTime> ocupadas = ocupadasAgora(*Chamada);
    acrescenta(std::move(Chamada));
    fila_.back().RecebidoEm = Clock::now();
    fila_.back().Ocupadas = std::move(ocupadas);
    if (!acrescentaDiario())
        return Seguras();
    if (timer_.isActive()) {
        AvisoGravacaoChamadas().Aguardam(!todasNoDiario());
        return true;   // the database is failing: the retry takes it
    }
    if (int(fila_.size()) >= LoteBilhetes)
        TentaNovamente();
    else if (!bilhetes_.isActive())
        bilhetes_.start();
    return true;
}

bool TChamadasPendentes::todasNoDiario() const
{
    return !diario_.isEmpty()
        && std::all_of(fila_.begin(), fila_.end(), [](const Pendente& p) { return p.NoDiario; });
}

bool TChamadasPendentes::ReservaBilhete()
{
    reserva_ = true;
    if (!diario_.isEmpty() && arquivo_.Reserva(RegistroMaximo)) {
        arquivoExiste_ = true;
        return true;
    }
    if (diario_.isEmpty() || arquivo_.UltimaFalha() == TDiarioReservado::Falha::Indisponivel)
        return fila_.empty();
    avisaDiario(arquivo_.Erro());
    return false;
}

void TChamadasPendentes::LiberaReserva()
{
    reserva_ = false;
    if (fila_.empty() && arquivoExiste_ && !diario_.isEmpty() && (QFile::remove(diario_) || !QFile::exists(diario_)))
        arquivoExiste_ = false;
}

bool TChamadasPendentes::Seguras()
{
    if (fila_.empty() || todasNoDiario())
        return true;
    if (acrescentaDiario())
        return true;
    TentaNovamente();
    return fila_.empty() || todasNoDiario();
}

namespace {

// A call of the batch the database would not take.
struct TFalhaLote {};

} // namespace

void TChamadasPendentes::TentaNovamente()
{
    bilhetes_.stop();
    // A table locked by another session fails the batch soon, and it waits
    // for the next retry, as for a lost server: the calls followed live keep
    // coming meanwhile, so their times stay within what meets them with
    // their tickets.
    std::optional<TLimiteEsperaBloqueio> limite;
    if (!fila_.empty()) {
        try {
            limite.emplace();
        } catch (...) {
            // The batch below meets the same failure and keeps the calls.
        }
    }
    QStringList falhas;
    size_t feitos = 0;
    std::vector<char> pronta(fila_.size(), 0);   // stored, joined or skipped
    std::vector<const TChamada*> paraOLog;       // live calls whose line goes to the running log
    // The rows that wait for their tickets once the batch is in: those live
    // calls stored (to be marked), those tickets stored or met (theirs).
    std::vector<TChamada> marcar;
    std::vector<TChamada> atendidas;
    bool falhou = false;
    if (!fila_.empty()) {
        if (!BancoAberto()) {
            falhas.append(QStringLiteral("Erro ao acessar o banco de dados.\r\nO banco de dados não está aberto!"));
            falhou = true;
        } else {
            // Rows calls stored or met in this batch: forgotten again when
            // the batch is undone.
            std::vector<std::pair<TLinhasLembradas*, qint32>> lembradas;
            if (AberturaDaConexao() != aberturaLinhas_) {
                linhasAoVivo_.Limpa();
                linhasBilhete_.Limpa();
                aberturaLinhas_ = AberturaDaConexao();
            }
            const auto lembra = [&](const TChamada& c, qint32 codigo) {
                TLinhasLembradas& linhas = c.DoBilhete ? linhasBilhete_ : linhasAoVivo_;
                if (linhas.Contem(codigo))
                    return;
                linhas.Lembra(codigo);
                lembradas.emplace_back(&linhas, codigo);
            };
            // The PBX holds more tickets for this reading (with billing off,
            // until the poll's first tick gives them up to the station that
            // bills): one two rows could be of waits for them.
            const bool maisBilhetes = Vek && Vek->BilhetesPendentes > 0 && !Vek->LeituraBilhetesSuspensa;
            // The tickets after the i-th that wait still.
            const auto seguintes = [&](size_t i) {
                std::vector<const TChamada*> r;
                for (size_t j = i + 1; j < fila_.size(); ++j)
                    if (!pronta[j] && fila_[j].Chamada->DoBilhete)
                        r.push_back(fila_[j].Chamada.get());
                return r;
            };
            // A live call of this batch, after the i-th, that the ticket may be of.
            const auto vivaNoLote = [&](size_t i, const TChamada& bilhete) {
                for (size_t j = i + 1; j < fila_.size(); ++j)
                    if (podeSerDoBilhete(*fila_[j].Chamada, bilhete))
                        return true;
                return false;
            };
            // Whether the i-th call left the queue's hands, false when it
            // waits; throws when it could not be stored.
            const auto trata = [&](size_t i, bool tardio) {
                Pendente& p = fila_[i];
                p.Aguarda = false;
                // A ticket is brought to the program's clock on a copy:
                // a batch that fails is tried again from the PBX's times.
                std::optional<TChamada> bilhete;
                if (p.Chamada->DoBilhete)
                    bilhete = *p.Chamada;
                TChamada& c = bilhete ? *bilhete : *p.Chamada;
                // The same call logged by the other way (or stored before
                // the last exit, or a ticket handed out twice): one row.
                TBilheteNaFila b;
                if (bilhete) {
                    b.Seguintes = seguintes(i);
                    // Its call, followed live, may not be in the log yet: the
                    // ticket waits for it rather than make a second row or
                    // take an earlier call's.
                    b.VivaAindaVem = !tardio && vivaNoLote(i, c);
                    b.MaisBilhetesVem = maisBilhetes;
                    b.RecebidoEm = p.RecebidoEm;
                    b.Ocupadas = &p.Ocupadas;
                }
                std::optional<TChamada> unida = UneAChamadaGuardada(c, linhasAoVivo_, linhasBilhete_, espera_, b);
                if (b.Adiado) {
                    p.Aguarda = true;
                    return false;
                }
                if (unida) {
                    if (bilhete)
                        atendidas.push_back(*unida);
                    else if (unida->Tipo <= TipoNaoAtendida && !linhasBilhete_.Contem(unida->Codigo)
                             && !espera_.Atendida(*unida))
                        // Its own row, stored before the program ended (its
                        // mark may not have been written): it waits for its
                        // ticket still.
                        marcar.push_back(*unida);
                    lembra(c, unida->Codigo);
                    return true;
                }
                if (bilhete) {
                    if (b.VivaAindaVem)
                        return false;
                    if (emAndamento(*p.Chamada)) {
                        p.Aguarda = true;
                        return false;
                    }
                }
                const TResultadoArmazenamento r = ArmazenaChamada(c, falhas, true);
                if (r == TResultadoArmazenamento::Falhou)
                    throw TFalhaLote{};
                if (r == TResultadoArmazenamento::Armazenada) {
                    lembra(c, c.Codigo);
                    if (bilhete)
                        atendidas.push_back(c);
                    else if (c.Tipo <= TipoNaoAtendida)   // of the kinds a ticket tells
                        marcar.push_back(c);
                }
                return true;
            };
            const auto conclui = [&](size_t i) {
                pronta[i] = 1;
                ++feitos;
                if (fila_[i].Chamada->LinhaNoLog)
                    paraOLog.push_back(fila_[i].Chamada.get());
            };
            try {
                Transaction t;
                std::vector<size_t> tardios;
                try {
                    for (size_t i = 0; i < fila_.size(); ++i) {
                        if (trata(i, false))
                            conclui(i);
                        else if (!fila_[i].Aguarda)
                            tardios.push_back(i);
                    }
                    // Once the batch's live calls are in the log.
                    for (size_t i : tardios)
                        if (trata(i, true))
                            conclui(i);
                } catch (const TFalhaLote&) {
                    // Stops at the first call that still fails; the ones
                    // before it are kept.
                    falhou = true;
                }
                if (feitos > 0)
                    t.commit();
            } catch (...) {
                falhas.append(QStringLiteral("Erro ao salvar a chamada.\r\nErro: ")
                              + exceptionMessage(std::current_exception()));
                for (const auto& [linhas, codigo] : lembradas)
                    linhas->Esquece(codigo);
                std::fill(pronta.begin(), pronta.end(), 0);
                paraOLog.clear();
                marcar.clear();
                atendidas.clear();
                feitos = 0;
                falhou = true;
            }
        }
    }
    if (feitos > 0) {
        for (const TChamada& c : marcar)
            espera_.Marca(c);
        for (const TChamada& c : atendidas)
            espera_.Atende(c);
        espera_.Grava(RelogioPabx().Lembranca());
    }
    // The calls are in the log: their lines go to the running text log.
    for (const TChamada* c : paraOLog)
        SalvaLigacaoCompleta(*c);
    if (feitos > 0) {
        std::vector<Pendente> resto;
        for (size_t i = 0; i < fila_.size(); ++i)
            if (!pronta[i])
                resto.push_back(std::move(fila_[i]));
        fila_ = std::move(resto);
        ConcluiLoteChamadas(falhas);
    }
    if (falhou) {
        // Reported once per outage; the calls wait for the database.
        if (!avisado_)
            AvisaTerminal(falhas.join(QStringLiteral("\r\n"))
                          + QStringLiteral("\r\nA chamada fica guardada e será salva quando o banco voltar."));
        avisado_ = true;
        if (!timer_.isActive())
            timer_.start();
    } else {
        for (const QString& f : falhas)
            AvisaTerminal(f);
        avisado_ = false;
        timer_.stop();
    }
    if (fila_.empty()) {
        // While tickets are read the room stays for the next ones.
        if (arquivoExiste_ && !diario_.isEmpty() && !(reserva_ && arquivo_.Esvazia())) {
            if (QFile::remove(diario_) || !QFile::exists(diario_))
                arquivoExiste_ = false;
            else
                avisaDiario(QStringLiteral("não foi possível apagar ") + diario_);
        }
    } else if (feitos > 0) {
        regravaDiario();
    } else {
        acrescentaDiario();
    }
    if (Aguardando() > 0)
        aguardando_.start();
    else
        aguardando_.stop();
    // The main window says while calls wait, and when they are stored (a
    // ticket waiting for its call is no call waiting for the database).
    AvisoGravacaoChamadas().Tentativa(falhou, Quantidade() - Aguardando(), !todasNoDiario(), falhas);
}

void TChamadasPendentes::DefineDiario(const QString& Arquivo, const QString& Anterior)
{
    diario_ = Arquivo;
    arquivo_.Define(diario_);
    arquivoExiste_ = !diario_.isEmpty() && !DiarioVazio(diario_) && QFile::exists(diario_);
    avisadoDiario_ = false;
    for (Pendente& p : fila_)
        p.NoDiario = false;
    if (arquivoExiste_ && !carregaDiario() && diario_.isEmpty())
        return;
    if (!Anterior.isEmpty() && !diario_.isEmpty())
        acolhe(Anterior);
    if (fila_.empty())
        return;
    // Calls of this run that wait already join the file.
    acrescentaDiario();
    if (!timer_.isActive())
        timer_.start();
}

void TChamadasPendentes::Descarta()
{
    fila_.clear();
    espera_.Descarta();
    linhasAoVivo_.Limpa();
    linhasBilhete_.Limpa();
    timer_.stop();
    fimTurno_.stop();
    bilhetes_.stop();
    aguardando_.stop();
    turnoOcupado_ = false;
    avisado_ = false;
    reserva_ = false;
}

TChamadasPendentes::Leitura TChamadasPendentes::leDiario(const QString& Arquivo)
{
    Leitura l;
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        l.erro = f.errorString();
        return l;
    }
    l.aberto = true;
    QDataStream s(&f);
    const auto [assinatura, versao] = TCabecalhoDiario::Le(s);
    l.atual = versao == VersaoDiario;
    if (assinatura == AssinaturaDiario && versao == 1) {
        quint32 total = 0;
        s >> total;
        for (quint32 i = 0; i < total && s.status() == QDataStream::Ok; ++i) {
            auto c = std::make_unique<TChamada>();
            LeChamada(s, *c);
            l.lidas.push_back({std::move(c), false});
        }
        l.inteiro = s.status() == QDataStream::Ok && s.atEnd();
    } else if (assinatura == AssinaturaDiario && versao == VersaoDiario && s.status() == QDataStream::Ok) {
        l.inteiro = true;
        l.fim = f.pos();
        while (!s.atEnd()) {
            QByteArray r;
            s >> r;
            if (s.status() == QDataStream::Ok && r.isEmpty())
                break;   // the end mark: room for later records follows
            auto c = std::make_unique<TChamada>();
            const bool lido = LeRegistroChamada(r, *c);
            if (s.status() != QDataStream::Ok || !lido) {
                l.inteiro = false;
                l.cauda = !l.lidas.empty();
                break;
            }
            l.lidas.push_back({std::move(c), true});
            l.fim = f.pos();
        }
    }
    return l;
}

bool TChamadasPendentes::carregaDiario()
{
    Leitura l = leDiario(diario_);
    if (!l.aberto) {
        AvisaTerminal(QStringLiteral("Erro ao ler as chamadas guardadas.\r\nErro: ") + l.erro);
        diario_.clear();   // never written over unread
        return false;
    }
    if (!l.inteiro) {
        // Kept aside for a person to look at; what could be read is stored.
        const bool guardado
            = GuardaDiarioDanificado(diario_, QStringLiteral("Erro ao ler as chamadas guardadas."), l.cauda);
        if (!l.cauda) {
            if (!guardado)
                diario_.clear();
            arquivoExiste_ = false;
            return false;
        }
    }
    arquivo_.Define(diario_, l.inteiro && l.atual ? l.fim : 0);
    if (!l.inteiro || !l.atual)
        for (Pendente& p : l.lidas)
            p.NoDiario = false;
    // Older than any call of this run.
    fila_.insert(fila_.begin(), std::make_move_iterator(l.lidas.begin()), std::make_move_iterator(l.lidas.end()));
    if (std::any_of(fila_.begin(), fila_.end(), [](const Pendente& p) { return !p.NoDiario; }))
        regravaDiario();
    return true;
}

void TChamadasPendentes::acolhe(const QString& Anterior)
{
    if (DiarioVazio(Anterior))
        return;
    Leitura l = leDiario(Anterior);
    if (!l.aberto) {
        AvisaTerminal(QStringLiteral("Erro ao ler as chamadas guardadas.\r\nErro: ") + l.erro);
        return;
    }
    if (!l.inteiro) {
        GuardaDiarioDanificado(Anterior, QStringLiteral("Erro ao ler as chamadas guardadas."), l.cauda);
        if (!l.cauda)
            return;
    }
    for (Pendente& p : l.lidas)
        p.NoDiario = false;
    fila_.insert(fila_.begin(), std::make_move_iterator(l.lidas.begin()), std::make_move_iterator(l.lidas.end()));
    // Gone only once its calls are in this instance's journal.
    if (regravaDiario() && QFile::exists(Anterior))
        QFile::remove(Anterior);
}

bool TChamadasPendentes::acrescentaDiario()
{
    if (diario_.isEmpty())
        return false;
    QByteArray bloco;
    {
        QDataStream s(&bloco, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        for (const Pendente& p : fila_)
            if (!p.NoDiario)
                s << RegistroChamada(*p.Chamada);
    }
    if (bloco.isEmpty())
        return true;
    // Written to the system at once: a program killed right after loses
    // nothing. A failed write leaves the file as it was.
    if (!arquivo_.Acrescenta(bloco))
        return regravaDiario();
    arquivoExiste_ = true;
    for (Pendente& p : fila_)
        p.NoDiario = true;
    avisadoDiario_ = false;
    return true;
}

bool TChamadasPendentes::regravaDiario()
{
    if (diario_.isEmpty())
        return false;
    QSaveFile f(diario_);
    bool ok = f.open(QIODevice::WriteOnly);
    qint64 fim = 0;
    if (ok) {
        QDataStream s(&f);
        escreveCabecalho(s);
        for (const Pendente& p : fila_)
            s << RegistroChamada(*p.Chamada);
        // A buffered write that fails only when flushed must not replace the file.
        ok = s.status() == QDataStream::Ok && f.flush();
        fim = f.pos();
        // The new file keeps room for the next tickets too (without it, the
        // next ticket is not asked for until there is room).
        if (ok && reserva_)
            TDiarioReservado::Aloca(f.handle(), fim, RegistroMaximo + TDiarioReservado::Folga);
        ok = ok && f.commit();
    }
    if (!ok) {
        avisaDiario(DesisteGravacao(f));
        return false;
    }
    arquivo_.Define(diario_, fim);
    arquivoExiste_ = true;
    for (Pendente& p : fila_)
        p.NoDiario = true;
    avisadoDiario_ = false;
    return true;
}

void TChamadasPendentes::avisaDiario(const QString& erro)
{
    if (!avisadoDiario_)
        AvisaTerminal(QStringLiteral("Erro ao guardar as chamadas pendentes.\r\nErro: ") + erro);
    avisadoDiario_ = true;
}
