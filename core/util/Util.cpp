/*
 * Free helpers for the program: decoding bytes from the link (operator codes, BCD digits, bit
 * flags, packet length), time and date text, text case and replacement, key filters for edit
 * fields, and file copying and command-line checks. None keeps state between calls; the
 * clock-based helpers read Clock::now. CopiaArquivo reports failure by throwing VekError, while
 * CopiaArquivos catches that and shows a message instead.
 */
#include "Util.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <iterator>
#include <vector>

QString NomeOperadora(quint8 Codigo)
{
    switch (Codigo) {
    case 0x14: return QStringLiteral("BrasilTelecom(14)");
    case 0x21: return QStringLiteral("Embratel(21)");
    case 0x23: return QStringLiteral("Intelig(23)");
    case 0x25: return QStringLiteral("GVT(25)");
    case 0x99: return QStringLiteral("Call Block");
    default: break;
    }
    // Codes 0x90 to 0x98 share one label; any other unnamed code prints its two nibbles, so 0x31
    // gives "Operadora (31)".
    if (Codigo >= 0x90 && Codigo <= 0x98)
        return QStringLiteral("Call Open");
    // A nibble above 9 gives a character after '9'.
    return QStringLiteral("Operadora (") + QChar(u'0' + (Codigo >> 4)) + QChar(u'0' + (Codigo & 0x0F))
        + QLatin1Char(')');
}

QString BcdParaTexto(const quint8* Dados, qsizetype Tamanho)
{
    QString texto;
    if (!Dados)
        return texto;
    // At most 41 bytes are read, so at most 82 digits come out; a null pointer gives an empty
    // text.
    const qsizetype n = std::min<qsizetype>(Tamanho, 41);
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 b = Dados[i];
        // Each byte holds two digits, high nibble first: a byte of 0xF0 or more stops before its
        // digits, and a low nibble of F stops after the high one. Bytes 0x12 0x3F give "123".
        if (b >= 0xF0)
            break;
        texto += QChar(u'0' + (b >> 4));
        if ((b & 0x0F) == 0x0F)
            break;
        texto += QChar(u'0' + (b & 0x0F));
    }
    // Nibble 11 comes out as ';' and 12 as '<', since they follow '9'; these two lines turn them
    // into '*' and '#'.
    texto.replace(QLatin1Char(';'), QLatin1Char('*'));
    texto.replace(QLatin1Char('<'), QLatin1Char('#'));
    return texto;
}

QString BcdParaTexto(const QByteArray& Dados)
{
    return BcdParaTexto(reinterpret_cast<const quint8*>(Dados.constData()), Dados.size());
}

QString LimpaNumero(const QString& Texto)
{
    QString numero;
    bool pula = false;
    // Keeps only 1-9, '*', '#' and any '0' not at index 0, and drops each '=' with the character
    // after it: "012=3 4" gives "124".
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto.at(i);
        if (pula) {
            pula = false;
            continue;
        }
        if (c == QLatin1Char('=')) {
            pula = true;
            continue;
        }
        if ((c >= QLatin1Char('1') && c <= QLatin1Char('9')) || c == QLatin1Char('*') || c == QLatin1Char('#')
            || (c == QLatin1Char('0') && i > 0))
            numero += c;
    }
    return numero;
}

bool BitLigado(quint8 Bit, const quint8* Dados, qsizetype Tamanho)
{
    const qsizetype byte = Bit / 8;
    if (!Dados || byte >= Tamanho)
        return false;
    // Bit 0 is the top bit of byte 0: Bit 10 tests byte 1 against mask 0x20. A bit past the data
    // gives false.
    return (Dados[byte] & (0x80 >> (Bit % 8))) != 0;
}

bool BitLigado(quint8 Bit, const QByteArray& Dados)
{
    return BitLigado(Bit, reinterpret_cast<const quint8*>(Dados.constData()), Dados.size());
}

int TamanhoPacote(const quint8* Dados, qsizetype Tamanho)
{
    if (!Dados)
        return 0;
    // Counts bytes before the first 0xFF, reading at most 1001; with no 0xFF the count is that cap
    // or the size.
    const qsizetype n = std::min<qsizetype>(Tamanho, 1001);
    qsizetype i = 0;
    while (i < n && Dados[i] != 0xFF)
        ++i;
    return static_cast<int>(i);
}

