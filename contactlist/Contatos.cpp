/*
 * Creates and upgrades the contact tables and their search indexes, and deletes or reassigns a
 * user's private contacts. AtualizaTabelaContatos drives one TAtualizaEsquema in a fixed order: it
 * creates tables, adds columns to tables that already existed, builds indexes, then sets the
 * version. CriaIndicesBusca adds the engine-specific text search on top of that. The three delete
 * and update functions run their SQL inside guard and return its boolean.
 */
#include "contactlist/Contatos.h"
#include "contactlist/FiltroAgenda.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/users/AvisoAtualizacao.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <algorithm>
#include <functional>

namespace {

// This is the full current layout, used when CONTATOS is created from nothing. An existing table
// gets only the columns added by the steps in AtualizaTabelaContatos.
const QString ColunasContatos = QStringLiteral(
    "CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(64), DDD_PRINCIPAL VARCHAR(3), TEL_PRINCIPAL VARCHAR(19),"
    " OPE_PRINCIPAL VARCHAR(3), EMPRESA VARCHAR(64), CARGO VARCHAR(32), ENDERECO VARCHAR(128),"
    " CIDADE VARCHAR(32), ESTADO VARCHAR(32), CEP VARCHAR(12), PAIS VARCHAR(32),"
    " OPE_FAX VARCHAR(3), DDD_FAX VARCHAR(3), TEL_FAX VARCHAR(19),"
    " OPE_COMERCIAL VARCHAR(3), DDD_COMERCIAL VARCHAR(3), TEL_COMERCIAL VARCHAR(19),"
    " OPE_CELULAR VARCHAR(3), DDD_CELULAR VARCHAR(3), TEL_CELULAR VARCHAR(19),"
    " OPE_RESIDENCIAL VARCHAR(3), DDD_RESIDENCIAL VARCHAR(3), TEL_RESIDENCIAL VARCHAR(19),"
    " EMAIL VARCHAR(80), PAG_WEB VARCHAR(64), OBS TEXT, TIPO_CONTATO BOOLEAN, DESC_CONTATO VARCHAR(40),"
    " USUARIO_DONO INTEGER, RAMAL INTEGER, ENC_TIPO SMALLINT, ENC_PARA INTEGER, TIPO_PESSOA SMALLINT,"
    " CNPJ VARCHAR(30), TEM_FOTO BOOLEAN, BMP BOOLEAN, PLACA VARCHAR(10), RAMAL_ACESSO INTEGER");

const QString ColunasAtendimentos = QStringLiteral(
    "CODIGO INTEGER PRIMARY KEY, COD_CONTATO INTEGER, TITULO VARCHAR(64), ATENDEDOR VARCHAR(64),"
    " DATA DATE, HORA TIME, DESCRICAO TEXT, CAMPO1 VARCHAR(32), CAMPO2 VARCHAR(32), CAMPO3 VARCHAR(32)");

const QString ColunasCampos = QStringLiteral("CAMPO INTEGER PRIMARY KEY, TITULO VARCHAR(64), DESCRICAO TEXT");

const QString ColunasFotos = QStringLiteral(
    "CODIGO INTEGER PRIMARY KEY, TEM_FOTO BOOLEAN, TEM_VIDEO BOOLEAN, BMP BOOLEAN, PROTECAO BOOLEAN, FOTO BLOB");

// The stored version is raised to this value, never lowered.
constexpr int VersaoContatos = 1;

// The phone book's search looks for text anywhere in a column. On SQLite a
// trigram index (FTS5, kept by triggers whoever writes CONTATOS) finds the
// candidate rows; on PostgreSQL pg_trgm indexes serve the LIKEs themselves.
// Either is only a shortcut: without it the search gives the same rows, slower.
void CriaIndiceBuscaSQLite()
{
    // The FTS5 table mirrors these columns of CONTATOS, with CODIGO as rowid. The triggers built
    // below keep it in step.
    const QStringList& colunas = ColunasBuscaAgenda();
    const QString lista = colunas.join(u',');
    QStringList novos, velhos;
    for (const QString& c : colunas) {
        novos << QStringLiteral("new.") + c;
        velhos << QStringLiteral("old.") + c;
    }
    const QString insere = QStringLiteral("INSERT INTO CONTATOS_BUSCA (rowid,%1) VALUES (new.CODIGO,%2);")
                               .arg(lista, novos.join(u','));
    // An external-content FTS5 table removes a row through the special 'delete' insert. That
    // insert must carry the old column values so the tokens they produced can be dropped.
    const QString apaga =
        QStringLiteral("INSERT INTO CONTATOS_BUSCA (CONTATOS_BUSCA,rowid,%1) VALUES ('delete',old.CODIGO,%2);")
            .arg(lista, velhos.join(u','));
    // All the statements run in one Transaction, committed only after the last one has run.
    Transaction t;
    TXQuery(QStringLiteral("CREATE VIRTUAL TABLE CONTATOS_BUSCA USING fts5(%1, content='CONTATOS',"
                           " content_rowid='CODIGO', tokenize='trigram')")
                .arg(lista))
        .exec();
    TXQuery(QStringLiteral("CREATE TRIGGER CONTATOS_BUSCA_I AFTER INSERT ON CONTATOS BEGIN %1 END").arg(insere)).exec();
    TXQuery(QStringLiteral("CREATE TRIGGER CONTATOS_BUSCA_A AFTER DELETE ON CONTATOS BEGIN %1 END").arg(apaga)).exec();
    // An update is handled as the delete of the old values followed by the insert of the new ones.
    TXQuery(QStringLiteral("CREATE TRIGGER CONTATOS_BUSCA_U AFTER UPDATE ON CONTATOS BEGIN %1 %2 END").arg(apaga, insere))
        .exec();
    // 'rebuild' indexes the rows already in CONTATOS. The triggers only see writes made after they
    // exist.
    TXQuery(QStringLiteral("INSERT INTO CONTATOS_BUSCA (CONTATOS_BUSCA) VALUES ('rebuild')")).exec();
    t.commit();
}

void CriaIndicesBuscaPostgreSQL()
{
    Transaction t;
    // The extension goes into schema public, which is why the operator class is written as
    // public.gin_trgm_ops.
    TXQuery(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public")).exec();
    for (const QString& c : ColunasBuscaAgenda()) {
        const QString nome = QStringLiteral("CONTATOS_%1_TRGM").arg(c);
        // The check is by name, so a rerun creates only the indexes still missing.
        if (TabelaExiste(nome))
            continue;
        // The text clause compares the column in capitals and as typed; the
        // phone columns only as typed.
        const QString expressoes = c.startsWith(QLatin1String("TEL_"))
                                       ? c + QStringLiteral(" public.gin_trgm_ops")
                                       : QStringLiteral("UPPER(%1) public.gin_trgm_ops, %1 public.gin_trgm_ops").arg(c);
        // Example: for NOME this runs CREATE INDEX CONTATOS_NOME_TRGM ON CONTATOS USING gin
        // (UPPER(NOME) public.gin_trgm_ops, NOME public.gin_trgm_ops).
        TXQuery(QStringLiteral("CREATE INDEX %1 ON CONTATOS USING gin (%2)").arg(nome, expressoes)).exec();
    }
    t.commit();
}

void CriaIndicesBusca(TAtualizaEsquema& e)
{
    // A table without the searched columns (not one of ours) is left as it is.
    for (const QString& c : ColunasBuscaAgenda()
                                + QStringList{QStringLiteral("EMPRESA"), QStringLiteral("TIPO_CONTATO"),
                                              QStringLiteral("USUARIO_DONO")})
        if (!ColunaExiste(QStringLiteral("CONTATOS"), c))
            return;
    // The list's order, read from the index when a search matches many rows.
    e.criaIndice(QStringLiteral("CONTATOS_NOME_EMPRESA"), QStringLiteral("CONTATOS"), QStringLiteral("NOME, EMPRESA, CODIGO"));
    // What the list shows and whom it shows it to, by code: the candidates a
    // search finds are read and sorted from this narrow copy, not the rows.
    e.criaIndice(QStringLiteral("CONTATOS_LISTA"), QStringLiteral("CONTATOS"), ColunasIndiceListaAgenda());
    // A VekError thrown here is only logged, so the rest of the upgrade (version, conclui) still
    // runs.
    try {
        if (MotorDaConexao() == MotorBanco::SQLite) {
            // On SQLite the whole search index is created once, keyed on CONTATOS_BUSCA. On
            // PostgreSQL each column's index is checked on every run.
            if (!TabelaExiste(QStringLiteral("CONTATOS_BUSCA")))
                CriaIndiceBuscaSQLite();
        } else {
            CriaIndicesBuscaPostgreSQL();
        }
    } catch (const VekError& e) {
        // An engine without FTS5 or pg_trgm searches without the index.
        qWarning("Contatos: busca sem índice: %s", qUtf8Printable(e.message()));
    }
}

} // namespace

void AtualizaTabelaContatos(const JanelaProgresso& Progresso)
{
    TAtualizaEsquema e(QStringLiteral("CONTATOS"));
    const QString contatos = QStringLiteral("CONTATOS");
    const QString atendimentos = QStringLiteral("ATENDIMENTOS");
    TAvisoAtualizacao aviso(Progresso);
    bool alterou = false;
    // One step of the upgrade: when a column is missing, its statements run
    // under the progress window, which then moves on.
    const auto passo = [&](const QString& tabela, std::initializer_list<const char*> colunas, int de, int ate,
                           const std::function<void()>& Altera) {
        // A step runs when any one of its columns is missing. Example: a table that has
        // TIPO_PESSOA but lacks CNPJ shows 1, runs the lambda and shows 20.
        if (std::all_of(colunas.begin(), colunas.end(),
                        [&](const char* c) { return ColunaExiste(tabela, QString::fromLatin1(c)); }))
            return;
        aviso.Mostra(de);
        Altera();
        alterou = true;
        aviso.Mostra(ate);
    };
    // A false from criaTabela is taken to mean the table was already there. Only such tables go
    // through the column steps below.
    const bool contatosAntigos = !e.criaTabela(contatos, ColunasContatos);
    const bool atendimentosAntigos = !e.criaTabela(atendimentos, ColunasAtendimentos);
    if (contatosAntigos)
        passo(contatos, {"TIPO_PESSOA", "CNPJ"}, 1, 20, [&] {
            // TIPO_PESSOA is filled with 0 only when adicionaColuna answers true. CNPJ is left
            // null in the existing rows.
            if (e.adicionaColuna(contatos, QStringLiteral("TIPO_PESSOA"), QStringLiteral("SMALLINT")))
                TXQuery(QStringLiteral("UPDATE CONTATOS SET TIPO_PESSOA = 0")).exec();
            // adicionaColuna is called even when the other column of the step already exists, so
            // its answer is left unused here.
            e.adicionaColuna(contatos, QStringLiteral("CNPJ"), QStringLiteral("VARCHAR(30)"));
        });
    if (atendimentosAntigos)
        passo(atendimentos, {"CAMPO1", "CAMPO2", "CAMPO3"}, 30, 40, [&] {
            for (const char* campo : {"CAMPO1", "CAMPO2", "CAMPO3"})
                e.adicionaColuna(atendimentos, QString::fromLatin1(campo), QStringLiteral("VARCHAR(32)"));
        });
    // The CONTATOS steps run in this order. Each one checks its own columns, so any of them can
    // run alone on a partly upgraded table.
    if (contatosAntigos) {
        passo(contatos, {"EMAIL"}, 50, 70, [&] {
            e.adicionaColuna(contatos, QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(80)"));
            // The older layout's first address moves over; its columns stay.
            if (ColunaExiste(contatos, QStringLiteral("EMAIL1")))
                TXQuery(QStringLiteral("UPDATE CONTATOS SET EMAIL = EMAIL1")).exec();
        });
        passo(contatos, {"TEM_FOTO", "BMP"}, 80, 100, [&] {
            if (e.adicionaColuna(contatos, QStringLiteral("TEM_FOTO"), QStringLiteral("BOOLEAN")))
                TXQuery(QStringLiteral("UPDATE CONTATOS SET TEM_FOTO = FALSE")).exec();
            e.adicionaColuna(contatos, QStringLiteral("BMP"), QStringLiteral("BOOLEAN"));
        });
        passo(contatos, {"PLACA", "RAMAL_ACESSO"}, 1, 20, [&] {
            e.adicionaColuna(contatos, QStringLiteral("PLACA"), QStringLiteral("VARCHAR(10)"));
            e.adicionaColuna(contatos, QStringLiteral("RAMAL_ACESSO"), QStringLiteral("INTEGER"));
        });
    }
    // CAMPOS and FOTOSAGE are only created when missing. No step here changes existing ones.
    e.criaTabela(QStringLiteral("CAMPOS"), ColunasCampos);
    e.criaTabela(QStringLiteral("FOTOSAGE"), ColunasFotos);
    e.criaIndice(QStringLiteral("CONTATOS_NOME"), contatos, QStringLiteral("NOME"));
    e.criaIndice(QStringLiteral("ATENDIMENTOS_CONTATO"), atendimentos, QStringLiteral("COD_CONTATO"));
    // Runs after the column steps, because CriaIndicesBusca stops when any column it indexes is
    // absent.
    CriaIndicesBusca(e);
    if (e.versao() < VersaoContatos)
        e.defineVersao(VersaoContatos);
    // conclui runs before the progress window closes and before the message.
    e.conclui();
    aviso.Fecha();
    // The message appears only when at least one step ran its statements.
    if (alterou)
        Mensagens().inform(QStringLiteral("Atualização Concluída!"));
}

bool ApagaAtendimentosContato(qint32 contato)
{
    return guard(QStringLiteral("Erro ao apagar os atendimentos do contato.\r\nErro: "), [&] {
        TXQuery q(QStringLiteral("DELETE FROM ATENDIMENTOS WHERE COD_CONTATO = :contato"));
        q.bind(QStringLiteral("contato"), contato);
        q.exec();
    });
}

bool ApagaContatosUsuario(qint32 usuario)
{
    return guard(QStringLiteral("Erro ao apagar os contatos particulares do usuário.\r\nErro: "), [&] {
        // Both go together or not at all.
        Transaction t;
        // The attendances are deleted first, because the subquery finds them through the CONTATOS
        // rows that the second DELETE removes.
        TXQuery a(QStringLiteral("DELETE FROM ATENDIMENTOS WHERE COD_CONTATO IN (SELECT CODIGO FROM CONTATOS"
                                 " WHERE USUARIO_DONO = :usuario AND TIPO_CONTATO = TRUE)"));
        a.bind(QStringLiteral("usuario"), usuario);
        a.exec();
        // Only rows with TIPO_CONTATO = TRUE go. Rows with false or null TIPO_CONTATO are shared
        // and stay.
        TXQuery c(QStringLiteral("DELETE FROM CONTATOS WHERE USUARIO_DONO = :usuario AND TIPO_CONTATO = TRUE"));
        c.bind(QStringLiteral("usuario"), usuario);
        c.exec();
        t.commit();
    });
}

bool AlteraUsuarioContatos(qint32 antigo, qint32 novo)
{
    return guard(QStringLiteral("Erro ao alterar código contatos do usuário.\r\nErro: "), [&] {
        // Example: antigo 7 and novo 12 move user 7's private contacts to 12. Shared rows owned by
        // 7 keep USUARIO_DONO = 7.
        TXQuery q(QStringLiteral("UPDATE CONTATOS SET USUARIO_DONO = :novo"
                                 " WHERE USUARIO_DONO = :antigo AND TIPO_CONTATO = TRUE"));
        // bind returns the query, so the two bindings chain.
        q.bind(QStringLiteral("novo"), novo).bind(QStringLiteral("antigo"), antigo);
        q.exec();
    });
}
