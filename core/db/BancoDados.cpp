#include "core/db/BancoDados.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/ConverteSQL.h"
#include "core/db/ReconexaoBanco.h"
#include "core/db/Esquema.h"
#include "core/db/IntegridadeBanco.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/VekError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <atomic>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// SQLite counts the memory of every connection of the process under one lock,
// taken at each of its allocations: a long read on another thread (the
// background integrity check, a list's count) then holds up every statement
// of the main thread. Nothing here reads those counts. Set before anything
// can start the engine, since it cannot change afterwards.
[[maybe_unused]] const bool semContagemMemoriaSQLite = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

// Long enough for another instance's write transaction to end.
constexpr int EsperaOcupadoMs = 10000;

// What libpq is told on every connection to the server, so that no wait
// for it lasts without end: a connection that gets no answer gives up
// (libpq counts whole seconds), an idle connection whose link dropped is
// found by the keepalives, and data the other side's system never
// acknowledges ends the connection. A server that acknowledges and never
// answers (hung, or behind a link that holds the connection) is
// TEsperaServidor's.
const std::pair<const char*, const char*> OpcoesPostgreSQL[] = {
    {"connect_timeout", "4"},
    {"keepalives", "1"},
    {"keepalives_idle", "10"},
    {"keepalives_interval", "3"},
    {"keepalives_count", "3"},
    {"tcp_user_timeout", "10000"},
};

QString opcoesPostgreSQL()
{
    QStringList opcoes;
    for (const auto& [chave, valor] : OpcoesPostgreSQL)
        opcoes << QLatin1String(chave) + QLatin1Char('=') + QLatin1String(valor);
    return opcoes.join(QLatin1Char(';'));
}

QString driverDe(MotorBanco motor)
{
    return motor == MotorBanco::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

// Adds and opens the connection; no statement runs yet.
void conecta(const QString& pasta, const ConfigBanco& config, const QString& conexao)
{
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverDe(config.Motor), conexao);
        if (config.Motor == MotorBanco::SQLite) {
            db.setDatabaseName(QDir(pasta).filePath(ArquivoBanco));
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaOcupadoMs));
        } else {
            // No password here: libpq reads PGPASSWORD or ~/.pgpass itself.
            if (!config.Servidor.isEmpty())
                db.setHostName(config.Servidor);
            db.setPort(config.Porta);
            db.setDatabaseName(config.Banco);
            if (!config.Usuario.isEmpty())
                db.setUserName(config.Usuario);
            db.setConnectOptions(opcoesPostgreSQL());
        }
        if (db.open())
            return;
        erro = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(conexao);
    throw VekError(erro);
}

} // namespace

QString ExperimentaServidor(const ConfigBanco& config)
{
    // What Qt's driver gives libpq when it opens the connection.
    const QByteArray host = config.Servidor.toLocal8Bit();
    const QByteArray porta = QByteArray::number(config.Porta);
    const QByteArray banco = config.Banco.toLocal8Bit();
    const QByteArray usuario = config.Usuario.toLocal8Bit();
    std::vector<const char*> chaves;
    std::vector<const char*> valores;
    const auto poe = [&](const char* chave, const QByteArray& valor) {
        if (!valor.isEmpty()) {
            chaves.push_back(chave);
            valores.push_back(valor.constData());
        }
    };
    poe("host", host);
    poe("port", porta);
    poe("dbname", banco);
    poe("user", usuario);
    for (const auto& [chave, valor] : OpcoesPostgreSQL) {
        chaves.push_back(chave);
        valores.push_back(valor);
    }
    chaves.push_back(nullptr);
    valores.push_back(nullptr);
    PGconn* pg = PQconnectdbParams(chaves.data(), valores.data(), 0);
    QString erro;
    if (PQstatus(pg) != CONNECTION_OK) {
        erro = QString::fromLocal8Bit(PQerrorMessage(pg)).simplified();
        if (erro.isEmpty())
            erro = QStringLiteral("Não foi possível conectar ao servidor.");
    }
    PQfinish(pg);
    return erro;
}

