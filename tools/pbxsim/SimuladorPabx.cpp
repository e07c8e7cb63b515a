/*
 * Simulates the PBX end of the link. Each channel feeds received bytes into a frame decoder; whole
 * frames reach TrataQuadro, which records them and calls the handler registered in respostas_ for
 * their opcode. Handlers answer through Responde, which timestamps each answer with the configured
 * delay and an emulated serial line time. Answers queue in saidas_ in order, and a timerfd watched
 * by a QSocketNotifier writes them when they are due. Unsolicited frames from the Empurra methods
 * go straight to every ready channel. The simulator also keeps a memory image for reads, the last
 * extension and trunk states to replay after identification, a running PBX clock, and ticket data.
 */
#include "SimuladorPabx.h"
#include "platform/Clock.h"
#include "TrafegoSimulador.h"

#include "core/link/Buffer.h"
#include "pbx/Pacote.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include <QtDebug>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace {

// CLOCK_MONOTONIC in nanoseconds, the same clock the timerfd is armed on, so queued deadlines can
// be set as absolute timer values.
qint64 agoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Only the low byte of each int is kept, so passing w >> 8 and then w puts word w high byte first.
QByteArray bytes(std::initializer_list<int> valores)
{
    QByteArray b;
    for (int v : valores)
        b.append(char(v & 0xFF));
    return b;
}

} // namespace

// Channels -------------------------------------------------------------------

TCanalSimulador::TCanalSimulador(TSimuladorPabx& simulador, quint8 inicio, QObject* parent)
    : QObject(parent), sim_(&simulador), inicio_(inicio)
{
    // The channel registers itself; its destructor deregisters it while sim_ is set.
    sim_->Anexa(this);
}

TCanalSimulador::~TCanalSimulador()
{
    if (sim_)
        sim_->Desanexa(this);
}

void TCanalSimulador::Alimenta(QByteArrayView Dados, bool Datagrama)
{
    if (!sim_)
        return;
    // For datagrams, partial decoder state is cleared before and after, so a truncated frame never
    // joins bytes of the next datagram.
    if (Datagrama)
        recepcao_.LimpaRecebimento();
    for (char c : Dados) {
        // One chunk can complete several frames; each is dispatched as soon as its last byte
        // arrives.
        switch (recepcao_.RecebeByte(quint8(c), inicio_)) {
        case TRecebimento::Resultado::Quadro:
            sim_->TrataQuadro(QByteArray(reinterpret_cast<const char*>(recepcao_.Quadro()), recepcao_.TamanhoQuadro()),
                              *this);
            break;
        case TRecebimento::Resultado::ErroChecksum:
            // A bad checksum is only reported; decoding goes on with the following bytes.
            sim_->TrataErroChecksum();
            break;
        default:
            break;
        }
    }
    if (Datagrama)
        recepcao_.LimpaRecebimento();
}

// Simulator ------------------------------------------------------------------

TSimuladorPabx::TSimuladorPabx(QObject* parent)
    : QObject(parent), memoria_(0x10000), trafego_(std::make_unique<TTrafegoSimulado>(*this))
{
    // Each of the 0x10000 addresses starts with its default pattern, so a read anywhere returns
    // data before any write.
    for (size_t a = 0; a < memoria_.size(); ++a)
        memoria_[a] = PadraoMemoria(quint16(a));
    // If the timerfd cannot be created, notificador_ stays null and ArmaRelogio does nothing.
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        notificador_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        connect(notificador_.get(), &QSocketNotifier::activated, this, [this] {
            quint64 expiracoes = 0;
            // Reading the expiry count empties the descriptor so the notifier stops firing;
            // Despeja works out for itself which answers are due.
            [[maybe_unused]] const ssize_t n = ::read(timerFd_, &expiracoes, sizeof expiracoes);
            Despeja();
        });
    }
    RegistraRespostasPadrao();
}

TSimuladorPabx::~TSimuladorPabx()
{
    // The notifier goes before the descriptor it watches is closed.
    notificador_.reset();
    if (timerFd_ >= 0)
        ::close(timerFd_);
    // Channels can outlive the simulator, so their signal connections to it are cut here.
    for (TCanalSimulador* c : canais_)
        c->disconnect(this);
}

void TSimuladorPabx::Anexa(TCanalSimulador* Canal)
{
    canais_.push_back(Canal);
}

