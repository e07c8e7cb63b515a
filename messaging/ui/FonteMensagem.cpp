/*
 * Turns a message font record into a QFont and back, using style bits 1 bold, 2 italic, 4
 * underline and 8 strike-out, and unpacks a stored colour into a QColor.
 */
#include "FonteMensagem.h"

QFont FonteQt(const TRFonte& Fonte)
{
    // A size of zero or less becomes 8 points, so a record with no size still gives a usable font.
    QFont f(Fonte.Nome, Fonte.TamanhoFonte > 0 ? Fonte.TamanhoFonte : 8);
    f.setBold(Fonte.Estilo & 1);
    f.setItalic(Fonte.Estilo & 2);
    f.setUnderline(Fonte.Estilo & 4);
    f.setStrikeOut(Fonte.Estilo & 8);
    return f;
}

TRFonte FonteMensagem(const QFont& Fonte, const TRFonte& Anterior)
{
    TRFonte r = Anterior;
    r.Nome = Fonte.family().left(32);
    r.TamanhoFonte = Fonte.pointSize();
    r.Estilo = quint8((Fonte.bold() ? 1 : 0) | (Fonte.italic() ? 2 : 0) | (Fonte.underline() ? 4 : 0)
                      | (Fonte.strikeOut() ? 8 : 0));
    return r;
}

QColor CorQt(quint32 Cor)
{
    return QColor(int(Cor & 0xFF), int((Cor >> 8) & 0xFF), int((Cor >> 16) & 0xFF));
}
