/*
 * Runs the send queue and the receive path of one link. AdicionarBuffer queues a frame and
 * EnviarBuffer writes the head. AposEnviarBuffer either starts the timeout for a head that waits
 * for an answer, or pops a finished head and writes the next one. Received bytes are assembled by
 * Recepcao into a TBuffer, filtered by address, dispatched through the control, and then matched
 * against the head by VerificaResposta. A head written more than once has the answers to its extra
 * copies absorbed by a late-answer wait, and trocasCabeca_ counts head changes so code resuming
 * after a user question can tell that the queue moved.
 */
#include "Comunicacao.h"

#include "ConfigRede.h"
#include "ControleLink.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {
const QString PerguntaNovaTentativa = QStringLiteral(
    "Erro de comunicação serial/rede!\r\nErro: Não foi possível estabeler uma comunicação.\r\n"
    "Verifique suas configurações de comunicação.\r\n\r\nDeseja efetuar uma nova tentativa?");
}

TComunicacao::TComunicacao(TControleLink& controle) : Controle(controle) {}

TComunicacao::~TComunicacao() = default;

bool TComunicacao::AdicionarBuffer(std::unique_ptr<TBuffer> Buffer)
{
    if (!Buffer)
        return false;
    // In listen mode the frame is reported as taken (true) but is never queued.
    if (Controle.ModoEscuta())
        return true;
    if (!Ativo)
        return false;
    Buffer->Estado = 1;
    TBuffer& b = *Buffer;
    Fila.push_back(std::move(Buffer));
    AposAdicionarBuffer(b);
    return true;
}

void TComunicacao::EnviarBuffer(int Indice)
{
    TBuffer* b = BufferFila(Indice);
    if (!b)
        return;
    const qint64 agora = Clock::monotonicMs();
    // State 1 means a first write, so the counters reset. A later write is a resend, and the gap
    // since the previous copy widens the late-answer window.
    if (b->Estado == 1) {
        // Its answer could not be told from a late one of the frame before.
        if (EsperaAtrasadas())
            return;
        ContadorEnvios = 0;
        copias_ = 0;
        maiorIntervalo_ = 0;
    } else if (copias_ > 0) {
        // Example: copies at 0, 400 and 1100 ms leave maiorIntervalo_ at 700.
        maiorIntervalo_ = qMax(maiorIntervalo_, agora - ultimaCopia_);
    }
    ++copias_;
    ultimaCopia_ = agora;
    b->Estado = 2;
    EnviaDadosPelaPorta(*b);
    Controle.QuadroEscrito(*this, *b);
}

void TComunicacao::AposEnviarBuffer()
{
    // With EstadoLink 0, nothing is popped or written.
    if (Controle.EstadoLink() == 0)
        return;
    if (!Fila.empty()) {
        TBuffer& cabeca = *Fila.front();
        // A head that is written and waits for an answer moves to state 3 and starts its timeout;
        // the call returns without popping it.
        if (cabeca.Resposta != TBuffer::SemResposta && cabeca.Estado == 2) {
            cabeca.Estado = 3;
            Controle.AtualizaEstado(5);
            SetaTimeOut();
            return;
        }
        if (cabeca.Estado != 1) {
            // Answered (a head given up has no answer left to wait for).
            const bool respondido = cabeca.Resposta != TBuffer::SemResposta;
            const quint8 resposta = cabeca.Resposta;
            ParaTimeOut();
            Fila.pop_front();
            ++trocasCabeca_;
            Controle.AtualizaEstado(2);
            // Only a head that was answered after more than one copy leaves late answers to
            // absorb.
            if (respondido && copias_ > 1)
                IniciaEsperaAtrasadas(resposta);
        }
    }
    if (!Fila.empty())
        EnviarBuffer(0);
}

bool TComunicacao::AguardaResposta(quint8 Opcode) const
{
    const TBuffer* cabeca = PrimeiroBuffer();
    // State 2 counts as well, so an answer that arrives before AposEnviarBuffer moves the head to
    // 3 still matches.
    return cabeca && cabeca->Estado >= 2 && cabeca->Resposta != TBuffer::SemResposta && cabeca->Resposta == Opcode;
}

void TComunicacao::IniciaEsperaAtrasadas(quint8 Opcode)
{
    opcodeAtrasadas_ = Opcode;
    // One late answer is expected per extra copy: 3 copies leave 2.
    atrasadasFaltam_ = copias_ - 1;
    // Copies went at most maiorIntervalo_ apart, and so do their answers.
    silencioAtrasadas_ = int(qMin<qint64>(maiorIntervalo_ + qMax(1, IntervaloTimeOut()) / 2, 60000));
    if (!tmAtrasadas_) {
        tmAtrasadas_ = std::make_unique<QTimer>();
        tmAtrasadas_->setSingleShot(true);
        QObject::connect(tmAtrasadas_.get(), &QTimer::timeout, [this] { FimEsperaAtrasadas(); });
    }
    tmAtrasadas_->start(silencioAtrasadas_);
}

