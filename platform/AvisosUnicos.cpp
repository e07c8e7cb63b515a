/*
 * Holds one process-wide queue of notices and shows them one at a time through Mensagens().inform
 * when nothing is open. A new notice first drops any waiting one of its group. While the program
 * is busy, a 250 ms timer, made once under the application object, retries until the queue empties
 * and then stops.
 */
#include "AvisosUnicos.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

struct Pendentes {
    std::vector<std::pair<QString, QString>> avisos;   // group, text; oldest first
    std::function<bool()> modalAberta;
    QPointer<QTimer> espera;
    bool mostrando = false;
};

Pendentes& pendentes()
{
    static Pendentes p;
    return p;
}

bool ocupado()
{
    const Pendentes& p = pendentes();
    return p.mostrando || (p.modalAberta && p.modalAberta());
}

void mostraPendentes()
{
    Pendentes& p = pendentes();
    while (!p.avisos.empty() && !ocupado()) {
        const QString texto = p.avisos.front().second;
        p.avisos.erase(p.avisos.begin());
        // Set while a box is open, so that a notice queued from inside it waits in the queue
        // rather than showing over it.
        p.mostrando = true;
        Mensagens().inform(texto);
        p.mostrando = false;
    }
    if (p.avisos.empty() && p.espera)
        p.espera->stop();
}

} // namespace

void AvisaQuandoLivre(const QString& Grupo, const QString& Texto)
{
    Pendentes& p = pendentes();
    std::erase_if(p.avisos, [&](const auto& a) { return a.first == Grupo; });
    p.avisos.emplace_back(Grupo, Texto);
    if (!ocupado() || !QCoreApplication::instance()) {
        mostraPendentes();
        return;
    }
    if (!p.espera) {
        p.espera = new QTimer(QCoreApplication::instance());
        p.espera->setInterval(250);
        QObject::connect(p.espera, &QTimer::timeout, [] { mostraPendentes(); });
    }
    p.espera->start();
}

void DefineJanelaModalAberta(std::function<bool()> Aberta)
{
    pendentes().modalAberta = std::move(Aberta);
}
