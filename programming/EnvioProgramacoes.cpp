/*
 * Moves programming packets between the program and the PBX. TEnlaceComunicacao is the link side:
 * each call forwards to the programming communication window and answers 0, false or empty when
 * there is none, and EnviaProgramacao queues a packet with a tracker for its answer.
 * TEnvioProgramacoes runs one sending, then the receiving that follows, through five timers:
 * tmEnvia sends the head of the list one packet at a time, tmOutEnvia repeats an unanswered
 * packet, tmReset restarts the PBX or starts the receiving, tmTempo shows times and watches the
 * dump, and tmCancela sends a cancel. Progress is kept in Estado and announced by Atualizado.
 */
#include "programming/EnvioProgramacoes.h"

#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/link/PedidosPabx.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/EnvioInterrompido.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/RecebimentoProgramacoes.h"
#include "pbx/DecodificadorDump.h"
#include "pbx/Pacote.h"

#include <QTime>
#include <algorithm>

// ------------------------------------------------------------- the link


quint8 TEnlaceComunicacao::EstadoLink() const
{
    // Answers 0 when there is no window; IniciaWeb and tmTempoTimer read 0 as disconnected.
    TfrmComunicacao* c = ComunicacaoProgramacao();
    return c ? c->EstadoLink() : 0;
}

void TEnlaceComunicacao::IniciaComunicacao()
{
    if (TfrmComunicacao* c = ComunicacaoProgramacao())
        c->IniciaComunicacao();
}

void TEnlaceComunicacao::FinalizaComunicacao()
{
    if (TfrmComunicacao* c = ComunicacaoProgramacao())
        c->FinalizaComunicacao();
}

bool TEnlaceComunicacao::EnviaProgramacao(const QByteArray& Pacote, quint8 Opcode)
{
    std::unique_ptr<TBuffer> b = QuadroProgramacao(Pacote, Opcode);
    // The frame number is read before b is moved into the queue.
    const quint64 quadro = b->Numero;
    // Followed before it is queued: the link may write it at once. One the
    // link refuses is given up at the next check.
    PedidosPabx().Acompanha(quadro, {[respondido = Respondido, quadro](const TBuffer&) {
                                         if (respondido)
                                             respondido(quadro);
                                         else if (TEnvioProgramacoes* envio = TEnvioProgramacoes::Ativo())
                                             envio->Confirmacao();
                                     },
                                     {},
                                     [escritas = escritas_] { ++*escritas; }});
    // Empty when the link refused the frame; PacoteNaFila and UltimoPacote then see no packet.
    ultimoPacote_ = EnviaPabxNumerado(std::move(b));
    return ultimoPacote_.has_value();
}

bool TEnlaceComunicacao::PacoteNaFila() const
{
    return ultimoPacote_ && NaFilaPabx(*ultimoPacote_);
}

bool TEnlaceComunicacao::UltimoPacote(quint64 Numero) const
{
    // An empty ultimoPacote_ equals no number.
    return ultimoPacote_ == Numero;
}

bool TEnlaceComunicacao::ReiniciaPabx()
{
    return ::ReiniciaPabx();
}

bool TEnlaceComunicacao::CancelaProgramacao()
{
    return ::CancelaProgramacao();
}

bool TEnlaceComunicacao::SolicitaProgramacoes()
{
    return ::SolicitaProgramacoes();
}

bool TEnlaceComunicacao::PabxIP() const
{
    return Vek && Vek->PabxIP;
}

bool TEnlaceComunicacao::SerialAberta() const
{
    TfrmComunicacao* c = ComunicacaoProgramacao();
    return c && c->Serial.isOpen();
}

void TEnlaceComunicacao::ReabreSerial()
{
    TfrmComunicacao* c = ComunicacaoProgramacao();
    if (!c)
        return;
    // The port is shut and tmUSBSerial is started for 4 s. AguardandoSerial reports that timer,
    // and tmResetTimer and tmTempoTimer wait on it.
    c->Serial.close();
    c->tmUSBSerial.start(4000);
}

bool TEnlaceComunicacao::AguardandoSerial() const
{
    TfrmComunicacao* c = ComunicacaoProgramacao();
    return c && c->tmUSBSerial.isActive();
}

void TEnlaceComunicacao::AlternaConexao()
{
    if (TfrmComunicacao* c = ComunicacaoProgramacao())
        c->AlternaConexao();
}

