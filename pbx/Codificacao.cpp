/*
 * Converts between Qt strings and single-byte Windows-1252 text, and unpacks or packs the BCD
 * digits the PBX uses for numbers and two-digit values. The first conversion builds a static table
 * from what Qt's own windows-1252 decoder answers for each of the 256 bytes. Later conversions
 * translate by table lookup. When that table could not be built, or a character has no byte in it,
 * the work falls back to Qt's named encoder or decoder.
 */
#include "pbx/Codificacao.h"

#include "platform/VekError.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace {

// Windows-1252 is one byte a character. The named converters cost far more to
// create than a PBX text costs to convert, and a ".pax" file is a megabyte of
// them: the decoder's own answer for each byte, asked once, converts by table.
struct Tabela {
    // Character each byte decodes to, indexed by the byte.
    std::array<char16_t, 256> caracter{};
    // Bytes by character for the characters from 0x80 on (0 for none).
    std::array<quint8, 0x10000> byte{};
    // False when some byte did not decode to exactly one character; every conversion then goes
    // through Qt's named converters instead of the table.
    bool valida = false;
};

const Tabela& tabela()
{
    // Built once, on first use, by a thread-safe static initialiser; the roughly 66 KB table is
    // filled on the heap and copied into the static.
    static const Tabela t = [] {
        auto r = std::make_unique<Tabela>();
        r->valida = true;
        for (int b = 0; b < 256; ++b) {
            // A fresh decoder for each byte, so that no state left by one byte can affect how the
            // next is decoded.
            QStringDecoder decodificador("windows-1252");
            const char c = char(b);
            const QString s = decodificador.decode(QByteArrayView(&c, 1));
            if (!decodificador.isValid() || s.size() != 1) {
                r->valida = false;
                break;
            }
            r->caracter[size_t(b)] = s.at(0).unicode();
        }
        // Walking down from 255 means that, when two bytes decode to the same character, the
        // lowest byte is written last and wins; the replacement character U+FFFD gets no byte.
        for (int b = 255; r->valida && b >= 0x80; --b) {
            const char16_t u = r->caracter[size_t(b)];
            if (u >= 0x80 && u != 0xFFFD)
                r->byte[u] = quint8(b);
        }
        return *r;
    }();
    return t;
}

} // namespace

QByteArray ParaWindows1252(const QString& texto)
{
    QByteArray r;
    AcrescentaWindows1252(r, texto);
    return r;
}

// Fast path: grows Saida by one byte a character and fills it from the table. If any character
// lacks its own byte, what was written is cut back to the old size and the whole text is handed to
// the encoder. Example: "Ação" is table-converted to four bytes.
void AcrescentaWindows1252(QByteArray& Saida, QStringView Texto)
{
    const Tabela& t = tabela();
    const qsizetype inicio = Saida.size();
    if (t.valida) {
        Saida.resize(inicio + Texto.size());
        char* saida = Saida.data() + inicio;
        bool completo = true;
        for (const QChar c : Texto) {
            const char16_t u = c.unicode();
            // Below 0x80 a character is kept only if the table decodes that byte back to itself.
            // Above, the byte found must decode back to the same character.
            if (u < 0x80 && t.caracter[u] == u) {
                *saida++ = char(u);
            } else if (u >= 0x80 && t.byte[u] != 0 && t.caracter[t.byte[u]] == u) {
                *saida++ = char(t.byte[u]);
            } else {
                completo = false;   // no byte of its own: the encoder decides
                break;
            }
        }
        if (completo)
            return;
        // Removes the partial fast-path output, so the encoder's result is not appended after half
        // a conversion.
        Saida.truncate(inicio);
    }
    QStringEncoder codificador("windows-1252");
    Saida.append(codificador.encode(Texto));
}

// Returns an empty string for a zero or negative length. Otherwise each byte becomes the character
// the table holds for it, written straight into a string of the same length.
QString DeWindows1252(const char* dados, qsizetype tamanho)
{
    if (tamanho <= 0)
        return {};
    const Tabela& t = tabela();
    if (!t.valida) {
        QStringDecoder decodificador("windows-1252");
        return decodificador.decode(QByteArrayView(dados, tamanho));
    }
    QString r(tamanho, Qt::Uninitialized);
    char16_t* saida = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0; i < tamanho; ++i)
        saida[i] = t.caracter[quint8(dados[i])];
    return r;
}

QString DeWindows1252(const QByteArray& bytes)
{
    return DeWindows1252(bytes.constData(), bytes.size());
}

// Nibbles 0-9 become digits, B '*', C '#'. D drops the nibble that follows it; A and E are
// dropped. A byte of F0 or more, or a low nibble of F, ends the number. A null pointer gives an
// empty string. Example: 01 23 4F gives "01234", and 1D 23 gives "13".
QString NumeroBcd(const quint8* dados, qsizetype tamanho)
{
    // 41 bytes of two nibbles each is at most 82 characters.
    char16_t numero[82];
    int n = 0;
    bool pula = false;   // an '=' (nibble D) takes the digit after it away
    const auto poe = [&](int nibble) {
        if (pula) {
            pula = false;
            return;
        }
        if (nibble <= 9)
            numero[n++] = char16_t(u'0' + nibble);
        else if (nibble == 0xB)
            numero[n++] = u'*';
        else if (nibble == 0xC)
            numero[n++] = u'#';
        else if (nibble == 0xD)
            pula = true;
    };
    const qsizetype bytes = dados ? std::min<qsizetype>(tamanho, 41) : 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        const quint8 b = dados[i];
        if (b >= 0xF0)
            break;
        poe(b >> 4);
        if ((b & 0x0F) == 0x0F)
            break;
        poe(b & 0x0F);
    }
    return QString(reinterpret_cast<const QChar*>(numero), n);
}

// Example: 42 gives 4*16+2, which is 0x42.
quint8 IntParaBcd(int Valor)
{
    if (Valor < 0 || Valor > 99)
        throw VekError(QStringLiteral("Valor fora da faixa de dois dígitos: %1").arg(Valor));
    return static_cast<quint8>((Valor / 10) * 16 + Valor % 10);
}

// Example: 0x42 gives 42; each nibble is taken as a digit without checking it, so 0xAB gives
// 10*10+11 = 111.
quint8 BcdParaInt(quint8 Valor)
{
    return static_cast<quint8>((Valor >> 4) * 10 + (Valor & 0x0F));
}
