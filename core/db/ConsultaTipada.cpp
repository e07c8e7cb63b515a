/*
 * Runs one SQL statement and reads its rows. On SQLite it drives a prepared statement through the
 * sqlite3 C API; on any other engine the public calls hand off to a TXQuery held in qt_. The
 * constructor prepares the SQL and keeps the column names. The bind calls attach values by
 * parameter name, with indexes cached. open or exec takes the first step, next advances, and close
 * resets. The as... readers take the current row's column by its storage class and leave other
 * forms to TXField. The order of use is construct, bind, open or exec, then read and next, then
 * close.
 */
#include "core/db/ConsultaTipada.h"
#include "core/db/ConverteSQL.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QSqlDriver>
#include <limits>
#include <sqlite3.h>

// Qt's SQLite driver gives its handle as a QVariant typed "sqlite3*". Any other type name means
// another driver, and a null pointer means the connection is not open; both throw.
sqlite3* HandleSQLite(const QString& conexao)
{
    const QVariant h = ConexaoBanco(conexao).driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw VekError(QStringLiteral("A conexão \"%1\" não oferece o acesso direto ao SQLite.").arg(conexao));
    sqlite3* banco = *static_cast<sqlite3* const*>(h.constData());
    if (!banco)
        throw VekError(MsgBancoFechado);
    return banco;
}

