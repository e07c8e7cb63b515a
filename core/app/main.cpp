#include "core/app/programa/Programa.h"
#include "core/app/ui/SinaisEncerramento.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ui/WidgetMessages.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    if (const std::optional<int> auxiliar = ExecutaComoAuxiliar(argc, argv))
        return *auxiliar;
    Clock::fixSystemZone();
    QApplication app(argc, argv);
    PreparaAplicacao();
    UsaProgramaComoAuxiliar(QApplication::applicationFilePath());
    WidgetMessages mensagens;
    setMessageService(&mensagens);
    TSinaisEncerramento sinais;

    TPrograma programa(QApplication::arguments());
    // The session ends: the settings are kept; nothing is asked, and no box
    // (a failed save, say) may hold the exit; the boxes already open close
    // with the event loops.
    const auto encerra = [&programa] { programa.EncerraSemPerguntas(); };
    QObject::connect(&sinais, &TSinaisEncerramento::Encerrar, &app, encerra);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [encerra](QSessionManager&) { encerra(); });
    const TPrograma::Inicio inicio = programa.Inicia();
    if (inicio != TPrograma::Inicio::Pronto)
        return TPrograma::CodigoSaida(inicio);
    return app.exec();
}