int TamanhoPacote(const QByteArray& Dados)
{
    return TamanhoPacote(reinterpret_cast<const quint8*>(Dados.constData()), Dados.size());
}

QString HoraAtualTexto()
{
    // Mode 9 writes hh:mm:ss:zzz, so 09:05:03.007 gives "09:05:03:007".
    return FormataTempo(9, Clock::now().time());
}

namespace {
// Valor (0-999) with at least Digitos digits, as "%N.Nd" writes it.
char* EscreveNumero(char* Destino, int Valor, int Digitos)
{
    // The width is at least the value's own digit count: Valor 7 with 3 digits writes "007", Valor
    // 45 with 1 writes "45".
    const int n = std::max(Digitos, Valor >= 100 ? 3 : Valor >= 10 ? 2 : 1);
    for (int i = n - 1; i >= 0; --i) {
        Destino[i] = char('0' + Valor % 10);
        Valor /= 10;
    }
    return Destino + n;
}
} // namespace

QString FormataTempo(int Modo, const QTime& Valor)
{
    // Every trace line of the link carries one: written by hand, as
    // QString::asprintf took most of the time of tracing a frame.
    struct Campo {
        char Qual;   // 'h', 'm', 's' or 'z' (milliseconds)
        int Digitos;
    };
    static const std::vector<Campo> modos[] = {
        {{'z', 2}},           {{'z', 3}},           {{'s', 1}, {'z', 3}},
        {{'s', 2}, {'z', 3}}, {{'m', 1}, {'s', 2}}, {{'m', 2}, {'s', 2}},
        {{'h', 1}, {'m', 2}}, {{'h', 2}, {'m', 2}}, {{'h', 2}, {'m', 2}, {'s', 2}},
        {{'h', 2}, {'m', 2}, {'s', 2}, {'z', 3}},
    };
    // Modo indexes modos, so 0 to 9 are valid and anything else gives an empty text. Mode 4 on
    // 10:05:07 gives "5:07".
    if (Modo < 0 || Modo >= int(std::size(modos)))
        return {};
    // The longest mode writes 12 characters, within the 16 of this buffer.
    char texto[16];
    char* p = texto;
    for (const Campo& c : modos[Modo]) {
        if (p != texto)
            *p++ = ':';
        const int v = c.Qual == 'h'   ? Valor.hour()
                      : c.Qual == 'm' ? Valor.minute()
                      : c.Qual == 's' ? Valor.second()
                                      : Valor.msec();
        // An invalid QTime reports -1 for each field, written here as 0.
        p = EscreveNumero(p, v < 0 ? 0 : v, c.Digitos);
    }
    return QString::fromLatin1(texto, p - texto);
}

QString FormataTempo(int Modo, const QDateTime& Valor)
{
    return FormataTempo(Modo, Valor.time());
}

QString CarimboDataHora()
{
    const QDateTime agora = Clock::now();
    const QDate d = agora.date();
    const QTime t = agora.time();
    // The year keeps all its digits, so the stamp has the yyyyMMdd_hhmmss layout.
    return QString::asprintf("%2.2d%2.2d%2.2d_%2.2d%2.2d%2.2d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

qint64 DiferencaHoras(const QTime& Inicio, const QTime& Fim)
{
    constexpr qint64 umDia = 24 * 60 * 60 * 1000;
    const qint64 i = Inicio.isValid() ? Inicio.msecsSinceStartOfDay() : 0;
    const qint64 f = Fim.isValid() ? Fim.msecsSinceStartOfDay() : 0;
    // An end before the start is taken as the next day: 23:00 to 01:00 gives 7,200,000 ms. An
    // invalid time counts as midnight.
    return f >= i ? f - i : umDia - (i - f);
}

QString FormataTexto(int Tamanho, const QString& Texto)
{
    if (Tamanho <= 0)
        return {};
    // Cuts or pads with spaces to exactly Tamanho: "abc" at 5 gives "abc  ", "abcdef" at 3 gives
    // "abc".
    return Texto.left(Tamanho).leftJustified(Tamanho, QLatin1Char(' '));
}

QString MinusculaTexto(const QString& Texto)
{
    // The two lists pair by position, so they must keep the same length and order; letters outside
    // them and A-Z stay as they are.
    static const QString maiusculas = QStringLiteral("ÁÂÃÀÉÊÍÓÔÕÚÜÛÇÑ");
    static const QString minusculas = QStringLiteral("áâãàéêíóôõúüûçñ");
    QString texto = Texto;
    for (QChar& c : texto) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + 32);
        } else {
            const qsizetype k = maiusculas.indexOf(c);
            if (k >= 0)
                c = minusculas.at(k);
        }
    }
    return texto;
}

