#pragma once
#include <QStringList>
#include <QtGlobal>
#include <functional>

// What Carga writes to the log (every category, every level), in order.
inline QStringList RastroDe(const std::function<void()>& Carga)
{
    static QStringList* destino = nullptr;
    QStringList rastro;
    destino = &rastro;
    const QtMessageHandler anterior =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { destino->append(m); });
    Carga();
    qInstallMessageHandler(anterior);
    destino = nullptr;
    return rastro;
}
