#include "records/events/FilaEventos.h"
#include "records/events/Eventos.h"
#include "terminal/live/AvisosTerminal.h"

#include <QCoreApplication>
#include <QPointer>

TFilaEventos::TFilaEventos(QObject* parent) : QObject(parent)
{
    espera_.setSingleShot(true);
    espera_.setInterval(EsperaMs);
    connect(&espera_, &QTimer::timeout, this, &TFilaEventos::Descarrega);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TFilaEventos::Descarrega);
}

TFilaEventos::~TFilaEventos()
{
    Descarrega();
}

void TFilaEventos::Acrescenta(const TEvento& e)
{
    pendentes_.push_back(e);
    if (int(pendentes_.size()) >= MaximoLote)
        Descarrega();
    else if (!espera_.isActive())
        espera_.start();
}

void TFilaEventos::Descarrega()
{
    espera_.stop();
    if (pendentes_.empty())
        return;
    // Taken out first: what the hooks below read or queue starts a new batch.
    std::vector<TEvento> lote;
    lote.swap(pendentes_);
    if (ProtegeTerminal(QStringLiteral("Erro ao Salvar a Evento. Erro:"), [&] { InsereEventos(lote); }))
        for (const TEvento& e : lote)
            PublicaEventoSalvo(e);
    if (GanchosEventos().AtualizaJanelas)
        GanchosEventos().AtualizaJanelas();
}

namespace {
QPointer<TFilaEventos>& filaDaAplicacao()
{
    static QPointer<TFilaEventos> fila;
    return fila;
}
} // namespace

TFilaEventos* FilaEventos()
{
    QPointer<TFilaEventos>& fila = filaDaAplicacao();
    if (!fila && QCoreApplication::instance())
        fila = new TFilaEventos(QCoreApplication::instance());
    return fila;
}

void DescarregaFilaEventos()
{
    if (TFilaEventos* f = filaDaAplicacao())
        f->Descarrega();
}
