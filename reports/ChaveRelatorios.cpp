/*
 * Keeps the keys that sign saved reports in a database table with one key per NUMERO, where NUMERO
 * 0 is the installation's own key. AtualizaChavesRelatorios creates the table through a schema
 * update and adds a random key at 0 when that row is missing. It also copies a 32-byte key found
 * in the settings file into the next free number, then records the database opening it ran for.
 * ChavesDaInstalacao runs that update again whenever the connection's opening differs from the
 * recorded one, then reads every row back. Keys are stored as 64 hex digits and read back as bytes
 * only while they keep that shape.
 */
#include "reports/ChaveRelatorios.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/Registry.h"
#include "platform/VekError.h"
#include <QMap>
#include <QRandomGenerator>

namespace {
const QString Tabela = QStringLiteral("CHAVESRELATORIOS");
const QString ChaveAntiga = QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\Relatorios");
const QString NomeAntiga = QStringLiteral("Chave");
constexpr qsizetype Tamanho = 32;
// The row of the key that signs; keys brought in from settings always take numbers above it.
constexpr int NumeroInstalacao = 0;

// The opening of the database whose keys are up to date (0: none).
quint64 aberturaAtualizada = 0;

bool ehHexa(const QString& texto)
{
    // A key is 32 bytes, so exactly 64 hex digits; text of any other length, such as 63 digits
    // after a hand edit, reads as no key.
    if (texto.size() != 2 * Tamanho)
        return false;
    for (QChar c : texto)
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    return true;
}

// By number; a row that holds no key (changed by hand) reads as empty.
QMap<int, QByteArray> lidas()
{
    QMap<int, QByteArray> chaves;
    TXQuery q(QStringLiteral("SELECT NUMERO, CHAVE FROM CHAVESRELATORIOS ORDER BY NUMERO"));
    for (q.open(); !q.eof(); q.next()) {
        const QString hexa = q.field(1).asString().trimmed();
        // The row stays in the map even when its text is no key, so its number still counts as
        // present and is never filled again with a new key.
        chaves.insert(q.field(0).asInteger(), ehHexa(hexa) ? QByteArray::fromHex(hexa.toLatin1()) : QByteArray());
    }
    return chaves;
}

void insere(int numero, const QByteArray& chave)
{
    TXQuery q(QStringLiteral("INSERT INTO CHAVESRELATORIOS (NUMERO, CHAVE) VALUES (:numero, :chave)"));
    q.bind(QStringLiteral("numero"), numero);
    q.bind(QStringLiteral("chave"), QString::fromLatin1(chave.toHex()));
    q.exec();
}

// The key an earlier version kept in the settings file; empty when none.
QByteArray chaveDasConfiguracoes(const QString& arquivo)
{
    try {
        const Registry r(arquivo);
        if (!r.valueExists(ChaveAntiga, NomeAntiga))
            return {};
        const QByteArray chave = r.readBinary(ChaveAntiga, NomeAntiga);
        // A settings value of any other size is ignored, and a failure to read the file is only
        // warned about, so keys still update without it.
        return chave.size() == Tamanho ? chave : QByteArray();
    } catch (const VekError& e) {
        qWarning("Chave dos relatórios salvos não lida das configurações: %s", qUtf8Printable(e.message()));
        return {};
    }
}
} // namespace

QByteArray NovaChaveRelatorio()
{
    QByteArray chave(Tamanho, '\0');
    // Fills the 32 bytes as eight 32-bit words from the system's random source; 32 is a multiple
    // of 4, so the end pointer falls exactly on the last byte.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(chave.data()),
                                         reinterpret_cast<quint32*>(chave.data() + Tamanho));
    return chave;
}

void AtualizaChavesRelatorios(const QString& ArquivoConfiguracoes)
{
    // The named file is used first, then the running program's settings file, then the default one
    // when the program state is not there yet.
    const QString arquivo = !ArquivoConfiguracoes.isEmpty() ? ArquivoConfiguracoes
                            : Vek                           ? Vek->ArquivoConfiguracoes()
                                                            : Registry::defaultFile();
    const QByteArray antiga = chaveDasConfiguracoes(arquivo);
    TAtualizaEsquema e(QStringLiteral("RELATORIOS"));
    e.criaTabela(Tabela, QStringLiteral("NUMERO INTEGER NOT NULL PRIMARY KEY, CHAVE VARCHAR(64) NOT NULL"));
    if (e.versao() < 1)
        e.defineVersao(1);
    const QMap<int, QByteArray> chaves = lidas();
    if (!chaves.contains(NumeroInstalacao))
        insere(NumeroInstalacao, NovaChaveRelatorio());
    // The old key is added only when no row already holds the same bytes, so running again, or
    // another station bringing the same key, adds nothing.
    if (!antiga.isEmpty() && !chaves.values().contains(antiga)) {
        TXQuery q(QStringLiteral("SELECT MAX(NUMERO) FROM CHAVESRELATORIOS"));
        q.open();
        // The next number after the highest, never below 1: rows 0 and 1 give 2, and row 0 alone
        // gives 1.
        insere(qMax(NumeroInstalacao, q.field(0).asInteger()) + 1, antiga);
    }
    e.conclui();
    // Recorded only after the schema update concludes, so a throw on the way leaves it stale and
    // the next ChavesDaInstalacao tries again.
    aberturaAtualizada = AberturaDaConexao();
}

TChavesRelatorios ChavesDaInstalacao()
{
    if (!BancoAberto())
        throw VekError(QStringLiteral("Os relatórios salvos são assinados com a chave desta instalação, guardada no "
                                      "banco de dados, que não está aberto."));
    // A new opening, even of another database, makes the keys be checked again before they are
    // read.
    if (aberturaAtualizada != AberturaDaConexao())
        AtualizaChavesRelatorios();
    const QMap<int, QByteArray> chaves = lidas();
    TChavesRelatorios r;
    r.Assina = chaves.value(NumeroInstalacao);
    // A key changed by hand is never replaced (the reports saved with it
    // would no longer open): it is said.
    if (r.Assina.isEmpty())
        throw VekError(QStringLiteral("A chave dos relatórios salvos desta instalação está danificada no banco de "
                                      "dados (tabela %1).")
                           .arg(Tabela));
    // A QMap iterates in ascending number, so the key at 0 lands first, equal to Assina; rows
    // whose text is no key are left out.
    for (const QByteArray& c : chaves)   // by number: the installation's first
        if (!c.isEmpty())
            r.Aceitas << c;
    return r;
}
