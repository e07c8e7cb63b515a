#include "core/db/ReconexaoBanco.h"
#include "platform/VekError.h"

#include <QSqlDatabase>

TReconexaoBanco& ReconexaoBanco()
{
    static TReconexaoBanco r;
    return r;
}

void TReconexaoBanco::Vigia(const QString& Pasta, const ConfigBanco& Config)
{
    pasta_ = Pasta;
    config_ = Config;
    vigiando_ = true;
    perdida_ = false;
    esperaMs_ = PrimeiraEsperaMs;
    erro_.clear();
    if (!verificacao_.isActive()) {
        verificacao_.setInterval(VerificacaoMs);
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
    emit Estado(QStringLiteral("Banco de dados fora do ar. Nova tentativa em %1 s.").arg(esperaMs_ / 1000));
    tentativa_.start(esperaMs_);
}

void TReconexaoBanco::Para()
{
    vigiando_ = false;
    perdida_ = false;
    erro_.clear();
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
    if (!perdida_)
        return;
    QString erro;
    try {
        FechaBanco();
        AbreBanco(pasta_, config_);
    } catch (const VekError& e) {
        erro = e.message().simplified();
    }
    erro_ = erro;
    if (erro.isEmpty() && BancoAberto()) {
        perdida_ = false;
        esperaMs_ = PrimeiraEsperaMs;
        emit Estado(QStringLiteral("Banco de dados reconectado."));
        emit Reaberta();
        return;
    }
    esperaMs_ = qMin(esperaMs_ * 2, MaximaEsperaMs);
    emit Estado(QStringLiteral("Banco de dados fora do ar. Nova tentativa em %1 s.").arg(esperaMs_ / 1000)
                + (erro.isEmpty() ? QString() : QStringLiteral(" Erro: ") + erro));
    tentativa_.start(esperaMs_);
}