namespace {
bool letraMinuscula(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
QChar maiuscula(QChar c) { return QChar(c.unicode() - 32); }
} // namespace

QString CapitalizaTexto(const QString& Texto)
{
    // Leading spaces go, trailing ones stay; only ASCII letters are raised, so an accented first
    // letter stays lowercase. "  joão da silva" gives "João Da Silva".
    QString texto = MinusculaTexto(Texto);
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio) == QLatin1Char(' '))
        ++inicio;
    texto.remove(0, inicio);
    if (texto.isEmpty())
        return texto;
    if (letraMinuscula(texto.at(0)))
        texto[0] = maiuscula(texto.at(0));
    for (qsizetype i = 1; i + 1 < texto.size(); ++i)
        if (texto.at(i - 1) == QLatin1Char(' ') && letraMinuscula(texto.at(i)))
            texto[i] = maiuscula(texto.at(i));
    return texto;
}

QString TrocaCaractere(const QString& Procurado, const QString& Novo, const QString& Texto)
{
    if (Procurado.isEmpty())
        return Texto;
    // One pass, so a replacement that contains the searched character cannot loop.
    QString texto = Texto;
    // Every occurrence becomes the first character of Novo: ("-", "xy", "a-b") gives "axb", and an
    // empty Novo deletes them.
    return texto.replace(Procurado, Novo.left(1));
}

QString SubstituiTexto(const QString& Procurado, const QString& Novo, const QString& Texto)
{
    if (Procurado.isEmpty())
        return Texto;
    QString texto = Texto;
    // Replaces all occurrences, matching without regard to case.
    return texto.replace(Procurado, Novo, Qt::CaseInsensitive);
}

void SeparaTexto(const QString& Texto, QChar Separador, QStringList& Lista)
{
    Lista.clear();
    QString texto = Texto;
    // Only the first CRLF is removed, wherever it is.
    const qsizetype quebra = texto.indexOf(QStringLiteral("\r\n"));
    if (quebra >= 0)
        texto.remove(quebra, 2);
    Lista = texto.split(Separador, Qt::KeepEmptyParts);
    // Inner empty fields are kept and one trailing empty field is dropped: "a;;b;" gives a, empty,
    // b; an empty text gives an empty list.
    if (!Lista.isEmpty() && Lista.last().isEmpty())
        Lista.removeLast();
}

qint64 CpfCnpjParaNumero(const QString& Texto)
{
    // The blank mask texts and any text left with a non-digit give -1; "12.345-6" gives 123456.
    if (Texto.isEmpty() || Texto == QStringLiteral("   .   .   -") || Texto == QStringLiteral("  .   .   /    -"))
        return -1;
    QString digitos;
    for (const QChar c : Texto)
        if (!QStringLiteral(" .-_/\\").contains(c))
            digitos += c;
    bool ok = false;
    const qint64 numero = digitos.toLongLong(&ok);
    return ok ? numero : -1;
}

QChar FiltraTeclaNumerica(QChar Tecla)
{
    const char16_t c = Tecla.unicode();
    // Digits pass, with backspace, tab, enter and escape; any other key becomes a null QChar.
    if ((c >= u'0' && c <= u'9') || c == 8 || c == 9 || c == 13 || c == 27)
        return Tecla;
    return QChar();
}

