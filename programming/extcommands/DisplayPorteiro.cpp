#include "programming/extcommands/DisplayPorteiro.h"

#include "programming/model/Codificacao.h"
#include "programming/model/ModeloPabx.h"

namespace DisplayPorteiro {

QString StrToProgDisplayPorteiro(const QString& Texto)
{
    // The door phone reads the single-byte code of each character.
    const QByteArray bytes = ParaWindows1252(Texto);
    QString s;
    for (char c : bytes)
        s += QString::asprintf("%03d", quint8(c));
    return s;
}

QStringList EfeProgDisplayPorteiro(const TRDisplayLCD& Display)
{
    QStringList lista{QStringLiteral("A84#")};
    if (!Display.fsDisplayLinha1.isEmpty())
        lista << QStringLiteral("A81") + StrToProgDisplayPorteiro(Display.fsDisplayLinha1) + QLatin1Char('#');
    if (!Display.fsDisplayLinha2.isEmpty())
        lista << QStringLiteral("A82") + StrToProgDisplayPorteiro(Display.fsDisplayLinha2) + QLatin1Char('#');
    for (int i = 0; i < Pabx::DisplayTextosUsados; ++i) {
        const QString& numero = Display.fsDisplayNumeros[i];
        const QString& nome = Display.fsDisplayNomes[i];
        if (numero.isEmpty() || nome.isEmpty())
            continue;
        const QString alinhado = numero.size() >= 5 ? numero : QString(5 - numero.size(), QLatin1Char('0')) + numero;
        lista << QStringLiteral("A83") + QString::asprintf("%02d", i + 1) + StrToProgDisplayPorteiro(nome) +
                     QLatin1Char('*') + alinhado + QLatin1Char('#');
    }
    lista << QStringLiteral("A85#") << QStringLiteral("*D");
    return lista;
}

bool VersaoSemDisplay(const QString& VersaoSoftware)
{
    const int v = VersaoParaInteiro(VersaoSoftware);
    return (v >= 300 && v <= 302) || v <= 211;
}

}