void TEnlaceComunicacao::MostraDesconectado()
{
    TfrmComunicacao* c = ComunicacaoProgramacao();
    if (c && c->Ganchos.AtualizaBotoesConexao)
        c->Ganchos.AtualizaBotoesConexao(true, false);
}

quint64 TEnlaceComunicacao::QuadrosDanificados() const
{
    TfrmComunicacao* c = ComunicacaoProgramacao();
    return c ? c->ComunicacaoSerial.QuadrosDanificados() + c->ComunicacaoPabxIP.QuadrosDanificados() : 0;
}

std::map<quint16, quint64> TEnlaceComunicacao::DanificadosPorTipo() const
{
    std::map<quint16, quint64> porTipo;
    TfrmComunicacao* c = ComunicacaoProgramacao();
    if (!c)
        return porTipo;
    // Both links' counts are added key by key, so a type damaged on either link appears once.
    for (const TComunicacao* l : {static_cast<const TComunicacao*>(&c->ComunicacaoSerial),
                                  static_cast<const TComunicacao*>(&c->ComunicacaoPabxIP)})
        for (const auto& [tipo, n] : l->DanificadosPorTipo())
            porTipo[tipo] += n;
    return porTipo;
}

quint64 TEnlaceComunicacao::BlocosRecebidos() const
{
    return BlocosDumpRecebidos();
}

// ------------------------------------------------------------- sending

namespace {
// Set only by the desktop constructor. The destructor clears it only while it still names that
// object, so a web instance never changes it.
TEnvioProgramacoes* ativo = nullptr;

// Both numbers are padded to three digits: ("Total Enviado: ", 7, 120) gives "Total Enviado: 007
// de 120".
QString contagem(const char* rotulo, int feitos, int total)
{
    return QString::fromUtf8(rotulo) + QStringLiteral("%1 de %2")
                                           .arg(feitos, 3, 10, QLatin1Char('0'))
                                           .arg(total, 3, 10, QLatin1Char('0'));
}
}

TEnvioProgramacoes::TEnvioProgramacoes(TEnlaceProgramacao& Enlace, QObject* parent)
    : TEnvioProgramacoes(Enlace, ListaProgramacoes, false, parent)
{
    ativo = this;
}

std::unique_ptr<TEnvioProgramacoes> TEnvioProgramacoes::ParaWeb(TEnlaceProgramacao& Enlace, QObject* parent)
{
    return std::unique_ptr<TEnvioProgramacoes>(new TEnvioProgramacoes(Enlace, ListaProgramacoesWeb, true, parent));
}

TEnvioProgramacoes::TEnvioProgramacoes(TEnlaceProgramacao& Enlace, TListaProgs& Lista, bool Web, QObject* parent)
    : QObject(parent), enlace_(Enlace), lista_(Lista), web_(Web)
{
    // The web pace is 50 ms per tick and the desktop's is 300 ms; tmOutEnvia waits 3.3 s for an
    // answer before repeating.
    tmEnvia.setInterval(web_ ? 50 : 300);
    tmTempo.setInterval(500);
    tmCancela.setInterval(1000);
    tmReset.setInterval(2000);
    tmOutEnvia.setInterval(3300);
    connect(&tmEnvia, &QTimer::timeout, this, &TEnvioProgramacoes::tmEnviaTimer);
    connect(&tmTempo, &QTimer::timeout, this, &TEnvioProgramacoes::tmTempoTimer);
    connect(&tmCancela, &QTimer::timeout, this, &TEnvioProgramacoes::tmCancelaTimer);
    connect(&tmReset, &QTimer::timeout, this, &TEnvioProgramacoes::tmResetTimer);
    connect(&tmOutEnvia, &QTimer::timeout, this, &TEnvioProgramacoes::tmOutEnviaTimer);
}

TEnvioProgramacoes::~TEnvioProgramacoes()
{
    if (ativo == this)
        ativo = nullptr;
    // A cancel still waiting on tmCancela is sent now, because the timer ends with the object.
    if (tmCancela.isActive()) {
        tmCancela.stop();
        guard(QStringLiteral("Erro ao cancelar programações.\r\nErro: "), [this] { enlace_.CancelaProgramacao(); });
    }
}

TEnvioProgramacoes* TEnvioProgramacoes::Ativo()
{
    return ativo;
}