void TSimuladorPabx::Desanexa(TCanalSimulador* Canal)
{
    std::erase(canais_, Canal);
}

void TSimuladorPabx::Registra(quint8 Opcode, Resposta Tratador)
{
    // A later registration for the same opcode replaces the earlier handler.
    respostas_[Opcode] = std::move(Tratador);
}

QByteArray TSimuladorPabx::MontaQuadro(quint8 Opcode, QByteArrayView Dados)
{
    TBuffer b(false, Opcode);
    b.AdicionaBloco(Dados.data(), quint16(Dados.size()));
    b.Finaliza();
    return b.Quadro();
}

QByteArray TSimuladorPabx::MontaQuadroEstendido(quint8 Opcode, QByteArrayView Dados, const QString& Origem,
                                                const QString& Destino)
{
    TBuffer b(true, Opcode);
    b.Origem = Origem;
    b.Destino = Destino;
    b.AdicionaBloco(Dados.data(), quint16(Dados.size()));
    b.Finaliza();
    return b.Quadro();
}

void TSimuladorPabx::RegistraRespostasPadrao()
{
    Registra(0xA8, [this](const TBuffer& p, TCanalSimulador& c) {
        // Identity answer (0x81): model, major and minor version, 0, build and programming version
        // high byte first, installed flag, model again; the stored states are then replayed to the
        // client that asked.
        const TIdentidadePabx& i = Identidade;
        Responde(c, 0x81,
                 bytes({i.Modelo, i.VersaoMaior, i.VersaoMenor, 0, i.Build >> 8, i.Build, i.VersaoProgramacoes >> 8,
                        i.VersaoProgramacoes, i.Instalado ? 1 : 0, i.Modelo}),
                 p.Tamanho);
        ReportaEstados();
    });
    Registra(0x9F, [this](const TBuffer& p, TCanalSimulador& c) {
        Responde(c, 0x83, bytes({Identidade.Instalado ? 1 : 0}), p.Tamanho);
    });
    const Resposta confirma = [this](const TBuffer& p, TCanalSimulador& c) {
        Responde(c, 0x83, bytes({1}), p.Tamanho);
    };
    // The stored packet drops the first two and last two frame bytes, so a 12-byte frame keeps its
    // 8 middle bytes; the packet is then confirmed.
    const Resposta programacao = [this, confirma](const TBuffer& p, TCanalSimulador& c) {
        Programacoes.append(p.Quadro().mid(2, p.Tamanho - 4));
        confirma(p, c);
    };
    Registra(0x92, programacao);
    Registra(0x9C, programacao);
    for (quint8 op : {quint8(0x9B), quint8(0xA1), quint8(0xAE)})
        Registra(op, confirma);
    // Call cut: extension, 0.
    Registra(0xA2, [this](const TBuffer& p, TCanalSimulador& c) {
        // Extended frames and frames with fewer than 3 data bytes from byte 3 are rejected. The
        // cut is recorded even when refused; only an accepted cut is answered and hangs the
        // extension up.
        if (p.Estendido || !p.TemDados(3, 3)) {
            Rejeita(p, QStringLiteral("corte de chamada curto"));
            return;
        }
        const quint16 ramal = p.LeWord(3);
        Cortes.append(ramal);
        if (RecusaCortes)
            return;
        Responde(c, 0x83, bytes({1}), p.Tamanho);
        trafego_->Desliga(ramal);
    });
    Registra(0x82, [this](const TBuffer& p, TCanalSimulador&) {
        // Bytes 3-5 are day, month and year offset from 2000, and 7-9 are hour, minute and second;
        // byte 6 is not read.
        if (!p.TemDados(3, 7))
            return;
        Relogio = QDateTime(QDate(2000 + p.LeByte(5), p.LeByte(4), p.LeByte(3)),
                            QTime(p.LeByte(7), p.LeByte(8), p.LeByte(9)));
        // The PBX's clock runs on from the time it was set to.
        if (Relogio.isValid()) {
            // An invalid date leaves the base unchanged, so AgoraPabx keeps running from the
            // earlier setting.
            baseRelogio_ = Relogio;
            baseMonotonica_ = Clock::monotonicMs();
        }
    });
    Registra(0xAD, [this](const TBuffer& p, TCanalSimulador& c) {
        // Each poll is counted, even one that finds nothing stored and gets no answer.
        ++PedidosBilhetes;
        if (BilhetesGuardados.empty())
            return;
        QByteArray dados = BilhetesGuardados.front();
        BilhetesGuardados.pop_front();
        ++BilhetesEntregues;
        // The leading count is the number of tickets still stored after this one, capped at 255.
        dados.prepend(char(qMin<size_t>(BilhetesGuardados.size(), 255)));
        Responde(c, 0xA5, dados, p.Tamanho);
    });
    // Door actuation: door phone, output. Confirmed unless refused.
    Registra(0xA9, [this](const TBuffer& p, TCanalSimulador& c) {
        if (p.Estendido || !p.TemDados(3, 2)) {
            Rejeita(p, QStringLiteral("acionamento de porta curto"));
            return;
        }
        // Recorded before the refusal check, so refused actuations are listed too.
        AcionamentosPortas.append({p.LeByte(3), p.LeByte(4)});
        if (!RecusaPortas)
            Responde(c, 0x83, bytes({1}), p.Tamanho);
    });
    // The operator extension's command: extension index, action, packed
    // digits up to their end mark. Nothing is answered, but a broadcast
    // started or stopped is reported as the PBX reports it (0x99, 139).
    Registra(0x97, [this](const TBuffer& p, TCanalSimulador& c) {
        if (p.Estendido || !p.TemDados(3, 4)) {
            Rejeita(p, QStringLiteral("comando de terminal curto"));
            return;
        }
        // The broadcast start/stop (action 47) carries one byte, 1 or 0, not digits.
        if (p.LeByte(5) == AcaoDifusao) {
            // Any value other than 1 means stop.
            const quint8 estado = p.LeByte(6) == 1 ? 1 : 0;
            ComandosTerminal.append({p.LeWord(3), AcaoDifusao, QString::number(p.LeByte(6))});
            EstadoDifusao = estado;
            Responde(c, 0x99, DadosDifusao(), p.Tamanho);
            return;
        }
        // The digits run from byte 6 up to the last two frame bytes and must contain the 0xFF end
        // mark.
        const QByteArray digitos = p.Quadro().mid(6, p.Tamanho - 8);
        if (!digitos.contains(char(0xFF))) {
            Rejeita(p, QStringLiteral("comando de terminal sem a marca de fim"));
            return;
        }
        ComandosTerminal.append({p.LeWord(3), p.LeByte(5), TProgramacaoSimulada::DescompactaDigitos(digitos, 0)});
    });
    // Memory read [0, address, count, offset]: the answer echoes the request
    // and carries count bytes from address + offset.
    Registra(0xAB, [this](const TBuffer& p, TCanalSimulador& c) {
        if (p.Estendido || !p.TemDados(3, 5)) {
            Rejeita(p, QStringLiteral("leitura de memória curta"));
            return;
        }
        if (p.LeByte(3) != 0) {
            Rejeita(p, QStringLiteral("leitura de memória de tipo desconhecido"));
            return;
        }
        // The count is capped by MaximoLeituraMemoria so that the answer fits in one frame.
        const int n = p.LeByte(6);
        if (n > MaximoLeituraMemoria) {
            Rejeita(p, QStringLiteral("leitura de %1 bytes não cabe num quadro").arg(n));
            return;
        }
        // The five request bytes (3-7) are echoed at the start of the answer.
        QByteArray dados = p.Quadro().mid(3, 5);
        // Address and offset add with 16-bit wraparound, and so does each byte after them: 4 bytes
        // from 0xFFFE read 0xFFFE, 0xFFFF, 0 and 1.
        const quint16 inicio = quint16(p.LeWord(4) + p.LeByte(7));
        for (int i = 0; i < n; ++i)
            dados.append(char(memoria_[quint16(inicio + i)]));
        Responde(c, 0xAB, dados, p.Tamanho);
    });
    // Voice chip: start recording a slot, or stop (255). Nothing is answered.
    Registra(0xB1, [this](const TBuffer& p, TCanalSimulador&) {
        if (p.Estendido || !p.TemDados(3, 1)) {
            Rejeita(p, QStringLiteral("gravação de voz curta"));
            return;
        }
        const quint8 m = p.LeByte(3);
        // PararISD is accepted even though it lies beyond MensagensISD; it sets GravandoISD to -1
        // (stopped).
        if (m != PararISD && m >= MensagensISD) {
            Rejeita(p, QStringLiteral("mensagem de voz %1 fora do chip").arg(m));
            return;
        }
        ComandosISD.append(m);
        GravandoISD = m == PararISD ? -1 : m;
    });
}

