#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QSqlError;
class Registry;

// The database "BASEVEK": an SQLite file in the database folder by default, or
// a PostgreSQL server when the settings name one. Every query and table of the
// program runs on the connection of this name.
inline const QString BASEVEK = QStringLiteral("BASEVEK");

// The SQLite file inside the database folder.
inline const QString ArquivoBanco = QStringLiteral("BASEVEK.db");

// Shown by every module that finds the database closed.
inline const QString MsgBancoFechado =
    QStringLiteral("Erro ao acessar o banco de dados.\r\nO banco de dados não está aberto!");

enum class MotorBanco { SQLite, PostgreSQL };

// The database settings, under the instance key's subkey "\BancoDados":
//   "Motor"    text  "SQLite" (default) or "PostgreSQL", any letter case
//   "Servidor" text  host name or address of the server (empty: libpq's default)
//   "Porta"    int   port of the server (default 5432)
//   "Banco"    text  database name (default "vek")
//   "Usuario"  text  user name (empty: libpq's default, the system user)
//   "Esquema"  text  schema put first in the search path (empty: the server's)
// Only the PostgreSQL engine reads the last five. The password is never a
// setting: libpq takes it from PGPASSWORD or ~/.pgpass.
struct ConfigBanco {
    MotorBanco Motor = MotorBanco::SQLite;
    QString Servidor;
    int Porta = 5432;
    QString Banco = QStringLiteral("vek");
    QString Usuario;
    QString Esquema;

    // Reads chave + "\BancoDados"; missing values keep their defaults. An
    // unknown engine name throws VekError.
    static ConfigBanco Le(const Registry& registro, const QString& chave);
};

// Opens the connection `conexao` (BASEVEK unless told) on the database folder
// or the server of config. SQLite runs with a write-ahead log, a busy time-out
// so that several instances share the folder, and synchronous=FULL so that a
// committed row survives a crash. Throws VekError with the engine's message
// on failure (the connection is then left closed and removed).
void AbreBanco(const QString& pasta, const ConfigBanco& config, const QString& conexao = BASEVEK);
// Tries a connection to config's PostgreSQL server as AbreBanco would open
// it and closes it at once, on any thread (no connection of the program is
// touched): empty when it opened, else what libpq said. Waits as long as
// opening a connection may (a server that never answers: a few seconds).
QString ExperimentaServidor(const ConfigBanco& config);
// Closes and removes the connection, after stopping the background check
// that belongs to it; nothing happens when it is not there.
void FechaBanco(const QString& conexao = BASEVEK);
// The program's end, on every way out: the connection's watch stops (no
// reconnection opens it again) and BASEVEK closes.
void EncerraBancoDados();
bool BancoAberto(const QString& conexao = BASEVEK);
// A number of this opening of the connection, never given to another (0 when
// it is not open): what was learnt of the rows of one opening means nothing
// once the connection is opened again, on another file or server.
quint64 AberturaDaConexao(const QString& conexao = BASEVEK);
// The database-open check: when closed, shows MsgBancoFechado (error, OK) and
// answers false.
bool VerificaBancoAberto(const QString& conexao = BASEVEK);
// The engine of an open connection.
MotorBanco MotorDaConexao(const QString& conexao = BASEVEK);
// What the engine said of a failure (the driver's own text when it said
// nothing); empty when neither says anything.
QString TextoErroBanco(const QSqlError& e);
QSqlDatabase ConexaoBanco(const QString& conexao = BASEVEK);

// True when Qt's driver for the engine is installed.
bool VerificaMotorBanco(MotorBanco motor);

// What the database start needs from the windows (the logic links none).
struct JanelasBanco {
    // The folder picker: true with the chosen folder in Pasta, false when cancelled.
    std::function<bool(QString& Pasta)> SelecionaPasta;
    // Whether a printer is installed; an empty function skips the question.
    std::function<bool()> ExisteImpressora;
};

// The start-up's database step. Works on `pasta` (the setting BaseDados) and
// writes a newly chosen folder back into it. Asks about a missing folder or a
// folder without the tables, creates the subfolders NETDIR, VOZ and FOTO, opens
// BASEVEK, creates the tables this layer owns (VERSAO, SEQUENCIAS) when they
// are missing, and probes VERSAO. False means the program must end (exit code
// 0). A failure to open the database is shown and answers true: the program
// goes on with the database closed and every module meets the open check,
// while the connection's watch (ReconexaoBanco) keeps trying to open it; the
// first time it opens, the tables of this layer are created and VERSAO
// probed before TReconexaoBanco::Reaberta reaches anyone else.
bool IniciaBancoDados(QString& pasta, const ConfigBanco& config, const JanelasBanco& janelas);
// The same on the global Vek: its BaseDados, and the settings of its instance key.
bool IniciaBancoDados(const JanelasBanco& janelas);