TConsultaTipada::TConsultaTipada(const QString& sql, const QString& conexao)
    : conexao_(conexao)
{
    if (!BancoAberto(conexao_))
        throw VekError(MsgBancoFechado);
    // stmt_ stays null on this path; every public method tests qt_ before touching it.
    if (MotorDaConexao(conexao_) != MotorBanco::SQLite) {
        qt_ = std::make_unique<TXQuery>(sql, conexao_);
        return;
    }
    sqlite3* banco = HandleSQLite(conexao_);
    const QByteArray texto = ConverteSQL(sql).toUtf8();
    if (sqlite3_prepare_v2(banco, texto.constData(), int(texto.size()), &stmt_, nullptr) != SQLITE_OK) {
        // The message is read before finalize, which may replace the connection's error text.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(banco));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw VekError(msg);
    }
    // Names are taken once at prepare time: confere checks column numbers against them and campo
    // labels each TXField with them.
    const int colunas = sqlite3_column_count(stmt_);
    nomes_.reserve(colunas);
    for (int i = 0; i < colunas; ++i)
        nomes_ << QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

TConsultaTipada::~TConsultaTipada()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

// Prefers the connection's own error text and uses oque when SQLite has none; it always throws.
void TConsultaTipada::falhaSQLite(const char* oque) const
{
    const char* msg = sqlite3_errmsg(sqlite3_db_handle(stmt_));
    throw VekError(msg && *msg ? QString::fromUtf8(msg) : QString::fromUtf8(oque));
}

// Turns a name, with or without its colon, into SQLite's 1-based index ("id" looks up ":id"); an
// index of 0 means no such parameter. The cache is keyed by the name as passed, so "id" and ":id"
// are two entries with one index.
int TConsultaTipada::parametro(const QString& nome) const
{
    // A long run binds the same few names on every row.
    for (const auto& [conhecido, indice] : parametros_)
        if (conhecido == nome)
            return indice;
    const QByteArray n = (nome.startsWith(u':') ? nome : QLatin1Char(':') + nome).toUtf8();
    const int i = sqlite3_bind_parameter_index(stmt_, n.constData());
    if (i == 0)
        throw VekError(QStringLiteral("Parâmetro \"%1\" não encontrado.").arg(nome));
    parametros_.emplace_back(nome, i);
    return i;
}

// Each bind returns *this so calls chain. sqlite3_reset keeps bindings, so a value stays bound
// across runs until bound again.
TConsultaTipada& TConsultaTipada::bind(const QString& nome, qint64 valor)
{
    if (qt_) {
        qt_->bind(nome, valor);
        return *this;
    }
    if (sqlite3_bind_int64(stmt_, parametro(nome), valor) != SQLITE_OK)
        falhaSQLite("Erro ao ligar o valor.");
    return *this;
}

TConsultaTipada& TConsultaTipada::bind(const QString& nome, double valor)
{
    if (qt_) {
        qt_->bind(nome, valor);
        return *this;
    }
    if (sqlite3_bind_double(stmt_, parametro(nome), valor) != SQLITE_OK)
        falhaSQLite("Erro ao ligar o valor.");
    return *this;
}

// A null QString binds SQL NULL while an empty non-null one binds ''. The length is in bytes (size
// × 2), and SQLITE_TRANSIENT makes SQLite copy it.
TConsultaTipada& TConsultaTipada::bind(const QString& nome, const QString& valor)
{
    if (qt_) {
        qt_->bind(nome, valor);
        return *this;
    }
    // As Qt's driver binds text: UTF-16, copied.
    const int r = valor.isNull() ? sqlite3_bind_null(stmt_, parametro(nome))
                                 : sqlite3_bind_text16(stmt_, parametro(nome), valor.utf16(),
                                                       int(valor.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    if (r != SQLITE_OK)
        falhaSQLite("Erro ao ligar o valor.");
    return *this;
}

// Dispatches on the type after ValorParaBanco: the listed integral kinds bind as int64, Double and
// Float as double, QByteArray as a copied blob. Any type not listed, ULongLong among them, binds
// as text by toString.
TConsultaTipada& TConsultaTipada::bind(const QString& nome, const QVariant& valor)
{
    if (qt_) {
        qt_->bind(nome, valor);
        return *this;
    }
    const QVariant v = ValorParaBanco(valor);
    if (v.isNull()) {
        if (sqlite3_bind_null(stmt_, parametro(nome)) != SQLITE_OK)
            falhaSQLite("Erro ao ligar o valor.");
        return *this;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return bind(nome, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(nome, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (sqlite3_bind_blob(stmt_, parametro(nome), b.constData(), int(b.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            falhaSQLite("Erro ao ligar o valor.");
        return *this;
    }
    default:
        return bind(nome, v.toString());
    }
}

// Shared by exec and open. It rechecks that the connection is open, then close ends any earlier
// run before the first step. SQLITE_ROW leaves eof_ false; SQLITE_DONE leaves the true that close
// set; any other code resets and throws.
void TConsultaTipada::executa()
{
    if (!BancoAberto(conexao_))
        throw VekError(MsgBancoFechado);
    close();
    // Set before the step so a later close resets the statement even after SQLITE_DONE.
    emCurso_ = true;
    const int r = sqlite3_step(stmt_);
    if (r == SQLITE_ROW) {
        eof_ = false;
        return;
    }
    if (r != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        emCurso_ = false;
        falhaSQLite("Erro ao executar a consulta.");
    }
}

// For statements run for effect: close resets at once, so the statement keeps no read of the file.
void TConsultaTipada::exec()
{
    if (qt_) {
        qt_->exec();
        return;
    }
    executa();
    close();
}

// Leaves the statement on its first row; eof_ tells whether one came.
void TConsultaTipada::open()
{
    if (qt_) {
        qt_->open();
        eof_ = qt_->eof();
        return;
    }
    executa();
}

// Past the last row, eof_ turns true and later calls return at once. The statement stays in
// progress until close resets it.
void TConsultaTipada::next()
{
    if (eof_)
        return;
    if (qt_) {
        qt_->next();
        eof_ = qt_->eof();
        return;
    }
    const int r = sqlite3_step(stmt_);
    if (r == SQLITE_ROW)
        return;
    eof_ = true;
    if (r != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        emCurso_ = false;
        falhaSQLite("Erro ao ler a consulta.");
    }
}

void TConsultaTipada::close()
{
    // Set first on both engines, so the readers refuse until the next open.
    eof_ = true;
    if (qt_) {
        qt_->close();
        return;
    }
    if (emCurso_) {
        // Frees the statement's read of the file; the bound values stay.
        sqlite3_reset(stmt_);
        emCurso_ = false;
    }
}

// Runs before each SQLite read: the column must be in range of nomes_ and a row must be current.
void TConsultaTipada::confere(int coluna) const
{
    if (coluna < 0 || coluna >= nomes_.size())
        throw VekError(QStringLiteral("Campo de número %1 não encontrado.").arg(coluna));
    if (eof_)
        throw VekError(QStringLiteral("Não há registro para ler o campo de número %1.").arg(coluna));
}

// Builds the field from the storage class: integers as qint64, reals as double, blobs copied into
// a QByteArray, and text through asString. The other readers fall back here for forms they do not
// read themselves.
TXField TConsultaTipada::campo(int coluna) const
{
    if (qt_)
        return qt_->field(coluna);
    confere(coluna);
    switch (sqlite3_column_type(stmt_, coluna)) {
    case SQLITE_NULL:
        return TXField(nomes_[coluna], QVariant());
    case SQLITE_INTEGER:
        return TXField(nomes_[coluna], QVariant(qint64(sqlite3_column_int64(stmt_, coluna))));
    case SQLITE_FLOAT:
        return TXField(nomes_[coluna], QVariant(sqlite3_column_double(stmt_, coluna)));
    case SQLITE_BLOB: {
        const auto* dados = static_cast<const char*>(sqlite3_column_blob(stmt_, coluna));
        return TXField(nomes_[coluna], QVariant(QByteArray(dados, sqlite3_column_bytes(stmt_, coluna))));
    }
    default:
        return TXField(nomes_[coluna], QVariant(asString(coluna)));
    }
}

bool TConsultaTipada::isNull(int coluna) const
{
    if (qt_)
        return qt_->field(coluna).isNull();
    confere(coluna);
    return sqlite3_column_type(stmt_, coluna) == SQLITE_NULL;
}

// NULL reads as 0 directly; reals and text go to TXField's conversion.
qint64 TConsultaTipada::asLargeInt(int coluna) const
{
    if (qt_)
        return qt_->field(coluna).asLargeInt();
    confere(coluna);
    switch (sqlite3_column_type(stmt_, coluna)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt_, coluna);
    case SQLITE_NULL:
        return 0;
    default:
        return campo(coluna).asLargeInt();
    }
}

// An integer such as 3000000000 is beyond int, so it skips the fast path and TXField decides.
int TConsultaTipada::asInteger(int coluna) const
{
    if (qt_)
        return qt_->field(coluna).asInteger();
    confere(coluna);
    if (sqlite3_column_type(stmt_, coluna) == SQLITE_INTEGER) {
        const qint64 n = sqlite3_column_int64(stmt_, coluna);
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    }
    // Out of range, or another form: TXField reads or refuses it.
    return campo(coluna).asInteger();
}

double TConsultaTipada::asFloat(int coluna) const
{
    if (qt_)
        return qt_->field(coluna).asFloat();
    confere(coluna);
    switch (sqlite3_column_type(stmt_, coluna)) {
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, coluna);
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(stmt_, coluna));
    case SQLITE_NULL:
        return 0.0;
    default:
        return campo(coluna).asFloat();
    }
}

// On SQLite, integer storage answers nonzero as true; every other case reaches campo, which also
// covers qt_.
bool TConsultaTipada::asBoolean(int coluna) const
{
    if (!qt_) {
        confere(coluna);
        if (sqlite3_column_type(stmt_, coluna) == SQLITE_INTEGER)
            return sqlite3_column_int64(stmt_, coluna) != 0;
    }
    // NULL, text and the other engine: as TXField reads them.
    return campo(coluna).asBoolean();
}

// Text decodes from UTF-8 by SQLite's byte count, NULL gives a null QString, and integers print in
// decimal; reals and blobs go through TXField.
QString TConsultaTipada::asString(int coluna) const
{
    if (qt_)
        return qt_->field(coluna).asString();
    confere(coluna);
    switch (sqlite3_column_type(stmt_, coluna)) {
    case SQLITE_TEXT: {
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, coluna));
        return QString::fromUtf8(texto, sqlite3_column_bytes(stmt_, coluna));
    }
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt_, coluna));
    default:
        return campo(coluna).asString();
    }
}

