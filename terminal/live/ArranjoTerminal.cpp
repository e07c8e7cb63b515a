/*
 * Layout rules for the terminal window, with no state. Captions for extensions and numbered items
 * follow the chosen sort order. Automatic views switch trunk and extension panels to lists by
 * count, and icon images blink in a four-step cycle. The panel groups shown, and their fixed
 * sizes, follow from which panels are enabled.
 */
#include "terminal/live/ArranjoTerminal.h"

bool OrdemPorLegenda(quint8 Ordem)
{
    return Ordem == OrdemAlfabetica || Ordem == OrdemAlfabeticaSemNumeros;
}

QString LegendaRamal(quint8 Ordem, const QString& Numero, const QString& Nome)
{
    if (Nome.isEmpty())
        return Numero;
    switch (Ordem) {
    case OrdemNumerica:
        return Numero + QStringLiteral(" - ") + Nome;
    case OrdemAlfabetica:
        return Nome + QStringLiteral(" - ") + Numero;
    case OrdemAlfabeticaSemNumeros:
        return Nome;
    default:
        return Numero;
    }
}

QString LegendaNumerada(quint8 Ordem, int Indice, const QString& Nome)
{
    // Index 0 gives "01"; without a name only the number is returned.
    const QString n = QStringLiteral("%1").arg(Indice + 1, 2, 10, QLatin1Char('0'));
    if (Nome.isEmpty())
        return n;
    switch (Ordem) {
    case OrdemNumerica:
        return n + QStringLiteral(" - ") + Nome;
    case OrdemAlfabetica:
        return Nome + QStringLiteral(" - ") + n;
    case OrdemAlfabeticaSemNumeros:
        return Nome;
    default:
        return n;
    }
}

bool TroncosEmLista(quint8 Vista, int Quantidade)
{
    // In the automatic view, trunks become a list above 7; extensions do so at 50 or more.
    return Vista == VistaLista || (Vista == VistaAutomatica && Quantidade > 7);
}

bool RamaisEmLista(quint8 Vista, int Quantidade)
{
    return Vista == VistaLista || (Vista == VistaAutomatica && Quantidade >= 50);
}

bool CamerasEmLista(quint8 Vista)
{
    return Vista != VistaIcones;
}

// Image 2, and image 7 for extensions, alternate with 0 or 6 on steps 1 and 3. Steps outside 0 to
// 3 give -1.
int ImagemPiscando(quint8 Imagem, int Passo, bool Ramal)
{
    const bool pisca = Imagem == 2 || (Ramal && Imagem == 7);
    if (!pisca)
        return Imagem;
    switch (Passo) {
    case 0:
    case 2:
        return Imagem;
    case 1:
    case 3:
        return Imagem == 2 ? 0 : 6;
    default:
        return -1;
    }
}

// A group is shown when any of its panels is, and each size is set only when both neighbours
// exist; otherwise it keeps the struct's default. E.g. keypad and video together with functions
// give AlturaTecVideo 300.
TArranjoTerminal OrganizaPaineis(const TPaineisTerminal& p)
{
    TArranjoTerminal a;
    a.RalTco = p.Ramais || p.Troncos;
    a.MsgCam = p.Cameras || p.Mensagens;
    a.Geral = a.RalTco || a.MsgCam;
    if (a.RalTco && a.MsgCam)
        a.AlturaMsgCam = 120;
    if (p.Ramais && p.Troncos)
        a.LarguraTroncos = 100;
    if (p.Cameras && p.Mensagens)
        a.AlturaMensagens = 60;

    a.TecVideo = p.Teclado || p.Video;
    a.FuncDisc = p.Funcoes || p.Discagem;
    a.Func = a.TecVideo || a.FuncDisc;
    if (a.TecVideo && a.FuncDisc)
        a.AlturaTecVideo = (p.Teclado && p.Video) ? 300 : 160;
    if (p.Teclado && p.Video)
        a.AlturaTeclado = 160;
    if (p.Funcoes && p.Discagem)
        a.AlturaDiscagem = 100;
    return a;
}