QByteArray TSimuladorPabx::DadosDifusao() const
{
    // Report 139: state, total extensions, extensions reached (all while active, 0 otherwise),
    // 0xFFFF, then a 37-byte bitmap.
    const int total = int(RamaisDifusao.size());
    const int alcancados = EstadoDifusao == 1 ? total : 0;
    QByteArray d = bytes({139, EstadoDifusao, total >> 8, total, alcancados >> 8, alcancados, 0xFF, 0xFF});
    QByteArray mapa(37, '\0');   // 296 extensions, the first in the top bit
    if (EstadoDifusao == 1)
        for (const quint16 r : RamaisDifusao)
            if (r < 296)
                mapa[r / 8] = char(quint8(mapa[r / 8]) | (0x80 >> (r % 8)));
    return d + mapa;
}

void TSimuladorPabx::GravaMemoria(quint16 Endereco, QByteArrayView Bytes)
{
    // The address wraps at 16 bits, so a write past 0xFFFF continues at 0.
    for (qsizetype i = 0; i < Bytes.size(); ++i)
        memoria_[quint16(Endereco + i)] = quint8(Bytes[i]);
}

void TSimuladorPabx::Rejeita(const TBuffer& Pedido, const QString& Motivo)
{
    // The reason and the whole request in hex go both to Rejeitados and to the warning log.
    const QString linha = Motivo + QStringLiteral(": ") + QString::fromLatin1(Pedido.Quadro().toHex()).toUpper();
    Rejeitados.append(linha);
    qWarning().noquote() << "pbxsim:" << linha;
}