namespace {

QString textoUnico(const QString& sql, const QString& conexao)
{
    TXQuery q(sql, conexao);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

// Settings of the session, run once after each connect.
void configuraSessao(const ConfigBanco& config, const QString& conexao)
{
    if (config.Motor == MotorBanco::SQLite) {
        // The write-ahead log lets readers of other instances go on while one
        // writes; FULL syncs the log at every commit.
        const QString modo = textoUnico(QStringLiteral("PRAGMA journal_mode=WAL"), conexao);
        if (modo.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            throw VekError(QStringLiteral("O banco de dados não aceitou o modo WAL (modo atual: %1).").arg(modo));
        TXQuery(QStringLiteral("PRAGMA synchronous=FULL"), conexao).exec();
        // A report walks the call log in date order, reading the rows in no
        // order of their own: with the default 2 MB cache most rows cost a
        // read of the file. The cache grows only as pages are read.
        TXQuery(QStringLiteral("PRAGMA cache_size=-65536"), conexao).exec();
        return;
    }
    if (!config.Esquema.isEmpty()) {
        TXQuery q(QStringLiteral("SELECT set_config('search_path', :esquema, false)"), conexao);
        q.bind(QStringLiteral("esquema"), NomeSQL(config.Esquema));
        q.open();
    }
    // Qt writes date-times as instants; the session's zone turns them into
    // this machine's wall-clock time, the one the program shows and compares.
    // A zone the server does not know leaves the server's own: the values
    // bound through TXQuery carry no zone anyway.
    const QByteArray zona = QTimeZone::systemTimeZoneId();
    if (!zona.isEmpty()) {
        try {
            TXQuery q(QStringLiteral("SELECT set_config('TimeZone', :zona, false)"), conexao);
            q.bind(QStringLiteral("zona"), QString::fromLatin1(zona));
            q.open();
        } catch (const VekError& e) {
            qWarning("Fuso horário %s recusado pelo servidor: %s", zona.constData(), qUtf8Printable(e.message()));
        }
    }
}

// The probe of the start: the tables of this layer, then VERSAO.
void sonda(const QString& conexao)
{
    AtualizaTabelasBanco(conexao);
    TXQuery q(QStringLiteral("SELECT * FROM VERSAO"), conexao);
    q.open();
    q.close();
}

void AlteraPrivDir(const QString& Pasta)
{
    // SQLite's own temporary files (large sorts) go to the user's private folder.
    if (!qputenv("SQLITE_TMPDIR", QFile::encodeName(Pasta)))
        throw VekError(QStringLiteral("Erro ao alterar PRIVDIR para \"%1\"\r\nErro: não foi possível definir a pasta.").arg(Pasta));
}

// A failure before the probe: the start goes on with the database closed.
void erroInicio(const QString& mensagem)
{
    Mensagens().ask(QStringLiteral("Erro ao iniciar o banco de dados.\n\r") + mensagem, MsgKind::Error, MsgButton::Ok);
}

QString perguntaPasta(const QString& pasta, const QString& motivo)
{
    return QStringLiteral("A pasta \"") + pasta + QStringLiteral("\"") + motivo + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Deseja informar uma nova localização para a Base de Dados.");
}

// The probe failed because a table is not there (and not because the file or
// the server failed).
bool tabelaAusente(const QString& erro)
{
    return erro.contains(QLatin1String("no such table"), Qt::CaseInsensitive)
        || (erro.contains(QLatin1String("relation"), Qt::CaseInsensitive)
            && erro.contains(QLatin1String("does not exist"), Qt::CaseInsensitive));
}

// The question after a failed probe: the folder without the tables, or the
// engine's own error first when something else failed.
QString perguntaSondagem(const QString& pasta, const QString& erro)
{
    if (tabelaAusente(erro))
        return perguntaPasta(pasta, QStringLiteral(" não contem as tabelas da Base da Dados."));
    return QStringLiteral("Erro ao abrir o banco de dados da pasta \"") + pasta + QStringLiteral("\".\r\nErro: ") + erro
        + QStringLiteral("\r\n\r\nDeseja informar uma nova localização para a Base de Dados.");
}

bool arquivoVazio(const QString& pasta)
{
    const QFileInfo f(QDir(pasta).filePath(ArquivoBanco));
    return f.isFile() && f.size() == 0;
}

// An SQLite file is checked in the background (the check reads the whole file).
void verificaAoFundo(const QString& pasta, const ConfigBanco& config)
{
    if (config.Motor == MotorBanco::SQLite)
        VerificaIntegridadeBancoAoFundo(QDir(pasta).filePath(ArquivoBanco), BASEVEK);
}

// After a start on a sound database: the connection is watched.
void iniciado(const QString& pasta, const ConfigBanco& config)
{
    ReconexaoBanco().Vigia(pasta, config);
    verificaAoFundo(pasta, config);
}

// The start could not open the database and went on without it: the watch
// keeps trying, and the first time it opens the database gets what the start
// gives a sound one (this layer's tables, the probe) before anyone else is told.
void aguardaAbertura(const QString& pasta, const ConfigBanco& config)
{
    static QMetaObject::Connection aberta;
    QObject::disconnect(aberta);
    aberta = QObject::connect(&ReconexaoBanco(), &TReconexaoBanco::Reaberta, &ReconexaoBanco(), [pasta, config] {
        QObject::disconnect(aberta);
        try {
            sonda(BASEVEK);
        } catch (const VekError& e) {
            // Closed on purpose: no module works on a database without its tables.
            FechaBanco();
            Mensagens().error(QStringLiteral("Erro ao abrir as tabelas do banco de dados.\r\nErro: ") + e.message());
            return;
        }
        verificaAoFundo(pasta, config);
    });
    ReconexaoBanco().VigiaFechada(pasta, config);
}

} // namespace

ConfigBanco ConfigBanco::Le(const Registry& registro, const QString& chave)
{
    const QString sub = chave + QStringLiteral("\\BancoDados");
    ConfigBanco c;
    if (!registro.keyExists(sub))
        return c;
    if (registro.valueExists(sub, QStringLiteral("Motor"))) {
        const QString motor = registro.readString(sub, QStringLiteral("Motor")).trimmed();
        if (motor.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) == 0)
            c.Motor = MotorBanco::PostgreSQL;
        else if (motor.isEmpty() || motor.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
            c.Motor = MotorBanco::SQLite;
        else
            throw VekError(QStringLiteral("Motor de banco de dados desconhecido: \"%1\".").arg(motor));
    }
    if (registro.valueExists(sub, QStringLiteral("Servidor")))
        c.Servidor = registro.readString(sub, QStringLiteral("Servidor"));
    if (registro.valueExists(sub, QStringLiteral("Porta")))
        c.Porta = registro.readInteger(sub, QStringLiteral("Porta"));
    if (registro.valueExists(sub, QStringLiteral("Banco")))
        c.Banco = registro.readString(sub, QStringLiteral("Banco"));
    if (registro.valueExists(sub, QStringLiteral("Usuario")))
        c.Usuario = registro.readString(sub, QStringLiteral("Usuario"));
    if (registro.valueExists(sub, QStringLiteral("Esquema")))
        c.Esquema = registro.readString(sub, QStringLiteral("Esquema"));
    return c;
}

void AbreBanco(const QString& pasta, const ConfigBanco& config, const QString& conexao)
{
    conecta(pasta, config, conexao);
    try {
        configuraSessao(config, conexao);
    } catch (...) {
        FechaBanco(conexao);
        throw;
    }
}

void FechaBanco(const QString& conexao)
{
    ParaVerificacaoIntegridade(conexao);
    if (!QSqlDatabase::contains(conexao))
        return;
    LiberaConsultasPreparadas(conexao);
    {
        QSqlDatabase db = QSqlDatabase::database(conexao, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    Transaction::conexaoFechada(conexao);
}

void EncerraBancoDados()
{
    ReconexaoBanco().Para();
    FechaBanco();
}

bool BancoAberto(const QString& conexao)
{
    return QSqlDatabase::contains(conexao) && QSqlDatabase::database(conexao, false).isOpen();
}

quint64 AberturaDaConexao(const QString& conexao)
{
    // Kept on the driver object, which lives as long as this opening.
    static std::atomic<quint64> ultima{0};
    static const char* const Nome = "vekAbertura";
    if (!BancoAberto(conexao))
        return 0;
    QSqlDriver* driver = QSqlDatabase::database(conexao, false).driver();
    if (!driver)
        return 0;
    const QVariant v = driver->property(Nome);
    if (v.isValid())
        return v.toULongLong();
    const quint64 n = ++ultima;
    driver->setProperty(Nome, n);
    return n;
}

bool VerificaBancoAberto(const QString& conexao)
{
    if (BancoAberto(conexao))
        return true;
    Mensagens().error(MsgBancoFechado);
    return false;
}

MotorBanco MotorDaConexao(const QString& conexao)
{
    return ConexaoBanco(conexao).driverName() == QLatin1String("QPSQL") ? MotorBanco::PostgreSQL
                                                                        : MotorBanco::SQLite;
}

QString TextoErroBanco(const QSqlError& e)
{
    const QString texto = e.databaseText().trimmed();
    return texto.isEmpty() ? e.text().trimmed() : texto;
}

QSqlDatabase ConexaoBanco(const QString& conexao)
{
    return QSqlDatabase::database(conexao, false);
}

bool VerificaMotorBanco(MotorBanco motor)
{
    return QSqlDatabase::isDriverAvailable(driverDe(motor));
}

bool IniciaBancoDados(QString& pasta, const ConfigBanco& config, const JanelasBanco& janelas)
{
    // Each question goes to the service in use: told to end while a box is
    // open, the program answers what it asks afterwards as a closed box.
    bool resultado = true;
    if (janelas.ExisteImpressora && !janelas.ExisteImpressora()) {
        // Enter keeps the program running: ending it is the deliberate answer.
        const MsgButton r = Mensagens().askDefault(
            QStringLiteral("Não foi detectada nenhuma impressora instalada!\r\nPara o correto funcionamento é necessário a instalação de uma impressora.\r\n\r\nDeseja finalizar?"),
            MsgKind::Error, MsgButton::Yes | MsgButton::No, MsgButton::No);
        if (r == MsgButton::Yes)
            resultado = false;
    }
    if (!VerificaMotorBanco(config.Motor)) {
        Mensagens().ask(QStringLiteral("Não foi detectado a BDE instalada.\r\nPara o correto funcionamento é necessário a instalação da BDE.\r\n\r\nO software será finalizado."),
                        MsgKind::Error, MsgButton::Ok);
        resultado = false;
    }
    if (!resultado)
        return false;

    bool vazio = false;
    bool abrindo = false;
    auto escolhePasta = [&](QString& escolhida) {
        return janelas.SelecionaPasta && janelas.SelecionaPasta(escolhida);
    };

    try {
        while (!QFileInfo(pasta).isDir()) {
            const MsgButton r = Mensagens().ask(perguntaPasta(pasta, QStringLiteral(" da Base da Dados não foi encontrada.")),
                                                MsgKind::Information, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
            if (r == MsgButton::Yes) {
                QString escolhida = pasta;
                if (escolhePasta(escolhida))
                    pasta = escolhida;
                continue;
            }
            if (r == MsgButton::No)
                break;
            return false; // Cancel, or the box closed
        }

        for (const char* sub : {"NETDIR", "VOZ", "FOTO"}) {
            const QString caminho = QDir(pasta).filePath(QLatin1String(sub));
            if (!QDir().mkpath(caminho))
                throw VekError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(caminho));
        }

        AlteraPrivDir(Paths::privateTempFolder());

        if (BancoAberto()) {
            Mensagens().ask(QStringLiteral("Banco de dados está conectado indevidamente.\r\nO software será finalizado."),
                            MsgKind::Error, MsgButton::Ok);
            return false;
        }
        // The engine would take an empty file for a new database: asked first.
        vazio = config.Motor == MotorBanco::SQLite && arquivoVazio(pasta);
        if (!vazio) {
            abrindo = true;
            conecta(pasta, config, BASEVEK);
        }
    } catch (const VekError& e) {
        erroInicio(e.message());
        // A server away at the start is waited for as one lost later.
        if (abrindo)
            aguardaAbertura(pasta, config);
        return true;
    } catch (const std::exception& e) {
        erroInicio(QString::fromLocal8Bit(e.what()));
        return true;
    }

    QString erro;
    if (vazio) {
        erro = QStringLiteral("O arquivo \"%1\" está vazio (0 bytes).").arg(QDir(pasta).filePath(ArquivoBanco));
    } else {
        try {
            configuraSessao(config, BASEVEK);
            sonda(BASEVEK);
            iniciado(pasta, config);
            return true;
        } catch (const VekError& e) {
            erro = e.message();
        }
    }

    for (bool respondido = false; !respondido;) {
        const MsgButton r = Mensagens().ask(perguntaSondagem(pasta, erro), tabelaAusente(erro) ? MsgKind::Information : MsgKind::Error,
                                            MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
        if (r == MsgButton::Yes) {
            QString escolhida = pasta;
            if (escolhePasta(escolhida) && QFileInfo(escolhida).isDir()) {
                pasta = escolhida;
                respondido = true;
            }
        } else if (r == MsgButton::No) {
            respondido = true;
        } else {
            FechaBanco();
            return false;
        }
    }

    // The second probe runs on the folder now in force, not on the one that failed.
    try {
        FechaBanco();
        AbreBanco(pasta, config);
        sonda(BASEVEK);
        iniciado(pasta, config);
        return true;
    } catch (const VekError& e) {
        FechaBanco();
        // The engine's own words come first: they name the real cause (a
        // damaged file, a folder that cannot be written, a full disk).
        Mensagens().ask(QStringLiteral("Erro ao abrir as tabelas do banco de dados.\r\nErro: ") + e.message()
                            + QStringLiteral("\r\n\r\nO software será finalizado."),
                        MsgKind::Error, MsgButton::Ok);
        return false;
    }
}

bool IniciaBancoDados(const JanelasBanco& janelas)
{
    if (!Vek)
        throw VekError(QStringLiteral("O estado do programa não foi criado."));
    ConfigBanco config;
    try {
        const Registry registro(Vek->ArquivoConfiguracoes());
        config = ConfigBanco::Le(registro, Vek->ChaveRegistro());
    } catch (const VekError& e) {
        erroInicio(e.message());
        return true;
    }
    return IniciaBancoDados(Vek->BaseDados, config, janelas);
}
