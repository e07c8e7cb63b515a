/*
 * Counts, deletes or moves the rows in other modules' tables that refer to a user code. Each table
 * is first checked with TabelaExiste, and a missing table is skipped without error. All queries go
 * through conta and executa, which bind the named parameters. Apaga and Altera wrap each table's
 * work in passo, so a failure carries the text of that step, and a later step never runs after an
 * earlier one throws. Private contacts are those matched by PrivadosDe, and the attendances that
 * go with them are reached through CONTATOS.
 */
#include "core/users/RegistrosUsuario.h"

#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"

namespace {

const QString Contatos = QStringLiteral("CONTATOS");
const QString Atendimentos = QStringLiteral("ATENDIMENTOS");
const QString Pontos = QStringLiteral("PONTOS");
const QString Recados = QStringLiteral("RECADOS");

// The filter for a user's private contacts, bound through :usuario; it is also used inside the
// subqueries that select their attendances.
const QString PrivadosDe = QStringLiteral("USUARIO_DONO = :usuario AND TIPO_CONTATO = TRUE");

int conta(const QString& sql, int codigo)
{
    TXQuery q(sql);
    q.bind("usuario", codigo);
    q.open();
    // A query that returns no row counts as 0.
    return q.eof() ? 0 : q.field(0).asInteger();
}

void executa(const QString& sql, const QVariantMap& valores)
{
    TXQuery q(sql);
    // Each map key is bound as a parameter name, so the keys must match the placeholders of the
    // statement.
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        q.bind(it.key(), it.value());
    }
    q.exec();
}

// Runs a step; its failure carries the step's own text.
template <class F>
void passo(const QString& texto, F&& f)
{
    try {
        f();
    } catch (...) {
        rethrowWith(texto);
    }
}

void linha(QString& texto, int total, const char* oque)
{
    // Example: total 2 with "Recados." appends " - 2 Recados.\r\n".
    texto += QStringLiteral(" - %1 %2\r\n").arg(total).arg(QString::fromUtf8(oque));
}

} // namespace

bool TRegistrosUsuario::Conta(QString& Texto, int Codigo)
{
    // The answer compares Texto's length before and after, so text the caller put in Texto
    // beforehand does not count as a record.
    const qsizetype antes = Texto.size();
    int contatos = 0;
    if (TabelaExiste(Contatos)) {
        contatos = conta(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM CONTATOS WHERE ") + PrivadosDe, Codigo);
        if (contatos != 0) {
            linha(Texto, contatos, "Contatos Particulares.");
        }
    }
    if (TabelaExiste(Pontos)) {
        const int n = conta(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM PONTOS WHERE COD_USUARIO = :usuario"), Codigo);
        if (n != 0) {
            linha(Texto, n, "Pontos.");
        }
    }
    if (TabelaExiste(Recados)) {
        const int n = conta(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM RECADOS WHERE DE = :usuario"), Codigo);
        if (n != 0) {
            linha(Texto, n, "Recados.");
        }
    }
    // Told whenever there are private contacts, also when none has attendances.
    if (contatos != 0 && TabelaExiste(Atendimentos)) {
        // Counts the attendances whose contact is one of this user's private contacts.
        const int n = conta(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM ATENDIMENTOS WHERE COD_CONTATO IN"
                                           " (SELECT CODIGO FROM CONTATOS WHERE ")
                                + PrivadosDe + QLatin1Char(')'),
                            Codigo);
        linha(Texto, n, "Atendimentos.");
    }
    // Example: 2 private contacts with 0 attendances append two lines and answer true; a user with
    // nothing appends nothing and answers false.
    return Texto.size() != antes;
}

void TRegistrosUsuario::Apaga(int Codigo)
{
    const QVariantMap usuario{{QStringLiteral("usuario"), Codigo}};
    passo(QStringLiteral("Erro ao apagar a chamada.\r\nErro: "), [&] {
        // Without CONTATOS, the attendances are also left alone, because they are found only
        // through contacts.
        if (!TabelaExiste(Contatos)) {
            return;
        }
        // Attendances go first, because their subquery finds them through the contacts that are
        // deleted next.
        if (TabelaExiste(Atendimentos)) {
            executa(QStringLiteral("DELETE FROM ATENDIMENTOS WHERE COD_CONTATO IN (SELECT CODIGO FROM CONTATOS WHERE ")
                        + PrivadosDe + QLatin1Char(')'),
                    usuario);
        }
        executa(QStringLiteral("DELETE FROM CONTATOS WHERE ") + PrivadosDe, usuario);
    });
    passo(QStringLiteral("Erro ao apagar o recados do usuario.\r\nErro: "), [&] {
        if (TabelaExiste(Recados)) {
            executa(QStringLiteral("DELETE FROM RECADOS WHERE DE = :usuario"), usuario);
        }
    });
    passo(QStringLiteral("Erro ao apagar o pontos do usuario.\r\nErro: "), [&] {
        if (TabelaExiste(Pontos)) {
            executa(QStringLiteral("DELETE FROM PONTOS WHERE COD_USUARIO = :usuario"), usuario);
        }
    });
}

void TRegistrosUsuario::Altera(int Antigo, int Novo, const JanelaProgresso& Progresso)
{
    // Every update statement uses both keys, so one map serves all three.
    const QVariantMap codigos{{QStringLiteral("antigo"), Antigo}, {QStringLiteral("novo"), Novo}};
    Progresso.mostra(QStringLiteral("Atualizando contatos..."), 10);
    passo(QStringLiteral("Erro ao alterar código contatos do usuário.\r\nErro: "), [&] {
        if (TabelaExiste(Contatos)) {
            // Only private contacts (TIPO_CONTATO TRUE) change owner. ATENDIMENTOS needs no
            // update, because its rows refer to contact codes, which stay the same.
            executa(QStringLiteral("UPDATE CONTATOS SET USUARIO_DONO = :novo"
                                   " WHERE USUARIO_DONO = :antigo AND TIPO_CONTATO = TRUE"),
                    codigos);
        }
    });
    Progresso.mostra(QStringLiteral("Atualizando pontos..."), 40);
    passo(QStringLiteral("Erro ao apagar o pontos do usuario.\r\nErro: "), [&] {
        if (TabelaExiste(Pontos)) {
            executa(QStringLiteral("UPDATE PONTOS SET COD_USUARIO = :novo WHERE COD_USUARIO = :antigo"), codigos);
        }
    });
    Progresso.mostra(QStringLiteral("Atualizando contatos..."), 70);
    passo(QStringLiteral("Erro ao apagar o recados do usuario.\r\nErro: "), [&] {
        if (TabelaExiste(Recados)) {
            executa(QStringLiteral("UPDATE RECADOS SET DE = :novo WHERE DE = :antigo"), codigos);
        }
    });
    Progresso.mostra(QStringLiteral("Atualizando contatos..."), 100);
}