QString TEnvioProgramacoes::tempoDesde(const QDateTime& inicio)
{
    // Clamped to 0..86399999 ms, the last millisecond of a day, because QTime holds one day at
    // most; a start in the future gives 0s.
    const qint64 ms = std::clamp<qint64>(inicio.msecsTo(Clock::now()), 0, 86399999);
    return FormataTempo(4, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))) + QLatin1Char('s');
}

// Resets the retry counters and Estado, then starts tmTempo. A receiving goes straight to
// PreparaReceberProgs; a sending appends a fresh end marker and starts tmEnvia.
void TEnvioProgramacoes::Inicia(int NovoModo)
{
    Modo = NovoModo;
    Aberto = true;
    Estado = TEstadoEnvio{};
    const QDateTime agora = Clock::now();
    InicioTotal = InicioEnvio = InicioRecebimento = agora;
    tmTempo.start(500);
    repeticoes_ = 0;
    tentativas_ = 0;
    if (Modo == ModoRecebimento) {
        PreparaReceberProgs();
        emit Atualizado();
        return;
    }
    ConfirmacaoRecebida = false;
    IndiceEnvio = -1;
    emEnvio_ = 0;
    // The count leaves out an end marker left by a sending that did not finish
    // (the new marker takes its place).
    lista_.ExcluiCodigo(Pacote::FimProgramacoes);
    // Counted before the marker is added: with 10 changes, TotalEnvio is 10, the list holds 11 and
    // MaximoEnvio is 10.
    TotalEnvio = lista_.Count();
    ArmazenaProgramacao(Pacote::FimProgramacoes,
                        QByteArray::fromHex("FEFF"), QStringLiteral("Final das Programações "), -1, false);
    // Until it ends, a mark says what the PBX was sent: a sending cut short
    // is told at the next start, with the packets it did not acknowledge.
    if (!web_)
        TEnvioInterrompido::Inicia(lista_);
    Estado.MaximoEnvio = lista_.Count() - 1;
    Estado.RotuloEnvio = QStringLiteral("Enviando Programações ...");
    Estado.CorEnvio = TEstadoEnvio::Azul;
    Estado.EnvioAtivo = true;
    tmEnvia.start();
    emit Atualizado();
}

// Runs the send tick at once, so the next packet goes without waiting for tmEnvia; ignored outside
// a sending.
void TEnvioProgramacoes::Confirmacao()
{
    if (Modo != ModoEnvio)
        return;
    ConfirmacaoRecebida = true;
    tentativas_ = 0;
    tmEnviaTimer();
}

bool TEnvioProgramacoes::IniciaWeb(QString& Erro)
{
    const quint8 estado = enlace_.EstadoLink();
    if (estado == 0) {
        Erro = QStringLiteral("O servidor está desconectado.");
        return false;
    }
    // States 3 to 5 are refused as busy and 0 as disconnected; any other state starts the sending.
    if (estado >= 3 && estado <= 5) {
        Erro = QStringLiteral("O servidor está ocupado no momento\r\nAguarde alguns segundos e tente novamente.");
        return false;
    }
    return guard(QStringLiteral("Erro ao enviar programações web.\r\nErro: "), [this] {
        // Started again while sending: the packet in flight still waits for its answer.
        if (EstadoWeb != 1) {
            IndiceEnvio = -1;
            ConfirmacaoRecebida = false;
            emEnvio_ = 0;
        }
        Modo = ModoEnvio;
        EstadoWeb = 1;
        // The web request that starts it has checked its own user's right,
        // and whoever sits at the desktop (or nobody) has no say in it.
        auto fim = std::make_unique<TProgramacao>();
        fim->Descricao = QStringLiteral("Final das Programações ");
        fim->Codigo = Pacote::FimProgramacoes;
        fim->DefinePacote(QByteArray::fromHex("FEFF"));
        lista_.AdicionaProgramacao(std::move(fim));
        tmEnvia.start(50);
        // The editor, when there, shows what the web changed.
        if (GanchosProgramacao.MostraProgramacoes)
            GanchosProgramacao.MostraProgramacoes();
    });
}

