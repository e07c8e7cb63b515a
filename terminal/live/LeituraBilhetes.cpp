#include "terminal/live/LeituraBilhetes.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/Chamada.h"
#include "calls/ListaChamadas.h"
#include "calls/MesmaChamada.h"
#include "calls/RelogioPabx.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/util/TimerTarefa.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/DiarioLigacoes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TerminalAoVivo.h"

#include <algorithm>

namespace {

// Bytes 3 to 36 of a call ticket.
constexpr int TamanhoBilhete = 34;
// The packed number: bytes 9 to 18 at most.
constexpr int BytesNumeroBilhete = 10;

QTime horaBilhete(const TBuffer& b, int p)
{
    return QTime(b.LeByte(p), b.LeByte(p + 1), b.LeByte(p + 2));
}

// A call in progress when the program last ended, held since, that ended
// while the program was away: the PBX's ticket of it tells its real end, so
// the ticket is stored and the held call is dropped.
void dispensaRetida(const TChamada& Bilhete)
{
    auto& retidas = DiarioLigacoes().Retidas();
    const QList<qint64> desvios = RelogioPabx().Desvios();
    for (auto it = retidas.begin(); it != retidas.end(); ++it) {
        // What the program saw of it: up to when it was last seen alive.
        TChamada vista = *it->Chamada;
        if (!vista.Finalizada)
            vista.Duracao = std::max<qint64>(0, vista.Inicio().secsTo(it->VistaEm));
        const bool mesma = std::any_of(desvios.begin(), desvios.end(), [&](qint64 d) {
            return MesmaChamada(vista, NoRelogioDoPrograma(Bilhete, d));
        });
        if (!mesma)
            continue;
        retidas.erase(it);
        if (ListaChamadas)
            DiarioLigacoes().Grava(*ListaChamadas);
        return;
    }
}

} // namespace

std::optional<TBilheteDecodificado> DecodificaBilhete(const TBuffer& b)
{
    b.Exige(3, 3);
    const quint8 tipo = b.LeByte(5);
    if (tipo != 0 && tipo != 1 && tipo != 252)
        return std::nullopt;
    b.Exige(3, TamanhoBilhete);
    TBilheteDecodificado r;
    r.Chamada = std::make_unique<TChamada>();
    TChamada& c = *r.Chamada;
    c.DefineTipo(tipo == 0 ? 1 : tipo == 1 ? 0 : 2);
    c.Ramal = b.LeWord(6);
    c.RamalLog = QString::number(b.LeWord(33));
    c.Tronco = b.LeByte(8);
    if (tipo == 1) {
        c.RamalA = b.LeWord(9);
        c.RamalALog = QString::number(b.LeWord(35));
        DefineNumeroChamada(c, c.RamalALog);
    } else {
        DefineNumeroChamada(c, LimpaNumero(BcdParaTexto(b.Bytes.data() + 9, BytesNumeroBilhete)));
    }
    if (b.LeByte(19) == 'N')
        c.DefineTipo(3);
    c.Data = QDate(2000 + b.LeByte(22), b.LeByte(21), b.LeByte(20));
    c.Hora = horaBilhete(b, 24);
    const QTime duracao = horaBilhete(b, 28);
    c.Duracao = duracao.isValid() ? duracao.msecsSinceStartOfDay() / 1000 : 0;
    r.Valida = c.Data.isValid() && c.Hora.isValid();
    c.Senha = b.LeByte(32);
    c.Finalizada = true;
    c.DoBilhete = true;
    return r;
}

TLeituraBilhetes& LeituraBilhetes()
{
    static TLeituraBilhetes l;
    return l;
}

TLeituraBilhetes::TLeituraBilhetes()
{
    retomada_.setInterval(RetomadaMs);
    QObject::connect(&retomada_, &QTimer::timeout, [this] { TentaRetomar(); });
}

void TLeituraBilhetes::Liga(TfrmComunicacao& c)
{
    // Both go with the link.
    sondagem_ = CriaTimerTarefa(c, [this](QTimer&) { Sonda(); });
    QObject::connect(&c, &TfrmComunicacao::Conectado, sondagem_, [this] {
        ProtegeTerminal(QStringLiteral("Erro na comunicação.\r\nErro: "), [this] { AoConectar(); });
    });
}

void TLeituraBilhetes::AoConectar()
{
    if (!Vek)
        return;
    Vek->LeituraBilhetesConcluida = 0;
    Vek->BilhetesPendentes = 0;
    // From here on a step of the program's clock is told apart.
    RelogioPabx().Desvios();
    DiarioLigacoes().LeituraIniciada();
    pedidoDaConexao_ = true;
    if (!Vek->LeituraBilhetesSuspensa)
        pede();
    if (sondagem_)
        sondagem_->start(5000);
}

bool TLeituraBilhetes::Esvazia() const
{
    return Vek && Vek->ConfChamadas.Tarifar && !(sondagem_ && !sondagem_->isActive());
}

