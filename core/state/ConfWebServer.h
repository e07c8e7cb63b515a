#pragma once
#include <QString>

// Web-server settings (subkey "\WebServer").
struct TRConfWebServer {
    int Porta = 81;
    bool Ativo = false;
    QString Caminho = QStringLiteral("WebSite");
    QString Index = QStringLiteral("index.htm");
    // Only the settings file holds these: the listening address (loopback
    // unless set), the TLS certificate and key (PEM files; both set: HTTPS)
    // and the minutes a web login lives unused.
    QString Endereco = QStringLiteral("127.0.0.1");
    QString Certificado;
    QString ChaveCertificado;
    int MinutosSessao = 30;

    bool operator==(const TRConfWebServer&) const = default;
};