void TSimuladorPabx::TrataQuadro(const QByteArray& Quadro, TCanalSimulador& Canal)
{
    // A round trip counts from the last answer written to the next frame received, and only when
    // no answers are still queued.
    if (ultimaResposta_ != 0 && saidas_.empty()) {
        ++Tempos.Voltas;
        Tempos.VoltaNs += agoraNs() - ultimaResposta_;
    }
    // Cleared so that a single answer starts at most one round trip.
    ultimaResposta_ = 0;
    Recebidos.append(Quadro);
    emit QuadroRecebido(Quadro);
    // Ignored and silenced frames are still recorded and signalled above.
    if (IgnorarProximos > 0) {
        --IgnorarProximos;
        return;
    }
    if (Silencioso)
        return;
    TBuffer pedido(false, 0);
    // The frame is truncated to TamanhoMaximo before decoding; opcodes without a handler get no
    // answer.
    std::copy(Quadro.begin(), Quadro.begin() + qMin<qsizetype>(Quadro.size(), TBuffer::TamanhoMaximo),
              pedido.Bytes.begin());
    pedido.Decodifica();
    const auto r = respostas_.find(pedido.Opcode);
    if (r != respostas_.end() && r->second)
        r->second(pedido, Canal);
}

qint64 TSimuladorPabx::TempoLinha(int Bytes) const
{
    // Start bit, eight data bits, stop bit.
    return Baud > 0 ? qint64(Bytes) * 10 * 1000000000LL / Baud : 0;
}

void TSimuladorPabx::Responde(TCanalSimulador& Canal, quint8 Opcode, const QByteArray& Dados, int TamanhoPedido)
{
    const QByteArray quadro = MontaQuadro(Opcode, Dados);
    const qint64 agora = agoraNs();
    qint64 quando = agora + qint64(AtrasoMs) * 1000000;
    if (Baud > 0) {
        // The line time of both the request and the answer is reserved from whichever is later,
        // now or the end of the previous answer, so back-to-back answers queue behind one another.
        const qint64 inicio = qMax(agora, linhaLivre_);
        linhaLivre_ = inicio + TempoLinha(TamanhoPedido) + TempoLinha(int(quadro.size()));
        quando = qMax(quando, linhaLivre_);
    }
    Agenda({quadro, &Canal, quando});
}

