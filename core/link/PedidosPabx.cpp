/*
 * Keeps the PBX requests waiting for an acknowledgement in a map keyed by frame number. Acompanha
 * adds a request and starts the check timer. Responde and Escreveu look a request up when the link
 * reports an answer or a write. The timer's Verifica gives up the requests whose frame the link no
 * longer holds, and stops the timer once the map is empty. PedidosPabx returns one shared
 * instance.
 */
#include "PedidosPabx.h"

#include "ComandosLink.h"

#include <QCoreApplication>
#include <QTimer>
#include <vector>

TPedidosPabx::TPedidosPabx()
{
    NaFila = [](quint64 numero) { return NaFilaPabx(numero); };
}

TPedidosPabx::~TPedidosPabx()
{
    delete verificacao_.data();
}

void TPedidosPabx::Acompanha(quint64 Numero, TPedidoPabx Pedido)
{
    pedidos_[Numero] = std::move(Pedido);
    AgendaVerificacao();
}

bool TPedidosPabx::Responde(quint64 Numero, const TBuffer& Resposta)
{
    const auto it = pedidos_.find(Numero);
    if (it == pedidos_.end())
        return false;
    // A copy: the answer may follow or forget other requests meanwhile.
    const auto respondido = it->second.Respondido;
    if (respondido)
        respondido(Resposta);
    pedidos_.erase(Numero);
    return true;
}

void TPedidosPabx::Escreveu(quint64 Numero)
{
    const auto it = pedidos_.find(Numero);
    if (it != pedidos_.end() && it->second.Escrito)
        it->second.Escrito();
}

void TPedidosPabx::Verifica()
{
    std::vector<std::function<void()>> abandonados;
    for (auto it = pedidos_.begin(); it != pedidos_.end();) {
        // Without a NaFila, every request counts as gone from the link and is given up on this
        // check.
        if (NaFila && NaFila(it->first)) {
            ++it;
            continue;
        }
        if (it->second.Abandonado)
            abandonados.push_back(std::move(it->second.Abandonado));
        it = pedidos_.erase(it);
    }
    // Called once the map is settled: a request given up is often sent again.
    for (const auto& abandonado : abandonados)
        abandonado();
    if (pedidos_.empty() && verificacao_)
        verificacao_->stop();
}

void TPedidosPabx::Limpa()
{
    pedidos_.clear();
    if (verificacao_)
        verificacao_->stop();
}

void TPedidosPabx::AgendaVerificacao()
{
    if (!verificacao_) {
        // Belongs to the application, whose event loop runs it.
        if (!QCoreApplication::instance())
            return;
        verificacao_ = new QTimer(QCoreApplication::instance());
        verificacao_->setInterval(IntervaloVerificacao);
        QObject::connect(verificacao_, &QTimer::timeout, [this] { Verifica(); });
    }
    if (!verificacao_->isActive())
        verificacao_->start();
}

TPedidosPabx& PedidosPabx()
{
    static TPedidosPabx pedidos;
    return pedidos;
}
