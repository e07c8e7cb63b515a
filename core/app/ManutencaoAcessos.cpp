#include "core/app/ManutencaoAcessos.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"

TManutencaoAcessos& ManutencaoAcessos()
{
    static TManutencaoAcessos m;
    return m;
}

TManutencaoAcessos::TManutencaoAcessos()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { Passo(); });
}

void TManutencaoAcessos::Liga()
{
    if (Vek && Vek->LigarAcessos)
        timer_.start(3000);
}

void TManutencaoAcessos::Passo()
{
    // The access-control device needs nothing sent to stay awake: the timer
    // only watches the option.
    if (Vek && Vek->LigarAcessos)
        return;
    timer_.stop();
    Mensagens().warn(QStringLiteral("O sistema parou com a função: manter o controle de acesso ligado.\r\nO sistema "
                                    "continuará conectado mas somente para receber informações."));
}
