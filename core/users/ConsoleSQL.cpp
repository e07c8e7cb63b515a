#include "core/users/ConsoleSQL.h"

#include "core/db/ConverteSQL.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"

#include <QAtomicInt>

namespace {

QString literalConsole(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

} // namespace

TConsoleSQL::TConsoleSQL()
    : modelo_(std::make_unique<TRegistrosConsulta>())
{
    static QAtomicInt contador;
    nome_ = QStringLiteral("BASEVEK_CONSOLE_%1").arg(contador.fetchAndAddRelaxed(1));
}

TConsoleSQL::~TConsoleSQL() = default;

bool TConsoleSQL::Permitido()
{
    // Where the options window lets the database folder be changed.
    return VerificaPermissao(DireitoConfiguracoes, AcaoAlterar);
}

void TConsoleSQL::Executa(const QString& Texto)
{
    if (Texto.isEmpty()) {
        return;
    }
    modelo_->Limpa();
    log_ << QStringLiteral("Comando: ") + literalConsole(Texto);
    try {
        // A connection of its own, so that the console's statements never run
        // inside a transaction of the program's and a slip cannot lock the
        // program's work.
        if (!conexao_ || !conexao_->Aberta()) {
            conexao_.reset();
            conexao_ = std::make_unique<TConexaoLeitura>(nome_);
        }
        TLeitura leitura = conexao_->Le(ConverteSQL(Texto));
        const qsizetype registros = leitura.Linhas.size();
        modelo_->Define(std::move(leitura.Colunas), std::move(leitura.Linhas));
        log_ << QStringLiteral("OK! - Registros encontrados:") + QString::number(registros);
    } catch (const VekError& e) {
        log_ << QStringLiteral("ERRO! - ") + e.message();
    }
}