void TComunicacao::RecebeAtrasada()
{
    // Each late answer restarts the silence window, and the last expected one ends the wait at
    // once.
    if (--atrasadasFaltam_ > 0) {
        tmAtrasadas_->start(silencioAtrasadas_);
        return;
    }
    FimEsperaAtrasadas();
}

void TComunicacao::FimEsperaAtrasadas()
{
    atrasadasFaltam_ = 0;
    if (tmAtrasadas_)
        tmAtrasadas_->stop();
    // Only a head still unwritten (state 1) is started, because EnviarBuffer held it back while
    // the wait ran.
    if (Controle.EstadoLink() != 0 && !Fila.empty() && Fila.front()->Estado == 1)
        EnviarBuffer(0);
}

TBuffer* TComunicacao::BufferFila(int Indice) const
{
    return Indice >= 0 && size_t(Indice) < Fila.size() ? Fila[size_t(Indice)].get() : nullptr;
}

bool TComunicacao::NaFila(quint64 Numero) const
{
    return std::any_of(Fila.begin(), Fila.end(), [Numero](const auto& b) { return b->Numero == Numero; });
}

void TComunicacao::TrataTimeOut()
{
    ParaTimeOut();
    if (Fila.empty())
        return;
    TBuffer* cabeca = Fila.front().get();
    // The head-change count is saved before the possible modal question, so the code can detect a
    // change afterwards.
    const quint64 trocas = trocasCabeca_;
    ++ContadorEnvios;
    // Example: with Tentativas 10, the head is written 10 times in all before this branch is
    // skipped.
    if (ContadorEnvios < cabeca->Tentativas) {
        EnviarBuffer(0);
        SetaTimeOut();
        return;
    }
    // Without Perguntar, or with auto-reconnect for any head other than 0x81 and 0xA0, the head is
    // given up silently: clearing Resposta makes AposEnviarBuffer pop it without starting a
    // late-answer wait.
    if (!cabeca->Perguntar
        || (Controle.AutoReconecta() && cabeca->Resposta != 0x81 && cabeca->Resposta != 0xA0)) {
        cabeca->Resposta = TBuffer::SemResposta;
        AposEnviarBuffer();
        return;
    }
    const MsgButton resposta = Mensagens().ask(PerguntaNovaTentativa, MsgKind::Error, MsgButton::Yes | MsgButton::No);
    // The question waits for the user; the queue may have moved meanwhile.
    if (trocasCabeca_ != trocas || Fila.empty())
        return;
    if (resposta == MsgButton::Yes) {
        // The tries start over: copies written before the question are too
        // old to be answered now.
        ContadorEnvios = 0;
        copias_ = 0;
        EnviarBuffer(0);
        SetaTimeOut();
    } else {
        Controle.AlternaConexao();
    }
}

void TComunicacao::RecebeByte(quint8 Valor, quint8 Inicio)
{
    switch (Recepcao.RecebeByte(Valor, Inicio)) {
    case TRecebimento::Resultado::Quadro:
        AnalisaRecebimento(true);
        break;
    case TRecebimento::Resultado::ErroChecksum:
        AnalisaRecebimento(false);
        break;
    default:
        break;
    }
}

void TComunicacao::RecebeBytes(QByteArrayView Dados, quint8 Inicio)
{
    for (char c : Dados)
        RecebeByte(quint8(c), Inicio);
}

void TComunicacao::AnalisaRecebimento(bool ChecksumValido)
{
    SinalizaRecepcao();
    const quint8* bytes = Recepcao.Quadro();
    const quint16 tamanho = Recepcao.TamanhoQuadro();
    // The opcode sits at byte 3 in the extended form and at byte 2 in the short form.
    const bool estendido = bytes[0] == TBuffer::CabecalhoEstendido;
    std::unique_ptr<TBuffer> buffer = CriaBuffer(bytes[0], bytes[estendido ? 3 : 2]);
    std::copy(bytes, bytes + tamanho, buffer->Bytes.begin());
    buffer->Decodifica();
    if (!ChecksumValido) {
        ++danificados_;
        // The opcode and the byte after it form the tally key. Example: 0x93 followed by 0x05
        // counts under 0x9305.
        if (const int op = estendido ? 3 : 2; tamanho > op + 1)
            ++danificadosPorTipo_[quint16(bytes[op] << 8 | bytes[op + 1])];
        RegistraLog(buffer.get(), TipoErroChecksum);
        return;
    }
    if (!buffer->Estendido)
        buffer->Origem = OrigemRecebimento;
    // "#n": for instance n of the sender's own computer (the station messages
    // pick it out); only this computer's instances take it.
    const bool paraInstancia = buffer->Destino.startsWith(QLatin1Char('#')) && OrigemRecebimento == ConfigRede().IPComputador;
    // An extended frame addressed to another computer is counted as refused; an empty target means
    // a broadcast.
    if (buffer->Estendido && !buffer->Destino.isEmpty() && buffer->Destino != ConfigRede().IPComputador && !paraInstancia) {
        ++recusados_;
        return;
    }
    if (!AceitaQuadro(*buffer)) {
        ++recusados_;
        return;
    }
    if (TimeOutAtivo)
        PausaTimeOut();
    const quint64 trocas = trocasCabeca_;
    AntesReceberBuffer(*buffer);
    try {
        TrataBuffer(*buffer);
    } catch (const QuadroInvalido&) {
        // Too short for its handler: traced and dropped.
        RegistraLog(buffer.get(), TipoErroRecepcao);
        if (TimeOutAtivo)
            RetomaTimeOut();
        return;
    } catch (...) {
        // Any other exception is traced, but the frame still goes through the after-hook, the log
        // and the answer matching.
        RegistraLog(buffer.get(), TipoErroRecepcao);
    }
    AposReceberBuffer(*buffer);
    RegistraLog(buffer.get(), TipoRecebido);
    if (TimeOutAtivo)
        RetomaTimeOut();
    // A handler that waited on the user may have let the queue move on; the
    // frame then answers nothing.
    if (trocasCabeca_ == trocas)
        VerificaResposta(*buffer);
}