// Takes an answer only for the frame last queued, and only while a web packet waits unconfirmed.
// The acknowledged entry leaves the list here, so the tick sees emEnvio_ at 0 and just sends the
// next.
bool TEnvioProgramacoes::ConfirmaQuadro(quint64 Numero)
{
    if (!web_ || emEnvio_ == 0 || ConfirmacaoRecebida || !enlace_.UltimoPacote(Numero))
        return false;
    const quint64 entrada = emEnvio_;
    emEnvio_ = 0;
    ConfirmacaoRecebida = true;
    // The next packet goes at the timer's next tick.
    guard(QStringLiteral("Erro ao enviar programações web2.\r\nErro: "),
          [&] { lista_.ExcluiProgramacao(lista_.ProcuraNumero(entrada)); });
    return true;
}

void TEnvioProgramacoes::interrompeWeb()
{
    tmEnvia.stop();
    emEnvio_ = 0;
    ConfirmacaoRecebida = false;
    IndiceEnvio = -1;
    Modo = 0;
    if (EstadoWeb == 1)
        EstadoWeb = 0;
}

// On each tick, a packet still unanswered means waiting. An acknowledged one leaves the list, and
// on the desktop the mark gets its line. Then the head of the list goes, or, with the list empty,
// the sending ends.
void TEnvioProgramacoes::tmEnviaTimer()
{
    tmEnvia.setInterval(web_ ? 50 : 300);
    if (Modo != ModoEnvio)
        return;
    const QString falha = web_ ? QStringLiteral("Erro ao enviar programações web2.\r\nErro: ")
                               : QStringLiteral("Erro ao enviar programações.\r\nErro: ");
    const bool ok = guard(falha, [this] {
        InicioRecebimento = Clock::now();
        if (web_ && enlace_.EstadoLink() == 0) {
            interrompeWeb();
            return;
        }
        if (IndiceEnvio != -1 && !ConfirmacaoRecebida) {
            // Left the link unanswered: given up, or dropped in listen-only mode.
            if (web_ && !enlace_.PacoteNaFila())
                interrompeWeb();
            return;
        }
        // The acknowledged packet leaves the list now, not before.
        if (ConfirmacaoRecebida && emEnvio_ != 0) {
            lista_.ExcluiProgramacao(lista_.ProcuraNumero(emEnvio_));
            if (!web_)
                TEnvioInterrompido::Confirma(emEnvio_);
            emEnvio_ = 0;
        }
        // The head is always the next packet, because each acknowledged one has left the list;
        // IndiceEnvio only counts.
        TProgramacao* prog = lista_.PegaProgramacao(0);
        if (prog)
            ++IndiceEnvio;
        ConfirmacaoRecebida = false;
        Estado.PosicaoEnvio = IndiceEnvio;
        // With 2 changes and the marker, the count reads 000, 001 and 002 de 002 as each packet
        // goes, and 002 de 002 once the list is empty.
        Estado.TotalEnviado = contagem("Total Enviado: ", IndiceEnvio, TotalEnvio);
        if (prog) {
            // Only the PBX-wide board configuration asks for a restart.
            if (prog->ReiniciaPabx() && !web_)
                ReiniciarPabx = true;
            emEnvio_ = prog->Numero;
            tentativas_ = 1;
            enlace_.ZeraEscritas();
            // The opcode follows the entry's ComandoRamal flag. ZeraEscritas runs first, so the
            // write count covers only this packet.
            const bool enfileirado = enlace_.EnviaProgramacao(prog->Dados(), prog->ComandoRamal ? 0x9C : 0x92);
            if (web_) {
                // The link repeats it until it is answered or given up.
                if (!enfileirado)
                    interrompeWeb();
                return;
            }
            // Desktop only: tmOutEnvia repeats the packet if no answer comes within 3.3 s.
            tmOutEnvia.start();
        } else if (web_) {
            tmEnvia.stop();
            lista_.LimpaLista();
            Modo = 0;
            EstadoWeb = 3;
        } else {
            // The desktop end removes the mark and lets tmReset, 2 s later, restart the PBX or
            // begin the receiving.
            lista_.LimpaLista();
            TEnvioInterrompido::Conclui();
            Estado.RotuloEnvio = QStringLiteral("Programações Enviadas !");
            Estado.CorEnvio = TEstadoEnvio::Verde;
            Estado.TotalEnviado = contagem("Total Enviado: ", IndiceEnvio, TotalEnvio);
            tmEnvia.stop();
            tmOutEnvia.stop();
            tmReset.start(2000);
        }
    });
    // A web packet that cannot go would fail at every tick: stop, keeping the list.
    if (web_ && !ok)
        interrompeWeb();
    emit Atualizado();
}

