/*
 * Keeps the BASEVEK connection open with two timers. Verifica runs every VerificacaoMs; when it
 * finds the connection broken it marks it lost and arms the single-shot tentativa_. tenta then
 * either reopens at once or, for PostgreSQL, probes the server on a detached thread whose answer
 * comes back queued to experimentado. Each attempt ends in reabre or falhou, and falhou re-arms
 * the timer with a doubled wait. vez_ numbers the attempts so a late answer from a superseded
 * probe is ignored.
 */
#include "core/db/ReconexaoBanco.h"
#include "platform/VekError.h"

#include <QSqlDatabase>
#include <mutex>
#include <thread>

namespace {

// The watch an attempt's thread answers to, while it lives: the thread
// outlives it when the program ends during an attempt.
std::mutex destinoMutex;
// The watcher a probe thread posts its answer to; read and written only under destinoMutex, and
// cleared by the destructor so a thread that finishes late posts nothing.
TReconexaoBanco* destino = nullptr;

} // namespace

TReconexaoBanco& ReconexaoBanco()
{
    // Function-local static, created on the first call and shared by every caller.
    static TReconexaoBanco r;
    return r;
}

TReconexaoBanco::~TReconexaoBanco()
{
    std::lock_guard trava(destinoMutex);
    if (destino == this)
        destino = nullptr;
}

void TReconexaoBanco::Vigia(const QString& Pasta, const ConfigBanco& Config)
{
    {
        std::lock_guard trava(destinoMutex);
        destino = this;
    }
    // Raising vez_ turns any probe still running for an earlier watch into a stale answer.
    ++vez_;
    experimentando_ = false;
    pasta_ = Pasta;
    config_ = Config;
    vigiando_ = true;
    perdida_ = false;
    esperaMs_ = PrimeiraEsperaMs;
    erro_.clear();
    if (!verificacao_.isActive()) {
        verificacao_.setInterval(VerificacaoMs);
        // Para stops verificacao_, so a later Vigia runs this setup again; UniqueConnection keeps
        // the slots from being connected twice.
        connect(&verificacao_, &QTimer::timeout, this, &TReconexaoBanco::Verifica, Qt::UniqueConnection);
        tentativa_.setSingleShot(true);
        connect(&tentativa_, &QTimer::timeout, this, &TReconexaoBanco::tenta, Qt::UniqueConnection);
        verificacao_.start();
    }
}

void TReconexaoBanco::VigiaFechada(const QString& Pasta, const ConfigBanco& Config)
{
    Vigia(Pasta, Config);
    perdida_ = true;
    // Integer seconds: the first wait of 1000 ms reads as 1 s.
    emit Estado(QStringLiteral("Banco de dados fora do ar. Nova tentativa em %1 s.").arg(esperaMs_ / 1000));
    tentativa_.start(esperaMs_);
}

void TReconexaoBanco::Para()
{
    vigiando_ = false;
    perdida_ = false;
    erro_.clear();
    ++vez_;
    experimentando_ = false;
    verificacao_.stop();
    tentativa_.stop();
}

void TReconexaoBanco::Verifica()
{
    if (!vigiando_ || perdida_)
        return;
    // Closed on purpose: the connection is gone, not broken.
    if (!QSqlDatabase::contains(BASEVEK) || BancoAberto())
        return;
    perdida_ = true;
    esperaMs_ = PrimeiraEsperaMs;
    erro_.clear();
    emit Estado(QStringLiteral("Conexão com o banco de dados perdida. Reconectando..."));
    tentativa_.start(esperaMs_);
}

void TReconexaoBanco::tenta()
{
    if (!perdida_ || experimentando_)
        return;
    if (config_.Motor != MotorBanco::PostgreSQL) {
        reabre();
        return;
    }
    experimentando_ = true;
    // The thread works on its own copy of config_ and on this attempt's number.
    const quint64 vez = ++vez_;
    std::thread([config = config_, vez] {
        const QString erro = ExperimentaServidor(config);
        std::lock_guard trava(destinoMutex);
        // Posting while holding the mutex keeps the destructor from finishing between reading
        // destino and queueing the call.
        if (TReconexaoBanco* r = destino)
            QMetaObject::invokeMethod(r, [r, vez, erro] { r->experimentado(vez, erro); }, Qt::QueuedConnection);
    }).detach();
}

void TReconexaoBanco::experimentado(quint64 vez, const QString& erro)
{
    // An answer is dropped when Para, Vigia or a newer attempt has raised vez_ since it started,
    // or when the connection is no longer lost.
    if (vez != vez_ || !perdida_)
        return;
    experimentando_ = false;
    if (!erro.isEmpty()) {
        falhou(erro);
        return;
    }
    reabre();
}

void TReconexaoBanco::reabre()
{
    QString erro;
    try {
        FechaBanco();
        AbreBanco(pasta_, config_);
    } catch (const VekError& e) {
        erro = e.message().simplified();
    }
    // Success needs both: no VekError from the reopen and a connection that reports itself open.
    if (erro.isEmpty() && BancoAberto()) {
        erro_.clear();
        perdida_ = false;
        esperaMs_ = PrimeiraEsperaMs;
        emit Estado(QStringLiteral("Banco de dados reconectado."));
        emit Reaberta();
        return;
    }
    falhou(erro);
}

void TReconexaoBanco::falhou(const QString& erro)
{
    erro_ = erro;
    // Worked waits: Verifica resets to 1000, so successive failures wait 2000, 4000, 8000, 16000,
    // 32000 and then 60000 ms every time after.
    esperaMs_ = qMin(esperaMs_ * 2, MaximaEsperaMs);
    emit Estado(QStringLiteral("Banco de dados fora do ar. Nova tentativa em %1 s.").arg(esperaMs_ / 1000)
                + (erro.isEmpty() ? QString() : QStringLiteral(" Erro: ") + erro));
    tentativa_.start(esperaMs_);
}
