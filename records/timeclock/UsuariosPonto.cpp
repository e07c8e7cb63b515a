/*
 * Builds the search for time-clock users as SQL text plus named values. BuscaUsuariosPonto binds
 * those values and reads each row with LeUsuario.
 */
#include "records/timeclock/UsuariosPonto.h"
#include "core/db/ConverteSQL.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Login.h"

ConsultaUsuarios MontaBuscaUsuariosPonto(const QString& Texto)
{
    ConsultaUsuarios c;
    // With no text, the bare WHERE leads straight into the type filter.
    QString condicao = QStringLiteral(" WHERE");
    if (!Texto.isEmpty()) {
        // LikeEscape follows each pattern, so the characters escaped by EscapaLike match
        // themselves. The upper-cased text is tested against UPPER(NOME), and the typed text
        // against NOME as stored.
        condicao = QStringLiteral(" WHERE (UPPER(NOME) LIKE :maiuscula%1 OR NOME LIKE :texto%1) AND").arg(QLatin1String(LikeEscape));
        const auto contem = [](const QString& t) { return QLatin1Char('%') + EscapaLike(t) + QLatin1Char('%'); };
        c.Valores.insert(QStringLiteral("maiuscula"), contem(MaiusculaLogin(Texto)));
        c.Valores.insert(QStringLiteral("texto"), contem(Texto));
    }
    c.SQL = QStringLiteral("SELECT CODIGO,NOME,TIPO,CATEGORIA,TURNO FROM USUARIOS") + condicao
        + QStringLiteral(" (TIPO = 1 OR TIPO = 2 OR TIPO = 4) ORDER BY NOME");
    return c;
}

std::vector<TUsuario> BuscaUsuariosPonto(const QString& Texto)
{
    const ConsultaUsuarios c = MontaBuscaUsuariosPonto(Texto);
    TXQuery q(c.SQL);
    for (auto it = c.Valores.begin(); it != c.Valores.end(); ++it)
        q.bind(it.key(), it.value());
    std::vector<TUsuario> usuarios;
    for (q.open(); !q.eof(); q.next())
        usuarios.push_back(LeUsuario(q));
    return usuarios;
}