void TEnvioProgramacoes::tmOutEnviaTimer()
{
    const TProgramacao* emEnvio = lista_.ProcuraNumero(emEnvio_);
    // Stops itself once nothing waits: not sending, already answered, or the entry gone from the
    // list.
    if (Modo != ModoEnvio || !tmEnvia.isActive() || ConfirmacaoRecebida || !emEnvio) {
        tmOutEnvia.stop();
        return;
    }
    // No answer to the packet in flight: again, and after the last try the
    // sending fails rather than waiting for ever. It fails once the link
    // gave its copy up (its own tries are few): the failure then names every
    // time the PBX was sent the packet, and no copy goes after it.
    if (tentativas_ >= TentativasPacote) {
        if (enlace_.PacoteNaFila())
            tmOutEnvia.start();
        else
            falhaEnvio();
        return;
    }
    ++tentativas_;
    // A second copy queued behind the first would be answered too, and that
    // answer taken for the next packet's.
    if (!enlace_.PacoteNaFila())
        guard(QStringLiteral("Erro ao enviar programações.\r\nErro: "), [this, emEnvio] {
            enlace_.EnviaProgramacao(emEnvio->Dados(), emEnvio->ComandoRamal ? 0x9C : 0x92);
        });
    tmOutEnvia.start();
}

// Leaves Modo cancelled, the timers stopped and only Ok enabled. The message counts from 1, so
// IndiceEnvio 4 reads "pacote 5 de ...".
void TEnvioProgramacoes::falhaEnvio()
{
    tmOutEnvia.stop();
    tmEnvia.stop();
    tmTempo.stop();
    Modo = ModoCancelado;
    Estado.RotuloEnvio = QStringLiteral("Falha no Envio !");
    Estado.CorEnvio = TEstadoEnvio::Cinza;
    Estado.RotuloRecebimento = RotuloRecebimentoEnvio::NaoRealizado;
    Estado.OkHabilitado = true;
    Estado.FocoOk = true;
    Estado.CancelarHabilitado = false;
    emit Atualizado();
    // What was not acknowledged stays in the list to be sent again. The
    // tries are the link's writes of the packet: each copy, repeated.
    const int escritas = enlace_.Escritas();
    const QString tentativas = escritas == 1 ? QStringLiteral("1 tentativa")
                                             : QStringLiteral("%1 tentativas").arg(escritas);
    Mensagens().error(QStringLiteral("O PABX não respondeu ao envio das programações (pacote %1 de %2, %3).\r\n"
                                     "As programações não enviadas continuam na lista para um novo envio.")
                          .arg(IndiceEnvio + 1)
                          .arg(TotalEnvio)
                          .arg(tentativas));
}

// The first tick comes 2 s after the end, then one every 5 s. Without a restart, it waits while
// the serial port is reopening, then starts the receiving. With one, it sends the restart and
// reopens an open serial port 300 ms later; a later tick, once the port is back, starts the
// receiving. Over IP the timer stops and the receiving is left to the operator.
void TEnvioProgramacoes::tmResetTimer()
{
    tmReset.setInterval(5000);
    guard(QStringLiteral("Erro ao reiniciar o pabx.\r\nErro: "), [this] {
        if (!ReiniciarPabx) {
            if (enlace_.AguardandoSerial())
                return;
            tmReset.stop();
            PreparaReceberProgs();
            return;
        }
        ReiniciarPabx = false;
        enlace_.ReiniciaPabx();
        if (enlace_.SerialAberta())
            QTimer::singleShot(300, this, [this] { enlace_.ReabreSerial(); });
        if (enlace_.PabxIP()) {
            tmReset.stop();
            Estado.OkHabilitado = true;
            Estado.CancelarHabilitado = false;
            Estado.RotuloRecebimento = RotuloRecebimentoEnvio::Manual;
            emit Atualizado();
            Mensagens().inform(QStringLiteral("A central será reiniciada para ajuste das configurações!\r\n\r\n"
                                              "Aguarde alguns segundos e solicite o recebimento das programações "
                                              "manualmente!"));
            enlace_.AlternaConexao();
        } else {
            Mensagens().inform(QStringLiteral("A central será reiniciada para ajuste das configurações!\r\n\r\n"
                                              "Aguarde o início do recebimento das programações(3s)!"));
        }
    });
    emit Atualizado();
}