void TLeituraBilhetes::Sonda()
{
    // The reading resumes by itself once the last ticket is safe.
    if (!Vek || !sondagem_ || Vek->LeituraBilhetesSuspensa)
        return;
    if (!Vek->ConfChamadas.Tarifar) {
        // Billing off: the connection's request was all, whatever is left.
        sondagem_->stop();
        Vek->BilhetesPendentes = 0;
        ChamadasPendentes().LiberaReserva();
        conclui();
        return;
    }
    // One ticket a tick: every 2 s while the PBX reports more, else every
    // 30 s for tickets stored since.
    const int pendentes = Vek->BilhetesPendentes;
    sondagem_->setInterval(pendentes > 0 ? 2000 : 30000);
    if (pendentes == 0)
        conclui();
    const TfrmComunicacao* c = ComunicacaoTerminal();
    if (!c)
        return;
    // Frames just received are no exchange of ours: the request goes. While
    // one of ours is under way the tick comes again soon instead of a whole
    // interval later: the link's own exchanges come at fixed intervals too,
    // and a tick that kept meeting them would not ask for minutes.
    switch (c->EstadoLink()) {
    case 2:
    case 4:
        pede();
        break;
    case 3:
    case 5:
        sondagem_->setInterval(OcupadoMs);
        break;
    default:
        break;
    }
}

namespace {
// Short enough for the status bar beside its panels; the trace says more.
const QString AvisoSuspensa = QStringLiteral("Leitura de bilhetes interrompida: não há espaço para guardá-los.");
}

void TLeituraBilhetes::pede()
{
    // The PBX deletes the ticket it hands out: only with room to keep it.
    if (ChamadasPendentes().ReservaBilhete()) {
        pedidoDaConexao_ = false;
        SolicitaBilhetes();
    } else {
        suspende();
    }
}

void TLeituraBilhetes::conclui()
{
    Vek->LeituraBilhetesConcluida = 1;
    // Calls held from before that ended meanwhile: no ticket stands for them.
    EncerraRetidasSemBilhete();
}

void TLeituraBilhetes::suspende()
{
    if (!Vek)
        return;
    if (!Vek->LeituraBilhetesSuspensa) {
        AvisaTerminal(AvisoSuspensa);
        qCWarning(lcTerminal, "O arquivo de chamadas pendentes e o banco de dados não puderam ser gravados; "
                              "nenhum bilhete é pedido até que o último esteja guardado.");
    }
    Vek->LeituraBilhetesSuspensa = true;
    if (!retomada_.isActive())
        retomada_.start();
}

void TLeituraBilhetes::TentaRetomar()
{
    if (!Vek || !Vek->LeituraBilhetesSuspensa) {
        retomada_.stop();
        return;
    }
    // The connection's own request, or (while the reading drains) tickets
    // left or a reading that stopped before its first ticket; room is needed
    // only for a ticket still to be asked for.
    const bool faltam = pedidoDaConexao_
                     || (Esvazia() && (Vek->BilhetesPendentes > 0 || !Vek->LeituraBilhetesConcluida));
    if (!ChamadasPendentes().Seguras() || (faltam && !ChamadasPendentes().ReservaBilhete())) {
        RepeteAvisoTerminal(AvisoSuspensa);
        return;
    }
    retomada_.stop();
    Vek->LeituraBilhetesSuspensa = false;
    AvisaTerminal(QStringLiteral("Leitura de bilhetes retomada."));
    if (faltam) {
        pedidoDaConexao_ = false;
        SolicitaBilhetes();
    }
}

void TLeituraBilhetes::RecebeBilhete(const TBuffer& b)
{
    ++recebidos_;
    b.Exige(3, 3);
    const quint8 restantes = b.LeByte(3);
    bool seguro = true;
    const bool lido = ProtegeTerminal(QStringLiteral("Erro ao receber bilhete\r\nErro: "), [&] {
        std::optional<TBilheteDecodificado> d = DecodificaBilhete(b);
        if (!d) {
            if (GanchosLigacoes().RecebeBilheteEvento)
                GanchosLigacoes().RecebeBilheteEvento(b);
            return;
        }
        if (!d->Valida)
            return;
        // The PBX's own record, which it has deleted: kept as it came. Its
        // numbers only go into the row; nothing is looked up by them.
        if (!RamalExiste(d->Chamada->Ramal) || !LinhaExiste(d->Chamada->Tronco))
            qCWarning(lcTerminal).noquote()
                << QStringLiteral("Bilhete do ramal %1, tronco %2 fora do PABX guardado como veio.")
                       .arg(d->Chamada->Ramal)
                       .arg(d->Chamada->Tronco);
        const TChamada bilhete = *d->Chamada;
        seguro = ChamadasPendentes().ArmazenaBilhete(std::move(d->Chamada));
        // Only once the ticket is safe: until then the held call stands for it.
        if (seguro)
            dispensaRetida(bilhete);
    });
    if (!Vek)
        return;
    if (!seguro)
        suspende();
    // A ticket that could not be read tells nothing of the ones left: the
    // next poll's answer does.
    if (!lido)
        return;
    Vek->BilhetesPendentes = restantes;
    if (restantes == 0 || !Esvazia()) {
        // No more asked for: the room goes, and what waits is stored now.
        ChamadasPendentes().LiberaReserva();
        ChamadasPendentes().TentaNovamente();
    } else if (!Vek->LeituraBilhetesSuspensa && !ChamadasPendentes().ReservaBilhete()) {
        // The next poll would find no room for the next one either: the
        // reading stops now and says why.
        suspende();
    }
    if (restantes == 0)
        conclui();
}
