#include "terminal/live/ChamadasPendentes.h"
#include "terminal/Chamadas.h"
#include "terminal/live/AvisosTerminal.h"

TChamadasPendentes::TChamadasPendentes()
{
    timer_.setInterval(RetentativaMs);
    connect(&timer_, &QTimer::timeout, this, [this] { TentaNovamente(); });
}

TChamadasPendentes::~TChamadasPendentes() = default;

TChamadasPendentes& ChamadasPendentes()
{
    static TChamadasPendentes p;
    return p;
}

void TChamadasPendentes::Armazena(std::unique_ptr<TChamada> Chamada)
{
    if (Chamada)
        fila_.push_back(std::move(Chamada));
    TentaNovamente();
}

void TChamadasPendentes::TentaNovamente()
{
    while (!fila_.empty()) {
        QStringList falhas;
        const TResultadoArmazenamento r = ArmazenaChamada(*fila_.front(), falhas);
        if (r == TResultadoArmazenamento::Falhou) {
            // Reported once per outage; the call waits for the database.
            if (!avisado_)
                AvisaTerminal(falhas.join(QStringLiteral("\r\n"))
                              + QStringLiteral("\r\nA chamada fica guardada e será salva quando o banco voltar."));
            avisado_ = true;
            if (!timer_.isActive())
                timer_.start();
            return;
        }
        for (const QString& f : falhas)
            AvisaTerminal(f);
        fila_.erase(fila_.begin());
    }
    avisado_ = false;
    timer_.stop();
}