// The damaged-frame and block counts are taken here as baselines, so only frames of this dump
// count as lost, and each repeat starts them afresh.
void TEnvioProgramacoes::PreparaReceberProgs()
{
    Estado.RotuloRecebimento = QStringLiteral("Recebendo Programações ...");
    Estado.CorRecebimento = TEstadoEnvio::Azul;
    Estado.RecebimentoAtivo = true;
    InicioRecebimento = Clock::now();
    Vek->ProgramacaoRecebida = false;
    Vek->PassoAtualRecebimento = 0;
    danificadosVistos_ = enlace_.QuadrosDanificados();
    porTipoInicio_ = enlace_.DanificadosPorTipo();
    blocosInicio_ = enlace_.BlocosRecebidos();
    passoVisto_ = 0;
    ultimoQuadro_ = InicioRecebimento;
    // Starting at 1, the every-third-tick rule asks again after 1 s and then every 1.5 s while no
    // block has come.
    ContadorEspera = 1;
    Modo = ModoRecebimento;
    Estado.PosicaoRecebimento = 0;
    Vek->PassosRecebimento = CalculaPassoRecebimento(254, 0);
    Estado.MaximoRecebimento = Vek->PassosRecebimento;
    enlace_.SolicitaProgramacoes();
    emit Atualizado();
}

void TEnvioProgramacoes::tmTempoTimer()
{
    tmTempo.setInterval(500);
    guard(QStringLiteral("Erro ao mostrar o tempo.\r\nErro: "), [this] {
        Estado.TempoTotal = tempoDesde(InicioTotal);
        // The link went down under the transfer (not the port closed on
        // purpose while the PBX restarts): nothing will come, so stop waiting.
        const bool transferindo = Modo == ModoRecebimento || (Modo == ModoEnvio && tmEnvia.isActive());
        if (transferindo && enlace_.EstadoLink() == 0 && !enlace_.AguardandoSerial()) {
            tmTempo.stop();
            tmEnvia.stop();
            tmOutEnvia.stop();
            const QString perdida = QStringLiteral("Conexão com o PABX perdida !");
            if (Modo == ModoRecebimento) {
                Estado.RotuloRecebimento = perdida;
                Estado.CorRecebimento = TEstadoEnvio::Cinza;
            } else {
                Estado.RotuloEnvio = perdida;
                Estado.CorEnvio = TEstadoEnvio::Cinza;
                Estado.RotuloRecebimento = RotuloRecebimentoEnvio::NaoRealizado;
            }
            Estado.OkHabilitado = true;
            Estado.FocoOk = true;
            Estado.CancelarHabilitado = false;
            Modo = ModoCancelado;
            return;
        }
        if (Modo == ModoEnvio) {
            Estado.TempoEnvio = tempoDesde(InicioEnvio);
            return;
        }
        // No block yet: ask again every third tick.
        if (Vek->PassoAtualRecebimento == 0) {
            ++ContadorEspera;
            if (ContadorEspera % 3 == 0)
                enlace_.SolicitaProgramacoes();
        }
        Estado.TempoRecebimento = tempoDesde(InicioRecebimento);
        Estado.MaximoRecebimento = Vek->PassosRecebimento;
        Estado.PosicaoRecebimento = Vek->PassoAtualRecebimento;
        Estado.TotalRecebido
            = contagem("Total Recebido: ", Vek->PassoAtualRecebimento, Vek->PassosRecebimento);
        // Any frame of the dump, whole or damaged, shows it is still coming.
        const QDateTime agora = Clock::now();
        const quint64 danificados = enlace_.QuadrosDanificados();
        if (Vek->PassoAtualRecebimento != passoVisto_ || danificados != danificadosVistos_) {
            passoVisto_ = Vek->PassoAtualRecebimento;
            danificadosVistos_ = danificados;
            ultimoQuadro_ = agora;
        }
        // Counts as stalled only between the first and the last step, after EsperaQuadrosMs with
        // neither a new step nor a new damaged frame.
        const bool parado = Vek->PassoAtualRecebimento > 0 && Vek->PassoAtualRecebimento < Vek->PassosRecebimento
                            && ultimoQuadro_.msecsTo(agora) >= EsperaQuadrosMs;
        if (Vek->PassoAtualRecebimento == Vek->PassosRecebimento || parado) {
            int perdidos = 0;
            const QStringList blocos = blocosPerdidos(perdidos);
            // Up to RepeticoesRecebimento times, the whole dump is asked for again, for lost
            // frames and for a stall alike; after that the result is shown as it is.
            if ((perdidos > 0 || parado) && repeticoes_ < RepeticoesRecebimento) {
                // Frames were lost on the way: the whole dump once more.
                ++repeticoes_;
                PreparaReceberProgs();
                Estado.RotuloRecebimento = QStringLiteral("Recebendo Programações novamente ...");
                return;
            }
            tmTempo.stop();
            // The live record holds what was received: the operator terminal follows it.
            if (GanchosProgramacao.AtualizaTerminal)
                GanchosProgramacao.AtualizaTerminal();
            Estado.OkHabilitado = true;
            Estado.FocoOk = true;
            Estado.CancelarHabilitado = false;
            if (perdidos == 0 && !parado) {
                Estado.RotuloRecebimento = QStringLiteral("Programações Recebidas !");
                Estado.CorRecebimento = TEstadoEnvio::Verde;
                return;
            }
            Estado.RotuloRecebimento = QStringLiteral("Programações Incompletas !");
            Estado.CorRecebimento = TEstadoEnvio::Cinza;
            // The step reached says where the dump got to, not what came:
            // with frames lost, the blocks that came whole are counted.
            if (perdidos > 0) {
                // Counts the blocks that came whole since this dump began: 40 whole with 2 lost
                // shows "040 de 042, 2 perdido(s)".
                const int inteiros = int(enlace_.BlocosRecebidos() - blocosInicio_);
                Estado.TotalRecebido = contagem("Total Recebido: ", inteiros, inteiros + perdidos) +
                                       QStringLiteral(", %1 perdido(s)").arg(perdidos);
            }
            emit Atualizado();
            QStringList motivos;
            if (parado)
                motivos << QStringLiteral("o PABX parou de enviar na etapa %1 de %2")
                               .arg(Vek->PassoAtualRecebimento)
                               .arg(Vek->PassosRecebimento);
            if (perdidos > 0)
                motivos << QStringLiteral("%1 quadro(s) chegaram com erro e foram descartados (%2)")
                               .arg(perdidos)
                               .arg(blocos.join(QStringLiteral(", ")));
            Mensagens().error(QStringLiteral("O recebimento das programações ficou incompleto: %1.\r\n"
                                             "Os valores que não chegaram continuam os anteriores. "
                                             "Receba as programações novamente.")
                                  .arg(motivos.join(QStringLiteral("; "))));
        }
    });
    emit Atualizado();
}

