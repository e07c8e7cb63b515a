#include "contactlist/FiltroAgenda.h"
#include "core/db/BancoDados.h"
#include "core/db/ConverteSQL.h"
#include "core/db/Esquema.h"

#include <algorithm>

namespace {
class Montagem {
public:
    QString texto;
    QVariantMap valores;
    bool indice = false;   // CONTATOS_BUSCA is there to narrow the rows first
    bool estreitou = false;   // a clause takes its rows from CONTATOS_BUSCA
    bool cobertas = true;     // every column the text names is in CONTATOS_LISTA

    void usa(const QString& coluna)
    {
        static const QStringList lista = ColunasIndiceListaAgenda().split(QStringLiteral(", "));
        cobertas = cobertas && lista.contains(coluna);
    }

    QString valor(const QVariant& v)
    {
        const QString nome = QStringLiteral(":fag%1").arg(valores.size());
        valores.insert(nome, v);
        return nome;
    }

    static QString escapa(QString t)
    {
        return EscapaLike(t);
    }

    // Trigrams that together cover the text, next to each other and the last
    // one flush with its end ("mariana": "mar" "ian" "ana"): a row that holds
    // the text holds each of them, and asking for all of them costs the index
    // less than the phrase of every trigram. Empty when shorter than three.
    static QStringList trigramas(const QString& t)
    {
        // By code point, as the index cuts them: a pair of UTF-16 halves is one letter.
        const QList<uint> letras = t.toUcs4();
        const qsizetype n = letras.size();
        QStringList r;
        if (n < 3)
            return r;
        for (qsizetype i = 0;; i += 3) {
            const qsizetype de = std::min(i, n - 3);
            QString g = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData() + de), 3);
            g.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            r << QLatin1Char('"') + g + QLatin1Char('"');
            if (de == n - 3)
                return r;
        }
    }

    // Rows whose column may hold the text, as typed or in capitals: a superset
    // of what the LIKE below keeps, read from the trigram index. Texts of
    // fewer than three letters have no trigram and are not narrowed.
    void candidatos(const QStringList& colunas, const QString& t)
    {
        if (!indice)
            return;
        QStringList grupos;
        // The index folds letter case, but only as the Unicode tables do: the
        // capitals of a text in plain ASCII find nothing more, so one form serves.
        const bool ascii = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x80; });
        QStringList formas{t};
        if (!ascii)
            formas << t.toUpper();
        for (const QString& v : formas) {
            const QStringList g = trigramas(v);
            if (g.isEmpty())
                return;
            const QString grupo = QLatin1Char('(') + g.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            if (!grupos.contains(grupo))
                grupos << grupo;
        }
        const QString consulta = QStringLiteral("{%1} : (%2)").arg(colunas.join(u' '), grupos.join(QStringLiteral(" OR ")));
        estreitou = true;
        texto += QStringLiteral(" AND CODIGO IN (SELECT rowid FROM CONTATOS_BUSCA WHERE CONTATOS_BUSCA MATCH %1)")
                     .arg(valor(consulta));
    }

    // Containment in a column, in capitals or as typed.
    void clausulaTexto(const QString& coluna, const QString& t)
    {
        usa(coluna);
        if (ColunasBuscaAgenda().contains(coluna))
            candidatos({coluna}, t);
        const QString a = valor(QStringLiteral("%") + escapa(t.toUpper()) + QStringLiteral("%"));
        const QString b = valor(QStringLiteral("%") + escapa(t) + QStringLiteral("%"));
        // SQLite's LIKE ignores the case of ASCII letters: the text as typed
        // keeps most rows before UPPER copies the column.
        texto += indice ? QStringLiteral(" AND (%1 LIKE %3 ESCAPE '!' OR UPPER(%1) LIKE %2 ESCAPE '!')").arg(coluna, a, b)
                        : QStringLiteral(" AND (UPPER(%1) LIKE %2 ESCAPE '!' OR %1 LIKE %3 ESCAPE '!')").arg(coluna, a, b);
    }

    // Any of the five phone columns LIKE the pattern.
    void clausulaTelefones(const QStringList& colunas, const QString& padrao, const QString& t)
    {
        candidatos(colunas, t);
        QStringList termos;
        for (const QString& coluna : colunas) {
            usa(coluna);
            termos << QStringLiteral("%1 LIKE %2 ESCAPE '!'").arg(coluna, valor(padrao));
        }
        texto += QStringLiteral(" AND (") + termos.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
};
}

QString CondicaoLeitorAgenda(const TLeitorAgenda& leitor, bool somenteParticulares,
                             const std::function<QString(const QVariant&)>& valor)
{
    const QString compartilhado = QStringLiteral("COALESCE(TIPO_CONTATO, FALSE) = FALSE");
    // Private contacts belong to someone: nobody logged on, or a user without
    // the right over private contacts, sees none.
    if (!leitor.Logado || !leitor.Particulares)
        return somenteParticulares ? QStringLiteral(" (1 = 0)") : QStringLiteral(" (%1 )").arg(compartilhado);
    const QString u = valor(leitor.Codigo);
    return somenteParticulares ? QStringLiteral(" (USUARIO_DONO = %1 AND TIPO_CONTATO = TRUE )").arg(u)
                               : QStringLiteral(" (USUARIO_DONO = %1 OR %2 )").arg(u, compartilhado);
}

