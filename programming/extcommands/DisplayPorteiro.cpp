/*
 * Turns a door phone's LCD texts into the dial strings sent to it and connects them to the display
 * window. EfeProgDisplayPorteiro builds the ordered list from a TRDisplayLCD and writes each text
 * as three-digit decimal character codes. SalvaProgsDisplay stores the window's edits in that
 * record, and EnviaProgsDisplay builds the list from it and hands it to TEnvioPorteiro.
 * MostraProgPorteiro reads the working copy for display, and the version checks decide whether the
 * firmware offers the feature.
 */
#include "programming/extcommands/DisplayPorteiro.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "pbx/Codificacao.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Numeracao.h"

namespace DisplayPorteiro {

QString StrToProgDisplayPorteiro(const QString& Texto)
{
    // The door phone reads the single-byte code of each character.
    const QByteArray bytes = ParaWindows1252(Texto);
    QString s;
    // Each byte is cast to quint8, so codes above 127 print as 128-255 instead of as negatives;
    // "é" gives "233".
    for (char c : bytes)
        s += QString::asprintf("%03d", quint8(c));
    return s;
}

QStringList EfeProgDisplayPorteiro(const TRDisplayLCD& Display)
{
    // The list always starts with the start string and ends with the end string and "*D", even
    // when no text is set.
    QStringList lista{QStringLiteral("A84#")};
    if (!Display.fsDisplayLinha1.isEmpty())
        lista << QStringLiteral("A81") + StrToProgDisplayPorteiro(Display.fsDisplayLinha1) + QLatin1Char('#');
    if (!Display.fsDisplayLinha2.isEmpty())
        lista << QStringLiteral("A82") + StrToProgDisplayPorteiro(Display.fsDisplayLinha2) + QLatin1Char('#');
    for (int i = 0; i < Pabx::DisplayTextosUsados; ++i) {
        const QString& numero = Display.fsDisplayNumeros[i];
        const QString& nome = Display.fsDisplayNomes[i];
        // A row that lacks its number or its name is left out, but the rows after it keep their
        // own slot numbers i + 1.
        if (numero.isEmpty() || nome.isEmpty())
            continue;
        // Short numbers are zero-padded to five characters; row 0 named "Ana" with number "123"
        // gives "A8301065110097*00123#".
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
    // By the integer VersaoParaInteiro returns, 301 and 211 lack the feature, while 212 and 303
    // have it.
    return (v >= 300 && v <= 302) || v <= 211;
}

bool AvisaVersaoDisplay(const QString& VersaoSoftware)
{
    if (!VersaoSemDisplay(VersaoSoftware))
        return true;
    Mensagens().warn(QStringLiteral("Essa programação não está disponível para sua versão de software.\r\nAtualize "
                                    "sua central para realizar a programação"));
    return false;
}

TTelaDisplay MostraProgPorteiro(const TRPabx& Vivo, const TRProgramacoes& Edicao, quint8 Porteiro)
{
    TTelaDisplay t;
    // An out-of-range index returns a screen with every field empty.
    if (Porteiro >= Pabx::Porteiros)
        return t;
    const TRPorteiro& p = Edicao.Porteiros[Porteiro];
    t.Porteiro = QString::asprintf("%02d", Porteiro + 1);
    // The extension is shown by its flexible number, worked out from the live record and the
    // working copy, not by its internal index.
    t.Ramal = TNumeracao(Vivo, Edicao).RamalFlexivel(p.fwRamal);
    t.Bloco = QString::asprintf("%02d", p.fbBloco);
    t.Linha1 = p.Display.fsDisplayLinha1;
    t.Linha2 = p.Display.fsDisplayLinha2;
    for (int i = 0; i < Pabx::DisplayTextosUsados; ++i) {
        t.Numeros << p.Display.fsDisplayNumeros[i];
        t.Nomes << p.Display.fsDisplayNomes[i];
    }
    return t;
}

void SalvaProgsDisplay(TRDisplayLCD& Display, const QString& Linha1, const QString& Linha2,
                       const QStringList& Numeros, const QStringList& Nomes)
{
    // The lines are cut to 16 characters; directory rows missing from the lists become empty
    // strings through value().
    Display.fsDisplayLinha1 = Linha1.left(16);
    Display.fsDisplayLinha2 = Linha2.left(16);
    for (int i = 0; i < Pabx::DisplayTextosUsados; ++i) {
        Display.fsDisplayNumeros[i] = Numeros.value(i).trimmed();
        Display.fsDisplayNomes[i] = Nomes.value(i).trimmed();
    }
}

bool EnviaProgsDisplay(TEnvioPorteiro& Envio, const TRDisplayLCD& Display, const QString& NumeroPorteiro)
{
    QStringList lista;
    // Building and sending are guarded separately, so each shows its own message; a build failure
    // returns before the user is asked to lift the handset.
    if (!guard(QStringLiteral("Erro ao efetuar programação diplay porteiro.\r\nErro: "),
               [&] { lista = EfeProgDisplayPorteiro(Display); }))
        return false;
    bool iniciado = false;
    guard(QStringLiteral("Erro ao efetuar programações do porteiro.\r\nErro: "), [&] {
        Mensagens().inform(QStringLiteral("Essa programação será enviada diretamente para o porteiro através\r\ndo "
                                          "ramal VEK, para isso retire o ramal VEK do gancho e clique OK."));
        // If Inicia throws, guard reports it and iniciado stays false.
        iniciado = Envio.Inicia(lista, NumeroPorteiro);
    });
    return iniciado;
}

}
