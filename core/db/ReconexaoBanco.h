#pragma once
#include "core/db/BancoDados.h"

#include <QObject>
#include <QString>
#include <QTimer>

// Watches the BASEVEK connection once it is open. A connection that was lost
// (a server restarted, a network cut, a server that stopped answering) is
// opened again by itself, first after PrimeiraEsperaMs and then at doubling
// intervals up to MaximaEsperaMs; each change is told through Estado, for the
// status bar. A connection closed on purpose (FechaBanco) is left alone. A
// connection the start could not open is tried in the same way (VigiaFechada).
// A PostgreSQL server is first tried from a thread of its own (a server that
// does not answer holds that thread, never the caller's), and the connection
// is opened again on the caller's thread only once the server let one in.
class TReconexaoBanco : public QObject {
    Q_OBJECT
public:
    static constexpr int VerificacaoMs = 2000;
    static constexpr int PrimeiraEsperaMs = 1000;
    static constexpr int MaximaEsperaMs = 60000;

    ~TReconexaoBanco() override;

    // Starts watching the connection opened on pasta and config.
    void Vigia(const QString& Pasta, const ConfigBanco& Config);
    // Starts watching a connection that could not be opened on pasta and
    // config (the start went on without its database): tried as a lost one.
    void VigiaFechada(const QString& Pasta, const ConfigBanco& Config);
    void Para();
    bool Reconectando() const { return perdida_; }
    // What the engine said at the last failed attempt to open the connection
    // again; empty before the first attempt and once it is back.
    const QString& UltimoErro() const { return erro_; }
    // Checks the connection now (the timer does it every VerificacaoMs).
    void Verifica();

signals:
    // The text for the status bar; empty when the database is back and nothing needs saying.
    void Estado(const QString& Texto);
    // The watch opened the connection (again, or for the first time).
    void Reaberta();

private:
    void tenta();
    // The server let a connection in (erro empty), or why not: from the
    // attempt numbered vez.
    void experimentado(quint64 vez, const QString& erro);
    void reabre();
    void falhou(const QString& erro);

    QString pasta_;
    ConfigBanco config_;
    QTimer verificacao_;
    QTimer tentativa_;
    bool vigiando_ = false;
    bool perdida_ = false;
    int esperaMs_ = PrimeiraEsperaMs;
    QString erro_;
    // The attempt on its thread; a newer number makes an older answer moot.
    bool experimentando_ = false;
    quint64 vez_ = 0;
};

TReconexaoBanco& ReconexaoBanco();
