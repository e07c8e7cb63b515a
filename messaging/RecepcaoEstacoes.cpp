#include "RecepcaoEstacoes.h"

#include "core/link/Buffer.h"
#include "core/link/ComunicacaoRede.h"
#include "core/util/Util.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QUdpSocket>

#include <utility>

namespace {

// A station of the messaging's list speaks from this address (an instance
// of this computer too).
bool estacaoConhecida(const QString& Endereco)
{
    const TModeloKiv* m = ModeloKiv();
    if (!m)
        return false;
    for (int i = 0; i < m->Clientes.Count(); ++i)
        if (IPDaEstacao(m->Clientes.Item(i)->Endereco) == Endereco)
            return true;
    return false;
}

} // namespace

TRecepcaoEstacoes::TRecepcaoEstacoes(QUdpSocket& Socket, TComunicacaoRede& Link, QStringList& Log, QObject* Parent)
    : QObject(Parent), socket_(Socket), link_(Link), log_(Log)
{
    connect(&socket_, &QUdpSocket::readyRead, this, &TRecepcaoEstacoes::Turno);
    link_.AntesDeReabrir = [self = QPointer<TRecepcaoEstacoes>(this)] {
        if (self)
            self->EntregaTudo();
    };
    connect(&socket_, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState estado) {
        if (estado == QAbstractSocket::BoundState) {
            ajustaBuffer();
        } else if (estado == QAbstractSocket::UnconnectedState) {
            // The link stopped: what waited was for it.
            fila_.Limpa();
        }
    });
    if (socket_.state() == QAbstractSocket::BoundState)
        ajustaBuffer();
    // The socket may stop telling of datagrams (it tells again only after a
    // read): a look each second reads what waits, so the station link never
    // goes deaf.
    verifica_.setInterval(1000);
    connect(&verifica_, &QTimer::timeout, this, [this] {
        if (socket_.state() == QAbstractSocket::BoundState && !proximo_.isActive() && socket_.hasPendingDatagrams())
            Turno();
    });
    verifica_.start();
    proximo_.setSingleShot(true);
    connect(&proximo_, &QTimer::timeout, this, &TRecepcaoEstacoes::Turno);
}

void TRecepcaoEstacoes::ajustaBuffer()
{
    socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, BufferSistema);
    const int obtido = socket_.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    if (obtido < BufferSistema)
        qCInfo(lcEstacoes, "buffer de recepção das estações: %d bytes de %d pedidos (net.core.rmem_max)", obtido,
               BufferSistema);
}

int TRecepcaoEstacoes::esvazia(qint64 Agora)
{
    int lidos = 0;
    while (lidos < MaximoLidosPorTurno && socket_.hasPendingDatagrams()) {
        // Read into a buffer of its own: one dropped costs no allocation.
        char dados[TBuffer::TamanhoMaximo];
        QHostAddress remetente;
        const qint64 tamanho = socket_.readDatagram(dados, sizeof dados, &remetente);
        ++lidos;
        if (tamanho < 0)
            continue;
        ++lidos_;
        const TCotaRecepcao::Vez vez = cota_.Aceita(Agora, remetente.toIPv4Address(), [&remetente] {
            return estacaoConhecida(TComunicacaoRede::Texto(remetente));
        });
        if (vez == TCotaRecepcao::Vez::Descarta)
            continue;
        const bool conhecido = vez == TCotaRecepcao::Vez::Conhecido;
        // A full queue gives up one datagram, of whoever holds the most.
        if (fila_.Adiciona({QByteArray(dados, int(tamanho)), remetente, conhecido}) > 0)
            cota_.Descarta();
    }
    return lidos;
}

void TRecepcaoEstacoes::entrega(const TFilaEstacoes::Datagrama& D, QString& Erro)
{
    try {
        // This computer's own address too: another instance of the program
        // may run here. The station messages know their own by its number.
        link_.RecebeDados(D.Dados, TComunicacaoRede::Texto(D.Remetente), true);
    } catch (...) {
        Erro = exceptionMessage(std::current_exception());
    }
}

void TRecepcaoEstacoes::Turno()
{
    proximo_.stop();
    const bool olhadaPosterior = std::exchange(olhadaAgendada_, false);
    ++turnos_;
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    const int lidos = esvazia(agora);
    // A bounded share of the turn goes to handling what waits.
    QElapsedTimer turno;
    turno.start();
    QString erro;
    for (int entregues = 0; !fila_.Vazia() && TCotaRecepcao::ContinuaTurno(entregues, turno.elapsed()); ++entregues)
        entrega(fila_.Retira(), erro);
    registraDescartados(agora);
    if (!fila_.Vazia() || socket_.hasPendingDatagrams()) {
        proximo_.start(0);
    } else if (lidos == 0 && !olhadaPosterior) {
        // Told of datagrams a turn of its own had already read: the socket
        // then tells of no more until one is read, so a look a moment later
        // reads what a flood brings meanwhile. One look only: an idle socket
        // is not polled.
        olhadaAgendada_ = true;
        proximo_.start(5);
    }
    avisa(erro);
}

void TRecepcaoEstacoes::EntregaTudo()
{
    proximo_.stop();
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    // One emptying reads more than the system's buffer holds.
    esvazia(agora);
    QString erro;
    while (!fila_.Vazia())
        entrega(fila_.Retira(), erro);
    registraDescartados(agora);
    avisa(erro);
}

void TRecepcaoEstacoes::registraDescartados(qint64 Agora)
{
    if (const int n = cota_.DescartadosARegistrar(Agora))
        log_.append(HoraAtualTexto()
                    + QStringLiteral(": Mensagens de estação descartadas por excesso: %1 (mais de %2 por segundo)")
                          .arg(n)
                          .arg(TCotaRecepcao::PorSegundo));
}

void TRecepcaoEstacoes::avisa(const QString& Erro)
{
    // A failure is shown after the turn, one box at a time: a box opened
    // while reading would stop the reading until it closed.
    if (!Erro.isEmpty() && !avisoAberto_) {
        avisoAberto_ = true;
        QTimer::singleShot(0, this, [this, Erro] {
            Mensagens().error(QStringLiteral("Erro na comunicação de rede.\r\nErro: ") + Erro);
            avisoAberto_ = false;
        });
    }
}
