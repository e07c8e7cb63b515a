/*
 * Hashes and checks passwords and auto-logon tokens with libsodium, and still reads the older
 * scrambled form. ValidaSenha chooses by prefix: an "$argon2" string goes to
 * crypto_pwhash_str_verify, and anything else goes to validaSenhaAntiga, which rebuilds the
 * scrambled form from the stored leading digit and compares it. SenhaPrecisaRecriptografar tells a
 * caller when to replace the stored form with a new CriptografaSenha. Every path that uses
 * libsodium calls iniciaSodium first. Tokens are 32 random bytes in hex, stored only as a
 * generic-hash digest, and compared in constant time.
 */
#include "core/users/Senha.h"

#include "core/util/Util.h"
#include "platform/VekError.h"

#include <QStringEncoder>
#include <sodium.h>

namespace {

// Rows of the old scrambling table: row by leading digit, column by position.
const quint8 kTabelaSenha[10][12] = {
    {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8},
    {9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6, 4},
    {3, 3, 8, 3, 2, 7, 9, 5, 0, 2, 8, 8},
    {4, 1, 9, 7, 1, 6, 9, 3, 9, 9, 3, 7},
    {5, 1, 0, 5, 8, 2, 0, 9, 7, 4, 9, 4},
    {4, 5, 9, 2, 3, 0, 7, 8, 1, 6, 4, 0},
    {6, 2, 8, 6, 2, 0, 8, 9, 9, 8, 6, 2},
    {8, 0, 3, 4, 8, 2, 5, 3, 4, 2, 1, 1},
    {7, 0, 6, 7, 9, 8, 2, 1, 4, 8, 0, 8},
    {6, 5, 1, 3, 2, 8, 2, 3, 0, 6, 6, 4},
};

// SenhaPrecisaRecriptografar compares stored hashes with these limits, so raising them marks every
// existing hash for rewriting.
const unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const size_t kMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void iniciaSodium()
{
    // The function-local static runs sodium_init once per process and keeps its result; a failure
    // is raised again on every later call.
    static const int estado = sodium_init();
    if (estado < 0) {
        throw VekError(QStringLiteral("libsodium não iniciou."));
    }
}

bool ehHash(const QString& SenhaCry)
{
    // libsodium's string form starts with "$argon2", followed by the variant.
    return SenhaCry.startsWith(QLatin1String("$argon2"));
}

// Accented letters typed in composed or decomposed form are one password.
QByteArray bytesSenha(const QString& Senha)
{
    return Senha.normalized(QString::NormalizationForm_C).toUtf8();
}

bool validaSenhaAntiga(const QString& Senha, const QString& SenhaCry)
{
    // The scrambled form is one digit plus one character per password character, so a stored text
    // longer than Senha.size() + 1 cannot match and is rejected without rebuilding it.
    if (SenhaCry.isEmpty() || SenhaCry.size() > Senha.size() + 1) {
        return false;
    }
    const QChar d = SenhaCry.at(0);
    if (d < QLatin1Char('0') || d > QLatin1Char('9')) {
        return false;
    }
    // The stored leading digit chooses the table row used for the rebuild.
    const QString esperado = CriptografaSenhaAntiga(Senha, d.unicode() - '0');
    if (esperado.isEmpty() || esperado.size() != SenhaCry.size()) {
        return false;
    }
    return esperado == SenhaCry;
}

} // namespace

QString SenhaComoDigitada(const QString& Senha)
{
    QString digitada;
    digitada.reserve(Senha.size());
    // Keeps only the characters FiltraTeclaSimbolos does not map to a null QChar.
    for (const QChar c : Senha)
        if (!FiltraTeclaSimbolos(c).isNull())
            digitada += c;
    return digitada;
}

void VerificaTamanhoSenha(const QString& Senha)
{
    // Counts QString characters, that is UTF-16 code units.
    if (Senha.size() > TamanhoMaximoSenha) {
        throw VekError(QStringLiteral("A senha pode ter no máximo %1 caracteres.").arg(TamanhoMaximoSenha));
    }
}

