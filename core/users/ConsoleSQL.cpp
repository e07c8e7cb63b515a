/*
 * Runs one typed statement at a time on a background reader and logs how it ended. Executa reads
 * the program's session settings on this thread, arms a fresh shared interruption and a one-shot
 * timer, then hands the converted text to TLeituraAoFundo. recebe gets the rows or the error back,
 * stops the timer, drops the interruption and writes the log line. para keeps the first reason a
 * run was stopped, so recebe logs that reason instead of the engine's error.
 */
#include "core/users/ConsoleSQL.h"

#include "core/db/ConverteSQL.h"
#include "core/db/InterrupcaoConsulta.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"

#include <QAtomicInt>

namespace {

// Doubles each single quote and wraps the text in quotes, so O'Brien is logged as 'O''Brien'.
QString literalConsole(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// A process-wide counter gives each console its own connection name: BASEVEK_CONSOLE_0, then
// BASEVEK_CONSOLE_1.
QString nomeConexao()
{
    static QAtomicInt contador;
    return QStringLiteral("BASEVEK_CONSOLE_%1").arg(contador.fetchAndAddRelaxed(1));
}

} // namespace

TConsoleSQL::TConsoleSQL(TLimitesConsole Limites)
    : limites_(Limites)
    , modelo_(std::make_unique<TRegistrosConsulta>())
    , leitura_(std::make_unique<TLeituraAoFundo>(nomeConexao()))
{
    prazo_.setSingleShot(true);
    connect(&prazo_, &QTimer::timeout, this, [this] { para(Motivo::Tempo); });
}

TConsoleSQL::~TConsoleSQL()
{
    para(Motivo::Fechado);
    // Reset here, before the other members go, so the reader's thread ends first.
    leitura_.reset();
}

bool TConsoleSQL::Permitido()
{
    // Where the options window lets the database folder be changed.
    return VerificaPermissao(DireitoConfiguracoes, AcaoAlterar);
}

void TConsoleSQL::Executa(const QString& Texto)
{
    if (Texto.isEmpty() || EmExecucao()) {
        return;
    }
    modelo_->Limpa();
    log_ << QStringLiteral("Comando: ") + literalConsole(Texto);
    TOrigemLeitura origem;
    try {
        // Read here: the program's connection belongs to this thread.
        origem = TOrigemLeitura::DoPrograma();
    } catch (const VekError& e) {
        log_ << QStringLiteral("ERRO! - ") + e.message();
        emit Terminou();
        return;
    }
    // A new interruption for each run, and motivo_ is cleared so para can record this run's
    // reason.
    interrupcao_ = std::make_shared<TInterrupcaoConsulta>();
    motivo_ = Motivo::Nenhum;
    prazo_.start(limites_.Tempo);
    leitura_->Le(origem, ConverteSQL(Texto), limites_.Leitura, interrupcao_, this,
                 [this](TLeitura leitura, QString erro) { recebe(std::move(leitura), erro); });
}

void TConsoleSQL::Fecha()
{
    para(Motivo::Fechado);
    leitura_->Fecha();
}

void TConsoleSQL::para(Motivo motivo)
{
    // With nothing running, or a reason already kept, a later timeout or close changes nothing.
    if (!interrupcao_ || motivo_ != Motivo::Nenhum) {
        return;
    }
    motivo_ = motivo;
    interrupcao_->Para();
}

void TConsoleSQL::recebe(TLeitura leitura, const QString& erro)
{
    prazo_.stop();
    // Clearing it ends EmExecucao, so the next Executa may start.
    interrupcao_.reset();
    if (erro.isEmpty()) {
        const qsizetype registros = leitura.Linhas.size();
        const bool cortada = leitura.Cortada;
        modelo_->Define(std::move(leitura.Colunas), std::move(leitura.Linhas));
        QString linha = QStringLiteral("OK! - Registros encontrados:") + QString::number(registros);
        if (cortada) {
            linha += QStringLiteral(" (há mais registros: só os %1 primeiros foram lidos)").arg(registros);
        }
        log_ << linha;
    } else if (motivo_ == Motivo::Tempo) {
        log_ << QStringLiteral("ERRO! - O comando passou de %1 s e foi interrompido.").arg(limites_.Tempo.count());
    } else if (motivo_ == Motivo::Fechado) {
        log_ << QStringLiteral("ERRO! - O comando foi interrompido ao fechar o console.");
    } else {
        log_ << QStringLiteral("ERRO! - ") + erro;
    }
    emit Terminou();
}
