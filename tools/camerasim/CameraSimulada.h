#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A CCTV device on loopback for tests and for trying the program: it serves
// JPEG snapshots at the devices' snapshot paths ("/Streaming/channels/N01/picture",
// also under "/ISAPI"), asks for Basic credentials when it has a user, and can
// answer with an error page, an HTML page, late, or never.
class TCameraSimulada : public QObject {
    Q_OBJECT
public:
    enum class Modo { Normal, Erro500, Html, Lento, Mudo };

    explicit TCameraSimulada(QObject* parent = nullptr);
    ~TCameraSimulada() override;

    // Listens on 127.0.0.1 (port 0: any free one); false when it cannot.
    bool Inicia(quint16 Porta = 0);
    quint16 Porta() const { return servidor_.serverPort(); }

    Modo ModoResposta = Modo::Normal;
    int AtrasoMs = 3000;            // Lento
    QSize Tamanho{640, 480};        // of the snapshots
    QString Usuario;                // empty: no credentials asked
    QString Senha;

    int Pedidos() const { return pedidos_; }
    // The request line and Authorization header of the last request.
    const QByteArray& UltimaLinha() const { return ultimaLinha_; }
    const QByteArray& UltimaAutorizacao() const { return ultimaAutorizacao_; }

    // The snapshot of camera Numero (a coloured picture naming it).
    QByteArray Snapshot(int Numero) const;

private:
    void novaConexao();
    void leu(QTcpSocket* s);
    void responde(QTcpSocket* s, const QByteArray& linha, const QByteArray& autorizacao);

    QTcpServer servidor_;
    QHash<QTcpSocket*, QByteArray> recebidos_;
    int pedidos_ = 0;
    QByteArray ultimaLinha_;
    QByteArray ultimaAutorizacao_;
};