QChar FiltraTeclaControle(QChar Tecla)
{
    const char16_t c = Tecla.unicode();
    // Codes 1 to 47 pass: control keys, space and the ASCII punctuation up to '/'.
    return c >= 1 && c <= 47 ? Tecla : QChar();
}

QChar FiltraTeclaSimbolos(QChar Tecla)
{
    static const QString simbolos = QStringLiteral("!\"#$%&()*+,-./:;<=>?@[\\]^_`{|}~§¨ª°´º");
    // The reverse of the other filters: the listed symbols are blocked and every other key passes.
    return simbolos.contains(Tecla) ? QChar() : Tecla;
}

QString PastaPrograma()
{
    return Paths::programFolder();
}

QString PastaTemporaria()
{
    // A VekError from the platform becomes an empty text, so callers must check for an empty
    // folder.
    try {
        return Paths::privateTempFolder();
    } catch (const VekError&) {
        return {};
    }
}

void CopiaArquivo(const QString& Origem, const QString& Destino, bool MantemPermissoes)
{
    const auto falha = [&](const QFileDevice& f) {
        throw VekError(QStringLiteral("Não foi possível copiar \"%1\" para \"%2\": %3").arg(Origem, Destino, f.errorString()));
    };
    QFile entrada(Origem);
    if (!entrada.open(QIODevice::ReadOnly))
        falha(entrada);
    // QSaveFile writes to a temporary file and replaces Destino only on commit, so any failure
    // below leaves an existing Destino as it was.
    QSaveFile saida(Destino);
    if (!saida.open(QIODevice::WriteOnly))
        falha(saida);
    if (MantemPermissoes && !saida.setPermissions(entrada.permissions()))
        falha(saida);
    QByteArray bloco;
    // The file is read in 64 KiB blocks; read also returns empty on error, so the error is checked
    // after the loop.
    while (!(bloco = entrada.read(1 << 16)).isEmpty())
        if (saida.write(bloco) != bloco.size())
            falha(saida);
    if (entrada.error() != QFileDevice::NoError)
        falha(entrada);
    if (!saida.flush() || !saida.commit())
        falha(saida);
}

namespace {
bool copiaOuAvisa(const QString& origem, const QString& destino)
{
    // Only VekError is turned into a message, which shows the paths but not the reason; other
    // exceptions pass through.
    try {
        CopiaArquivo(origem, destino);
        return true;
    } catch (const VekError&) {
    }
    Mensagens().error(QStringLiteral("Erro ao copiar ") + origem + QStringLiteral(" para ") + destino);
    return false;
}
} // namespace

bool CopiaArquivos(const QString& Origem, const QString& Destino, const QString& Mascara)
{
    // With no mask, Origem and Destino are file paths; with one, they are folders and each match,
    // hidden files included, is copied under its own name.
    if (Mascara.isEmpty())
        return copiaOuAvisa(Origem, Destino);

    const QDir origem(Origem);
    const QDir destino(Destino);
    // Masks match without regard to case, as the stored file names come from Windows.
    const QStringList nomes = origem.entryList(QStringList{Mascara}, QDir::Files | QDir::Hidden, QDir::Name);
    if (nomes.isEmpty()) {
        Mensagens().error(QStringLiteral("Erro ao copiar ") + origem.filePath(Mascara) + QStringLiteral(" para ")
                          + Destino);
        return false;
    }
    bool ok = true;
    for (const QString& nome : nomes)
        ok = copiaOuAvisa(origem.filePath(nome), destino.filePath(nome)) && ok;
    return ok;
}

bool TemParametro(const QString& Texto, const QStringList& Parametros)
{
    if (Texto.isEmpty())
        return false;
    // Matches a substring of any argument, with case; QCoreApplication::arguments includes the
    // program's own path, so a text found in that path also matches.
    return std::any_of(Parametros.begin(), Parametros.end(),
                       [&](const QString& p) { return p.contains(Texto, Qt::CaseSensitive); });
}

bool TemParametro(const QString& Texto)
{
    // Without an application object there are no arguments and the answer is false.
    return QCoreApplication::instance() && TemParametro(Texto, QCoreApplication::arguments());
}