void TComunicacao::EnviaDadosPelaPorta(TBuffer& Buffer)
{
    SinalizaEnvio();
    RegistraLog(&Buffer, TipoEnviado);
}

void TComunicacao::SetaTimeOut()
{
    TimeOutAtivo = true;
    if (!tmTimeOut)
        return;
    const int intervalo = qMax(1, IntervaloTimeOut());
    tmTimeOut->stop();
    tmTimeOut->setInterval(intervalo);
    prazo_ = QDeadlineTimer(intervalo);
    tmTimeOut->start();
}

void TComunicacao::ParaTimeOut()
{
    TimeOutAtivo = false;
    if (tmTimeOut)
        tmTimeOut->stop();
}

void TComunicacao::PausaTimeOut()
{
    if (tmTimeOut)
        tmTimeOut->stop();
}

void TComunicacao::RetomaTimeOut()
{
    if (tmTimeOut)
        tmTimeOut->start(int(qMax<qint64>(0, prazo_.remainingTime())));
}

void TComunicacao::Ativar(bool Valor)
{
    AntesAtivar(Valor);
    Ativo = Valor;
    LimpaRecebimento();
    // Deactivation drops every queued frame and bumps trocasCabeca_, so a question pending in
    // TrataTimeOut returns without acting.
    if (!Valor) {
        ParaTimeOut();
        Fila.clear();
        ++trocasCabeca_;
        atrasadasFaltam_ = 0;
        if (tmAtrasadas_)
            tmAtrasadas_->stop();
    }
}

void TComunicacao::AposAdicionarBuffer(TBuffer& Buffer)
{
    if (Buffer.Origem.isEmpty())
        Buffer.Origem = ConfigRede().IPComputador;
}

void TComunicacao::RegistraLog(const TBuffer*, quint8)
{
    // Once past MaximoLinhasLog lines, the whole log is emptied rather than trimmed.
    if (LogComunicacao && LogComunicacao->size() > MaximoLinhasLog)
        LogComunicacao->clear();
}

void TComunicacao::AposReceberBuffer(TBuffer&) {}

void TComunicacao::AntesReceberBuffer(TBuffer&) {}

std::unique_ptr<TBuffer> TComunicacao::CriaBuffer(quint8 Cabecalho, quint8 Opcode)
{
    // Any header other than 0xFA builds an extended buffer.
    return std::make_unique<TBuffer>(Cabecalho != TBuffer::CabecalhoCurto, Opcode);
}

void TComunicacao::TrataBuffer(TBuffer& Buffer)
{
    Controle.DespachaBuffer(*this, Buffer);
}

void TComunicacao::SinalizaEnvio()
{
    Controle.SinalizaTX();
    Controle.AtualizaEstado(3);
}

void TComunicacao::SinalizaRecepcao()
{
    Controle.SinalizaRX();
    if (Controle.EstadoLink() != 0)
        Controle.AtualizaEstado(4);
}

void TComunicacao::VerificaResposta(const TBuffer& Buffer)
{
    // During the late-answer wait, a frame carrying the answered opcode is counted as a late copy
    // and is not matched against the head.
    if (EsperaAtrasadas() && Buffer.Opcode == opcodeAtrasadas_) {
        RecebeAtrasada();
        return;
    }
    if (AguardaResposta(Buffer.Opcode))
        AposEnviarBuffer();
}

void TComunicacao::AdicionaLinhaLog(const QString& Linha)
{
    if (LogComunicacao)
        LogComunicacao->append(Linha);
}

QString TComunicacao::TextoBytes(const TBuffer& Buffer)
{
    static const char hex[] = "0123456789ABCDEF";
    const int n = qMin<int>(Buffer.Tamanho, TBuffer::TamanhoMaximo);
    QString texto;
    texto.reserve(n * 3);
    // Each byte becomes two uppercase hex digits and a space. Example: 0xFA 0x05 gives "FA 05 ".
    for (int i = 0; i < n; ++i) {
        const quint8 b = Buffer.Bytes[size_t(i)];
        texto.append(QLatin1Char(hex[b >> 4]));
        texto.append(QLatin1Char(hex[b & 0xF]));
        texto.append(QLatin1Char(' '));
    }
    return texto;
}
