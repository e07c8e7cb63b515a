/*
 * Builds programming packets: NibbleDigito maps each dial character to a nibble, CompactaDigitos
 * packs those nibbles two per byte and adds the end mark, and MontaProgramacao puts the code byte,
 * and for installed extension commands the index, in front and checks the size.
 */
#include "pbx/Pacote.h"

#include "platform/VekError.h"
#include "pbx/Codificacao.h"

int NibbleDigito(quint8 Caractere)
{
    if (Caractere >= '0' && Caractere <= '9')
        return Caractere - '0';
    switch (Caractere) {
    case '/':
    case 0xFF:
        return 0xA;
    case '*':
        return 0xB;
    case '#':
        return 0xC;
    case 'A':
        return 0xD;
    case 'D':
        return 0xE;
    default:
        return -1;
    }
}

QByteArray CompactaDigitos(const QString& Texto)
{
    const QByteArray texto = ParaWindows1252(Texto);
    QByteArray destino;
    destino.reserve(texto.size() / 2 + 2);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const quint8 c = static_cast<quint8>(texto[i]);
        const int n = NibbleDigito(c);
        // A character without a nibble packs its low four bits, e.g. 'B' (0x42) packs as 2.
        const quint8 nibble = static_cast<quint8>(n >= 0 ? n : (c & 0x0F));
        // Even positions open a byte with 0xF low and odd positions replace it: "12#" packs to
        // 0x12, 0xCF, then 0xFF.
        if (i % 2 == 0)
            destino.append(static_cast<char>((nibble << 4) | 0x0F));
        else
            destino.back() = static_cast<char>((static_cast<quint8>(destino.back()) & 0xF0) | nibble);
    }
    destino.append(static_cast<char>(Pacote::FimPacote));
    return destino;
}

QByteArray MontaProgramacao(const QString& Parametro, quint8 Codigo, quint16 Ramal, bool Instalado)
{
    QByteArray pacote;
    pacote.append(static_cast<char>(Codigo));
    QString digitos = Parametro + QLatin1Char('#');
    if (Pacote::ComandoRamal(Codigo) && Instalado) {
        pacote.append(static_cast<char>(Ramal >> 8));
        pacote.append(static_cast<char>(Ramal & 0xFF));
        // E.g. code 163 for extension 5 with "7" gives bytes 163, 0x00, 0x05, then the digits
        // "37#".
        digitos.prepend(QString::number(Codigo - 160));
    }
    pacote += CompactaDigitos(digitos);
    // Counts every byte after the code byte, including the index bytes and the end mark.
    if (pacote.size() - 1 > Pacote::TamanhoMaximo)
        throw VekError(QStringLiteral("Erro ao montar e armazenar programação no buffer auxiliar.\r\nErro: "
                                      "O pacote de programação passa de %1 bytes.")
                           .arg(Pacote::TamanhoMaximo));
    return pacote;
}
