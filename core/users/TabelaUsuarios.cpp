/*
 * Creates or upgrades the USUARIOS table and its lookup tables at start, then loads the users.
 * IniciaUsuarios points the user list at the database, runs AtualizaTabelaUsuarios with the
 * version read from Vek, and then calls CarregaUsuarios. AtualizaTabelaUsuarios works through a
 * TAtualizaEsquema. It creates the table when missing. Otherwise it adds TURNO, and for versions
 * before 2.6.0 it fixes categories, adds SENHACRY with hashed clear passwords and folds the old
 * flag columns into TIPO. After that it widens SENHACRY, adds the token and SELO columns and calls
 * SelaUsuarios. The local feito records whether a visible step ran, which decides whether the
 * progress window closes and whether the closing message is shown.
 */
#include "core/users/TabelaUsuarios.h"

#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "core/users/Usuario.h"
#include "platform/Messages.h"

#include <QList>

namespace {

const QString Usuarios = QStringLiteral("USUARIOS");

// SENHACRY takes its width from TamanhoSenhaCry; TOKENAUTOLOGIN holds the 64-character hex hash
// made by HashTokenAutoLogin.
const QString ColunasUsuarios = QStringLiteral(
    "CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), CATEGORIA SMALLINT, TIPO SMALLINT,"
    " LOGIN VARCHAR(15), SENHACRY VARCHAR(%1), RAMAL INTEGER, USUARIO INTEGER, IDENTIDADE INTEGER,"
    " TIPOAWAY VARCHAR(64), AWAYMSG VARCHAR(64), CODIGOVEK INTEGER, CONTATO BOOLEAN, TURNO SMALLINT,"
    " TOKENAUTOLOGIN VARCHAR(64), SELO VARCHAR(32)")
                                      .arg(TamanhoSenhaCry);

const QString TextoAtualizando = QStringLiteral("Aguarde. Atualizando ...");

void executa(const QString& sql)
{
    TXQuery(sql).exec();
}

bool coluna(const QString& nome)
{
    return ColunaExiste(Usuarios, nome);
}

// The pickers of the users window read these.
void criaTabelasConsulta(TAtualizaEsquema& e)
{
    // Rows 0 to 5 are inserted only when criaTabela reports that it created the table, so an
    // existing table keeps its rows.
    if (e.criaTabela(QStringLiteral("CATEGORIASUSUARIO"), QStringLiteral("CODIGO SMALLINT NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(20)"))) {
        TXQuery q(QStringLiteral("INSERT INTO CATEGORIASUSUARIO (CODIGO, DESCRICAO) VALUES (:codigo, :descricao)"));
        for (int c = 0; c <= 5; ++c) {
            q.bind("codigo", c).bind("descricao", NomeCategoria(c));
            q.exec();
        }
    }
    // Tables made by older versions hold the category's name misspelt.
    TXQuery(QStringLiteral("UPDATE CATEGORIASUSUARIO SET DESCRICAO = :descricao WHERE CODIGO = 1 AND DESCRICAO = :antigo"))
        .bind("descricao", NomeCategoria(1))
        .bind("antigo", QStringLiteral("Admininstrador"))
        .exec();
    // Types 0 to 4, named by NomeTipo, are inserted only into a newly created table.
    if (e.criaTabela(QStringLiteral("TIPOSUSUARIO"), QStringLiteral("CODIGO SMALLINT NOT NULL PRIMARY KEY, DECRICAO VARCHAR(20)"))) {
        TXQuery q(QStringLiteral("INSERT INTO TIPOSUSUARIO (CODIGO, DECRICAO) VALUES (:codigo, :descricao)"));
        for (int t = 0; t <= 4; ++t) {
            q.bind("codigo", t).bind("descricao", NomeTipo(t));
            q.exec();
        }
    }
}

// Older tables kept 13 characters for the scrambled password; a hash needs
// more. SQLite does not hold a text to its declared size.
void alargaSenha()
{
    // Only PostgreSQL is checked; the other engines return at once.
    if (MotorDaConexao() != MotorBanco::PostgreSQL) {
        return;
    }
    TXQuery q(QStringLiteral("SELECT atttypmod FROM pg_attribute WHERE attrelid = to_regclass('USUARIOS')"
                             " AND attname = 'senhacry' AND attnum > 0 AND NOT attisdropped"));
    q.open();
    // For a varchar, PostgreSQL's atttypmod is the declared length plus 4, so 17 means VARCHAR(13)
    // and is widened; -1 (no limit) fails the > 0 test and is left alone.
    if (!q.eof() && q.field(0).asInteger() > 0 && q.field(0).asInteger() - 4 < TamanhoSenhaCry) {
        q.close();
        executa(QStringLiteral("ALTER TABLE USUARIOS ALTER COLUMN SENHACRY TYPE VARCHAR(%1)").arg(TamanhoSenhaCry));
    }
}

// Clear-text passwords of the oldest tables become hashes; the clear column goes.
void hashSenhasClaras()
{
    // All rows are read into memory and the reading query is closed at the end of its block before
    // any update runs.
    QList<QPair<int, QString>> senhas;
    {
        TXQuery q(QStringLiteral("SELECT CODIGO, SENHA FROM USUARIOS"));
        for (q.open(); !q.eof(); q.next()) {
            // Surrounding spaces are dropped before the password is hashed.
            senhas.append({q.field(0).asInteger(), q.field(1).asString().trimmed()});
        }
    }
    TXQuery u(QStringLiteral("UPDATE USUARIOS SET SENHACRY = :senha WHERE CODIGO = :codigo"));
    for (const auto& [codigo, senha] : senhas) {
        // No password stays no password: nobody logs on with an empty one.
        u.bind("senha", senha.isEmpty() ? QString() : CriptografaSenha(senha)).bind("codigo", codigo);
        u.exec();
    }
    // The clear column is dropped only after every row has its hash.
    executa(QStringLiteral("ALTER TABLE USUARIOS DROP COLUMN SENHA"));
}

quint8 tipoDasMarcas(bool vekPonto, bool vek, bool bloqueado, bool ponto)
{
    // Checked in this order, so the first flag set wins. Example: VEK and BLOQUEADO both set gives
    // 2; no flag set gives 1.
    if (vekPonto) {
        return 1;
    }
    if (vek) {
        return 2;
    }
    if (bloqueado) {
        return 3;
    }
    if (ponto) {
        return 4;
    }
    return 1;
}

// The old flags PONTO, BLOQUEADO, VEK and VEK_PONTO become the type.
bool converteMarcasTipo(const JanelaProgresso& progresso)
{
    // The full conversion needs all four flag columns and TIPO.
    if (coluna("PONTO") && coluna("BLOQUEADO") && coluna("VEK") && coluna("VEK_PONTO") && coluna("TIPO")) {
        QList<QPair<int, quint8>> tipos;
        {
            TXQuery q(QStringLiteral("SELECT CODIGO, PONTO, BLOQUEADO, VEK, VEK_PONTO FROM USUARIOS"));
            for (q.open(); !q.eof(); q.next()) {
                tipos.append({q.field(0).asInteger(),
                              tipoDasMarcas(q.field(4).asBoolean(), q.field(3).asBoolean(), q.field(2).asBoolean(),
                                            q.field(1).asBoolean())});
            }
        }
        if (!tipos.isEmpty()) {
            progresso.mostra(TextoAtualizando, 1);
            TXQuery u(QStringLiteral("UPDATE USUARIOS SET TIPO = :tipo WHERE CODIGO = :codigo"));
            for (const auto& [codigo, tipo] : tipos) {
                u.bind("tipo", tipo).bind("codigo", codigo);
                u.exec();
            }
            progresso.mostra(TextoAtualizando, 50);
        }
        // The old columns are dropped even when the table has no rows.
        for (const char* velha : {"PONTO", "VEK", "VEK_PONTO", "BLOQUEADO"}) {
            executa(QStringLiteral("ALTER TABLE USUARIOS DROP COLUMN %1").arg(QLatin1String(velha)));
        }
        progresso.mostra(TextoAtualizando, 100);
        return true;
    }
    // When only BLOQUEADO is left, every user becomes type 1 and the column goes, in a transaction
    // of its own that is committed only after both statements.
    if (coluna("BLOQUEADO") && coluna("TIPO")) {
        // Failures here leave the table as it was and the start goes on.
        try {
            Transaction passo;
            progresso.mostra(TextoAtualizando, 1);
            executa(QStringLiteral("UPDATE USUARIOS SET TIPO = 1"));
            executa(QStringLiteral("ALTER TABLE USUARIOS DROP COLUMN BLOQUEADO"));
            progresso.mostra(TextoAtualizando, 100);
            passo.commit();
            return true;
        } catch (...) {
        }
    }
    return false;
}

} // namespace