void TSimuladorPabx::Agenda(Saida s)
{
    if (!saidas_.empty())
        s.Quando = qMax(s.Quando, saidas_.back().Quando);   // answers keep their order
    // An answer is written at once only if nothing is queued ahead of it and it is already due.
    if (const qint64 agora = agoraNs(); saidas_.empty() && s.Quando <= agora) {
        EscreveResposta(s, agora);
        return;
    }
    saidas_.push_back(std::move(s));
    ArmaRelogio();
}

void TSimuladorPabx::ArmaRelogio()
{
    if (timerFd_ < 0 || saidas_.empty())
        return;
    // At least 1 ns, since an all-zero it_value disarms a timerfd.
    const qint64 quando = qMax<qint64>(saidas_.front().Quando, 1);
    itimerspec t{};
    t.it_value.tv_sec = quando / 1000000000;
    t.it_value.tv_nsec = quando % 1000000000;
    timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &t, nullptr);
}

void TSimuladorPabx::Despeja()
{
    const qint64 agora = agoraNs();
    // Every due answer is written in order; the timer is then rearmed for the next one still
    // queued.
    while (!saidas_.empty() && saidas_.front().Quando <= agora) {
        Saida s = std::move(saidas_.front());
        saidas_.pop_front();
        EscreveResposta(s, agora);
    }
    ArmaRelogio();
}

void TSimuladorPabx::EscreveResposta(Saida& s, qint64 Agora)
{
    if (!s.Canal)
        return;
    Escreve(*s.Canal, s.Bytes);
    ++Tempos.Respostas;
    // Lateness against the scheduled time is summed, and the write time starts the next round trip
    // measurement.
    Tempos.AtrasoNs += Agora - s.Quando;
    ultimaResposta_ = agoraNs();
}

void TSimuladorPabx::ZeraTempos()
{
    Tempos = {};
    ultimaResposta_ = 0;
}

void TSimuladorPabx::Escreve(TCanalSimulador& Canal, QByteArray Bytes)
{
    // The prefix is matched from the opcode on: byte 3 after an extended header, byte 2 otherwise.
    // A chosen frame gets its last byte XORed with 0x55.
    const qsizetype opcode = !Bytes.isEmpty() && quint8(Bytes[0]) == TBuffer::CabecalhoEstendido ? 3 : 2;
    const bool escolhido = CorromperPrefixo.isEmpty() || Bytes.mid(opcode).startsWith(CorromperPrefixo);
    if (CorromperProximos > 0 && !Bytes.isEmpty() && escolhido) {
        --CorromperProximos;
        Bytes[Bytes.size() - 1] = char(Bytes.back() ^ 0x55);
    }
    Canal.Escreve(Bytes);
}

void TSimuladorPabx::Empurra(quint8 Opcode, const QByteArray& Dados)
{
    EmpurraBruto(MontaQuadro(Opcode, Dados));
}

void TSimuladorPabx::EmpurraEstendido(quint8 Opcode, const QByteArray& Dados, const QString& Origem,
                                      const QString& Destino)
{
    EmpurraBruto(MontaQuadroEstendido(Opcode, Dados, Origem, Destino));
}

void TSimuladorPabx::EmpurraBruto(const QByteArray& Bytes)
{
    // A copy is iterated, so channels attached or detached during a write do not disturb the loop;
    // channels that are not ready are skipped.
    const std::vector<TCanalSimulador*> canais = canais_;
    for (TCanalSimulador* c : canais)
        if (c->Pronto())
            Escreve(*c, Bytes);
}

QByteArray TSimuladorPabx::DadosEstadoRamal(quint16 Ramal, quint8 Estado, quint8 SubEstado, quint8 Linha,
                                            quint16 RamalA, quint8 Modo, quint8 CodigoPessoal)
{
    QByteArray d;
    const auto word = [&d](quint16 v) {
        d.append(char(v >> 8));
        d.append(char(v & 0xFF));
    };
    // Fifteen bytes: mode, state, busy flag (1 for any nonzero state), other party, line, 0x00FF,
    // 0, extension, a zero word, substate, personal code.
    d.append(char(Modo));
    d.append(char(Estado));
    d.append(char(Estado != 0 ? 1 : 0));
    word(RamalA);
    d.append(char(Linha));
    word(0x00FF);
    d.append(char(0));
    word(Ramal);
    word(0);
    d.append(char(SubEstado));
    d.append(char(CodigoPessoal));
    return d;
}