void MontaFiltroAgenda(const TRConfAgenda& f, const TLeitorAgenda& leitor, QString& Texto, QVariantMap& Valores,
                       QString* Tabela)
{
    Montagem m;
    m.indice = BuscaIndexadaAgenda();
    m.texto = CondicaoLeitorAgenda(leitor, f.SomenteParticulares, [&m](const QVariant& v) { return m.valor(v); });

    if (!f.TextoBusca.isEmpty()) {
        switch (f.CampoBusca) {
        case 0:
            m.clausulaTexto(QStringLiteral("NOME"), f.TextoBusca);
            break;
        case 1: {
            bool ok = false;
            const int codigo = f.TextoBusca.trimmed().toInt(&ok);
            if (ok)
                m.texto += QStringLiteral(" AND CODIGO = ") + m.valor(codigo);
            break;
        }
        case 2:
            m.clausulaTelefones({QStringLiteral("TEL_PRINCIPAL"), QStringLiteral("TEL_COMERCIAL"),
                                 QStringLiteral("TEL_FAX"), QStringLiteral("TEL_CELULAR"),
                                 QStringLiteral("TEL_RESIDENCIAL")},
                                QStringLiteral("%") + Montagem::escapa(f.TextoBusca) + QStringLiteral("%"), f.TextoBusca);
            break;
        case 3:
            m.clausulaTexto(QStringLiteral("CNPJ"), f.TextoBusca);
            break;
        case 4:
            m.clausulaTexto(QStringLiteral("EMAIL"), f.TextoBusca);
            break;
        case 5:
            m.clausulaTexto(QStringLiteral("PAG_WEB"), f.TextoBusca);
            break;
        default:
            break;
        }
    }
    if (!f.Empresa.isEmpty())
        m.clausulaTexto(QStringLiteral("EMPRESA"), f.Empresa);
    if (!f.DDD.isEmpty()) {
        m.cobertas = false;
        QStringList termos;
        for (const char* coluna : {"DDD_PRINCIPAL", "DDD_COMERCIAL", "DDD_RESIDENCIAL", "DDD_FAX", "DDD_CELULAR"})
            termos << QStringLiteral("%1 = %2").arg(QString::fromLatin1(coluna), m.valor(f.DDD));
        m.texto += QStringLiteral(" AND (") + termos.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    if (!f.Telefone.isEmpty())
        m.clausulaTelefones({QStringLiteral("TEL_PRINCIPAL"), QStringLiteral("TEL_COMERCIAL"),
                             QStringLiteral("TEL_RESIDENCIAL"), QStringLiteral("TEL_FAX"),
                             QStringLiteral("TEL_CELULAR")},
                            Montagem::escapa(f.Telefone) + QStringLiteral("%"), f.Telefone);
    if (!f.Cidade.isEmpty())
        m.clausulaTexto(QStringLiteral("CIDADE"), f.Cidade);
    if (!f.Estado.isEmpty())
        m.clausulaTexto(QStringLiteral("ESTADO"), f.Estado);
    if (!f.Campo4.isEmpty())
        m.clausulaTexto(QStringLiteral("DESC_CONTATO"), f.Campo4);
    m.texto += QStringLiteral(" ORDER BY NOME,EMPRESA");
    Texto = m.texto;
    Valores = m.valores;
    if (Tabela)
        // Without statistics SQLite would fetch each candidate from the table.
        *Tabela = m.estreitou && m.cobertas && IndiceListaAgenda() ? QStringLiteral("CONTATOS INDEXED BY CONTATOS_LISTA")
                                                                    : QStringLiteral("CONTATOS");
}

const QString& ColunasIndiceListaAgenda()
{
    static const QString colunas = QStringLiteral("CODIGO, NOME, EMPRESA, TEL_PRINCIPAL, TIPO_CONTATO, USUARIO_DONO");
    return colunas;
}

bool IndiceListaAgenda()
{
    return BancoAberto() && MotorDaConexao() == MotorBanco::SQLite && IndiceExiste(QStringLiteral("CONTATOS_LISTA"));
}

const QStringList& ColunasBuscaAgenda()
{
    static const QStringList colunas = QStringLiteral(
        "NOME EMPRESA CIDADE CNPJ EMAIL PAG_WEB DESC_CONTATO"
        " TEL_PRINCIPAL TEL_COMERCIAL TEL_FAX TEL_CELULAR TEL_RESIDENCIAL").split(QLatin1Char(' '));
    return colunas;
}

bool BuscaIndexadaAgenda()
{
    return BancoAberto() && MotorDaConexao() == MotorBanco::SQLite && TabelaExiste(QStringLiteral("CONTATOS_BUSCA"));
}

QString ClausulaTextoAgenda(const QString& coluna, const QString& texto, QVariantMap& valores)
{
    Montagem m;
    m.valores = valores;
    m.clausulaTexto(NomeSQL(coluna), texto);
    valores = m.valores;
    return m.texto;
}