void AtualizaTabelaUsuarios(const QString& VersaoAnterior, const JanelaProgresso& Progresso)
{
    bool feito = false;
    // If an exception leaves the function after a visible step has set feito, this destructor
    // still closes the progress window during unwinding.
    struct FechaNoFim {
        const JanelaProgresso& p;
        bool& feito;
        ~FechaNoFim()
        {
            if (feito) {
                p.fecha();
            }
        }
    } fechaNoFim{Progresso, feito};

    TAtualizaEsquema e(Usuarios);
    criaTabelasConsulta(e);
    // A newly created table already has every column, so all upgrade steps are skipped.
    if (!e.criaTabela(Usuarios, ColunasUsuarios)) {
        if (!coluna("TURNO")) {
            feito = true;
            Progresso.mostra(TextoAtualizando, 1);
            e.adicionaColuna(Usuarios, QStringLiteral("TURNO"), QStringLiteral("SMALLINT"));
            Progresso.mostra(TextoAtualizando, 50);
            if (coluna("TIPO")) {
                // Types 1, 2 and 4 get turn 1, the same types that TurnoEmUso looks for.
                executa(QStringLiteral("UPDATE USUARIOS SET TURNO = 1 WHERE TIPO IN (1, 2, 4)"));
            }
            Progresso.mostra(TextoAtualizando, 100);
        }
        // QString::compare orders the texts character by character, so "2.5.9" runs these steps;
        // an empty version, as when Vek is absent, also runs them.
        if (QString::compare(VersaoAnterior, QStringLiteral("2.6.0")) < 0) {
            if (coluna("CATEGORIA")) {
                try {
                    Transaction passo;
                    TXQuery q(QStringLiteral("SELECT CATEGORIA FROM USUARIOS WHERE CATEGORIA IS NULL OR CATEGORIA > 4"));
                    q.open();
                    if (!q.eof()) {
                        q.close();
                        feito = true;
                        Progresso.mostra(TextoAtualizando, 50);
                        // Categories that are NULL or above 4 become 0.
                        executa(QStringLiteral("UPDATE USUARIOS SET CATEGORIA = 0 WHERE CATEGORIA IS NULL OR CATEGORIA > 4"));
                        Progresso.mostra(TextoAtualizando, 100);
                    }
                    // Committed whether or not any row needed changing; any failure is ignored and
                    // the start goes on.
                    passo.commit();
                } catch (...) {
                }
            }
            if (!coluna("SENHACRY")) {
                feito = true;
                Progresso.mostra(TextoAtualizando, 1);
                e.adicionaColuna(Usuarios, QStringLiteral("SENHACRY"), QStringLiteral("VARCHAR(%1)").arg(TamanhoSenhaCry));
                Progresso.mostra(TextoAtualizando, 50);
                if (coluna("SENHA")) {
                    hashSenhasClaras();
                }
                Progresso.mostra(TextoAtualizando, 100);
            }
            feito |= converteMarcasTipo(Progresso);
        }
        // These run on every start of an existing table, after the upgrades of older versions.
        alargaSenha();
        e.adicionaColuna(Usuarios, QStringLiteral("TOKENAUTOLOGIN"), QStringLiteral("VARCHAR(64)"));
        e.adicionaColuna(Usuarios, QStringLiteral("SELO"), QStringLiteral("VARCHAR(32)"));
        SelaUsuarios();
    }
    e.conclui();
    if (feito) {
        Progresso.fecha();
        // Reset so that the destructor does not close the window a second time.
        feito = false;
        Mensagens().inform(QStringLiteral("Atualização Concluída!"));
    }
}

void IniciaUsuarios(const JanelaProgresso& Progresso)
{
    // The program's users are the table's, also when it cannot be read now:
    // a web login is then refused with the reason.
    if (ListaUsuarios) {
        ListaUsuarios->DefineDoBanco();
    }
    // Without Vek the version is empty, and every upgrade for older versions runs.
    AtualizaTabelaUsuarios(Vek ? Vek->LeVersao() : QString(), Progresso);
    CarregaUsuarios();
}

bool TurnoEmUso(int Turno)
{
    try {
        // Any user of types 1, 2 or 4 on this turn means the turn is in use.
        TXQuery q(QStringLiteral("SELECT TURNO FROM USUARIOS WHERE TIPO IN (1, 2, 4) AND TURNO = :turno"));
        q.bind("turno", Turno);
        q.open();
        return !q.eof();
    } catch (...) {
        // A failing query answers that the turn is not in use.
        return false;
    }
}
