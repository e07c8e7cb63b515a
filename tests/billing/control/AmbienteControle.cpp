/*
 * Sets up a test environment for call control. It swaps the global call list for its own list,
 * pins the clock to `agora`, records cuts instead of sending them, and lets the test answer
 * whether a request is queued. The destructor restores each of these.
 */
#include "AmbienteControle.h"
#include "billing/CortesChamadas.h"
#include "billing/ListaControles.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/PedidosPabx.h"
#include "platform/Clock.h"

// anterior_ keeps the previous global list so the destructor can put it back.
AmbienteControle::AmbienteControle() : anterior_(ListaChamadas), servicos_(TServicosChamada{})
{
    ListaChamadas = &lista_;
    agora = QDateTime(QDate(2024, 12, 11), QTime(10, 0));
    Clock::setSource([this] { return agora; });
    TCortesChamadas& c = CortesChamadas();
    c.Limpa();
    // Returns nullopt while linkAceita is false. Otherwise it records the extension and returns 1,
    // 2, …, also stored in ultimo.
    c.Envia = [this](quint16 ramal) -> std::optional<quint64> {
        if (!linkAceita)
            return std::nullopt;
        enviados.push_back(ramal);
        ultimo = ++numero_;
        return ultimo;
    };
    PedidosPabx().Limpa();
    PedidosPabx().NaFila = [this](quint64) { return naFila; };
}

AmbienteControle::~AmbienteControle()
{
    CortesChamadas() = TCortesChamadas();
    PedidosPabx().Limpa();
    PedidosPabx().NaFila = [](quint64 n) { return NaFilaPabx(n); };
    Clock::setSource({});
    ListaChamadas = anterior_;
    ListaControles = std::make_unique<TListaControles>();
}

TChamada& AmbienteControle::Chamada(quint8 tipo, quint16 ramal, const QDateTime& inicio, const QString& numero)
{
    auto c = std::make_unique<TChamada>();
    c->DefineTipo(tipo);
    c->Ramal = ramal;
    c->Tronco = 0;
    c->Numero = numero;
    c->Data = inicio.date();
    c->Hora = inicio.time();
    return *lista_.AdicionaChamada(std::move(c));
}

// Needs at least one accepted Envia first, because ultimo is dereferenced.
void AmbienteControle::ConfirmaUltimo()
{
    TBuffer resposta(false, 0x83);
    PedidosPabx().Responde(*ultimo, resposta);
}

// Builds a rule that applies Monday to Friday, Saturday and Sunday.
TControle RegraVazia()
{
    TControle r;
    r.SEG_SEXTA = r.SABADO = r.DOMINGO = true;
    return r;
}