// Fast path for short ASCII text, with no TXField built. It answers false for the other engine,
// non-text storage, more than TextoCurto bytes or any byte ≥ 0x80. Each ASCII byte is one UTF-16
// unit, so tamanho counts both. It does not call confere; its callers do.
bool TConsultaTipada::textoCurto(int coluna, char16_t (&destino)[TextoCurto], qsizetype& tamanho) const
{
    if (qt_ || sqlite3_column_type(stmt_, coluna) != SQLITE_TEXT)
        return false;
    const auto* texto = sqlite3_column_text(stmt_, coluna);
    // Called after sqlite3_column_text, so the count is that of the UTF-8 form just produced.
    tamanho = sqlite3_column_bytes(stmt_, coluna);
    if (tamanho > TextoCurto)
        return false;
    for (qsizetype i = 0; i < tamanho; ++i) {
        if (texto[i] >= 0x80)
            return false;
        destino[i] = char16_t(texto[i]);
    }
    return true;
}

QDate TConsultaTipada::asDate(int coluna) const
{
    if (!qt_) {
        confere(coluna);
        // The form dates are written in; any other goes through TXField.
        char16_t texto[TextoCurto];
        qsizetype n = 0;
        // Only the ten-character form tries DataIso; if DataIso rejects it, the read falls through
        // to TXField.
        if (textoCurto(coluna, texto, n) && n == 10) {
            const QDate d = DataIso(QStringView(texto, n));
            if (d.isValid())
                return d;
        }
    }
    return campo(coluna).asDate();
}

QTime TConsultaTipada::asTime(int coluna) const
{
    if (!qt_) {
        confere(coluna);
        char16_t texto[TextoCurto];
        qsizetype n = 0;
        // A shape of five or more characters with a colon at index 2, such as hh:mm, tries
        // HoraIso; anything else, or a rejected value, goes to TXField.
        if (textoCurto(coluna, texto, n) && n >= 5 && texto[2] == u':') {
            const QTime t = HoraIso(QStringView(texto, n));
            if (t.isValid())
                return t;
        }
    }
    return campo(coluna).asTime();
}