void TSimuladorPabx::EmpurraEstadoRamal(quint8 Opcode, quint16 Ramal, quint8 Estado, quint8 SubEstado, quint8 Linha,
                                       quint16 RamalA, quint8 Modo)
{
    QByteArray dados = DadosEstadoRamal(Ramal, Estado, SubEstado, Linha, RamalA, Modo);
    // Only the last state of each extension is kept, for ReportaEstados to replay.
    estadosRamais_[Ramal] = {Opcode, dados};
    Empurra(Opcode, dados);
}

void TSimuladorPabx::ReportaEstados()
{
    for (const auto& [ramal, estado] : estadosRamais_)
        Empurra(estado.first, estado.second);
    // Trunk states are replayed only once some trunk state has been set.
    if (troncosReportados_)
        Empurra(0x95, QByteArray(reinterpret_cast<const char*>(EstadoTroncos.data()), int(EstadoTroncos.size())));
}

QDateTime TSimuladorPabx::AgoraPabx()
{
    // With no clock set, the PBX clock starts at the program's clock with no shift.
    if (!baseRelogio_.isValid())
        DefineDesvio(0);
    return baseRelogio_.addMSecs(Clock::monotonicMs() - baseMonotonica_);
}

void TSimuladorPabx::DefineDesvio(int Segundos)
{
    baseRelogio_ = Clock::now().addSecs(Segundos);
    baseMonotonica_ = Clock::monotonicMs();
}

void TSimuladorPabx::EmpurraTronco(quint8 Tronco, quint8 Estado)
{
    // An out-of-range trunk changes nothing, but every trunk state is still pushed.
    if (Tronco < EstadoTroncos.size())
        EstadoTroncos[Tronco] = Estado;
    troncosReportados_ = true;
    Empurra(0x95, QByteArray(reinterpret_cast<const char*>(EstadoTroncos.data()), int(EstadoTroncos.size())));
}

QByteArray TSimuladorPabx::Bilhete(quint8 Tipo, quint16 Ramal, quint8 Tronco, const QString& Numero, bool NaoAtendida,
                                   const QDateTime& Inicio, int DuracaoSegundos)
{
    // Frame bytes 4 to 36.
    QByteArray d;
    d.append(char(0));
    d.append(char(Tipo));
    d.append(char(Ramal >> 8));
    d.append(char(Ramal & 0xFF));
    d.append(char(Tronco));
    QByteArray numero(10, char(0xFF));
    // Type 1 stores the other extension's index as a word; other types store the number packed, up
    // to 10 bytes, padded with 0xFF.
    if (Tipo == 1) {
        const quint16 outro = quint16(Numero.toUInt());
        numero[0] = char(outro >> 8);
        numero[1] = char(outro & 0xFF);
    } else {
        const QByteArray bcd = CompactaDigitos(Numero).left(10);
        numero.replace(0, bcd.size(), bcd);
    }
    d.append(numero);
    d.append(NaoAtendida ? 'N' : ' ');
    const QDate data = Inicio.date();
    const QTime hora = Inicio.time();
    d.append(char(data.day()));
    d.append(char(data.month()));
    d.append(char(data.year() - 2000));
    d.append(char(0));
    d.append(char(hora.hour()));
    d.append(char(hora.minute()));
    d.append(char(hora.second()));
    d.append(char(0));
    // The duration is split into hours, minutes and seconds: 3725 s gives 1, 2 and 5.
    d.append(char(DuracaoSegundos / 3600));
    d.append(char((DuracaoSegundos / 60) % 60));
    d.append(char(DuracaoSegundos % 60));
    d.append(char(0));
    d.append(char(255));
    // Logical numbers are PrimeiroRamal plus the index; the other party's number is filled only
    // for type 1, otherwise it is 0.
    const quint16 logico = quint16(PrimeiroRamal + Ramal);
    d.append(char(logico >> 8));
    d.append(char(logico & 0xFF));
    const quint16 outroLogico = Tipo == 1 ? quint16(Numero.toUInt() + PrimeiroRamal) : 0;
    d.append(char(outroLogico >> 8));
    d.append(char(outroLogico & 0xFF));
    return d;
}