// A key counts only when its high byte is Dump::OpcodeBloco; the low byte names the block. A count
// of 5 at the baseline and 7 now adds 2, and a key new since the baseline counts whole.
QStringList TEnvioProgramacoes::blocosPerdidos(int& Quantidade) const
{
    Quantidade = 0;
    QStringList blocos;
    for (const auto& [tipo, n] : enlace_.DanificadosPorTipo()) {
        if (tipo >> 8 != Dump::OpcodeBloco)
            continue;
        const auto antes = porTipoInicio_.find(tipo);
        const int novos = int(n - (antes == porTipoInicio_.end() ? 0 : antes->second));
        if (novos <= 0)
            continue;
        Quantidade += novos;
        blocos << QStringLiteral("%1: %2").arg(NomeBlocoDump(quint8(tipo & 0xFF))).arg(novos);
    }
    return blocos;
}

// The cancel itself goes 1 s later from tmCancela, or at once if the object is destroyed first.
void TEnvioProgramacoes::Cancela()
{
    tmCancela.start();
    Modo = ModoCancelado;
}

void TEnvioProgramacoes::tmCancelaTimer()
{
    tmCancela.stop();
    guard(QStringLiteral("Erro ao cancelar programações.\r\nErro: "), [this] { enlace_.CancelaProgramacao(); });
}

// Only tmEnvia and tmTempo are stopped; tmOutEnvia, tmReset and tmCancela are left as they are.
void TEnvioProgramacoes::Fecha()
{
    tmEnvia.stop();
    tmTempo.stop();
    Aberto = false;
    if (Vek)
        Vek->Alterado = true;
}