QString CriptografaSenha(const QString& Senha)
{
    iniciaSodium();
    QByteArray senha = bytesSenha(Senha);
    // crypto_pwhash_STRBYTES has room for the whole NUL-terminated string form.
    char hash[crypto_pwhash_STRBYTES];
    const int r = crypto_pwhash_str_alg(hash, senha.constData(), size_t(senha.size()), kOps, kMem,
                                        crypto_pwhash_ALG_ARGON2ID13);
    // Wipes the copy of the password bytes before the result is checked, so it is cleared on
    // failure too.
    sodium_memzero(senha.data(), size_t(senha.size()));
    if (r != 0) {
        // The message puts any failure of the call down to memory.
        throw VekError(QStringLiteral("Erro ao criptografar senha.\r\nErro: memória insuficiente."));
    }
    return QString::fromLatin1(hash);
}

bool ValidaSenha(const QString& Senha, const QString& SenhaCry)
{
    if (SenhaCry.isEmpty()) {
        return false;
    }
    if (!ehHash(SenhaCry)) {
        return validaSenhaAntiga(Senha, SenhaCry);
    }
    iniciaSodium();
    const QByteArray hash = SenhaCry.toLatin1();
    // crypto_pwhash_str_verify reads a NUL-terminated string that fits STRBYTES, so a longer
    // stored text is refused before the call.
    if (hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    QByteArray senha = bytesSenha(Senha);
    const bool ok = crypto_pwhash_str_verify(hash.constData(), senha.constData(), size_t(senha.size())) == 0;
    sodium_memzero(senha.data(), size_t(senha.size()));
    return ok;
}

bool SenhaPrecisaRecriptografar(const QString& SenhaCry)
{
    if (!ehHash(SenhaCry)) {
        // Any form that is not a hash, including an empty one, counts as needing a new hash.
        return true;
    }
    iniciaSodium();
    const QByteArray hash = SenhaCry.toLatin1();
    return crypto_pwhash_str_needs_rehash(hash.constData(), kOps, kMem) != 0;
}

QString CriptografaSenhaAntiga(const QString& Senha, int Digito)
{
    // Twelve is the number of columns in a table row, one for each password position.
    if (Digito < 0 || Digito > 9 || Senha.size() > 12) {
        return {};
    }
    QStringEncoder para1252("windows-1252");
    const QByteArray bytes = para1252.encode(Senha);
    // Each character must become exactly one byte, so that byte i lines up with column i of the
    // row.
    if (para1252.hasError() || bytes.size() != Senha.size()) {
        return {};
    }
    QString resultado(QChar(u'0' + Digito));
    for (int i = 0; i < bytes.size(); ++i) {
        // Example: a byte of 65 plus a table value of 3 gives 68, which is appended as one
        // character after the leading digit.
        int v = quint8(bytes.at(i)) + kTabelaSenha[Digito][i];
        // Sums above 125 all become 126, so different passwords can produce the same scrambled
        // form.
        if (v > 125) {
            v = 126;
        }
        resultado.append(QChar(v));
    }
    return resultado;
}

QString NovoTokenAutoLogin()
{
    iniciaSodium();
    unsigned char bytes[32];
    // 32 random bytes become 64 hex characters plus the NUL that sodium_bin2hex writes.
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return QString::fromLatin1(hex);
}

QString HashTokenAutoLogin(const QString& Token)
{
    iniciaSodium();
    const QByteArray token = Token.toUtf8();
    unsigned char hash[32];
    // An unkeyed generic hash of the token's UTF-8 bytes, 32 bytes long, becomes a 64-character
    // hex text.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.constData()),
                       size_t(token.size()), nullptr, 0);
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return QString::fromLatin1(hex);
}

bool ConfereTokenAutoLogin(const QString& Token, const QString& Hash)
{
    if (Token.isEmpty() || Hash.isEmpty()) {
        return false;
    }
    const QByteArray calculado = HashTokenAutoLogin(Token).toLatin1();
    const QByteArray guardado = Hash.toLatin1();
    // Lengths are compared first, because sodium_memcmp compares a fixed number of bytes from both
    // buffers.
    return calculado.size() == guardado.size()
        && sodium_memcmp(calculado.constData(), guardado.constData(), size_t(calculado.size())) == 0;
}
