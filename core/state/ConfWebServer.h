#pragma once
#include <QString>

// Web-server settings (subkey "\WebServer").
struct TRConfWebServer {
    int Porta = 81;
    bool Ativo = false;
    QString Caminho = QStringLiteral("WebSite");
    QString Index = QStringLiteral("index.htm");

    bool operator==(const TRConfWebServer&) const = default;
};
