/*
 * Reads and writes the direct-dial list as CRLF text pairs in Windows-1252, with Latin-1 when that
 * codec is not available. It also checks entry texts and sends a clicked entry either as a
 * terminal command or as a dial. Carrega replaces the list held in memory. Adiciona and Remove
 * change only memory until Salva replaces the file.
 */
#include "terminal/live/DiscagemDireta.h"
#include "platform/Paths.h"
#include "platform/VekError.h"
#include "terminal/live/AcoesTerminal.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

void TDiscagemDireta::Carrega(const QString& Arquivo)
{
    entradas_.clear();
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // The file of the old program: Windows-1252 lines.
    QStringDecoder dec("Windows-1252");
    // QStringDecoder is invalid when the codec is not available; Latin-1 is used then.
    const QString texto = dec.isValid() ? dec.decode(f.readAll()) : QString::fromLatin1(f.readAll());
    QStringList linhas = texto.split(u'\n');
    for (QString& l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // For example, "123\r\nAna\r\n" splits into "123", "Ana" and "": the first pair is taken, then
    // 3 is not less than 3 and the loop stops. An odd last line is ignored.
    for (int k = 0; k + 1 < linhas.size() && entradas_.size() < Maximo; k += 2) {
        if (linhas[k].isEmpty())
            break;
        // Texts longer than 26 characters are cut, not refused.
        entradas_.append({linhas[k].left(MaximoTexto), linhas[k + 1].left(MaximoTexto)});
    }
}

void TDiscagemDireta::Salva(const QString& Arquivo) const
{
    QString texto;
    for (const Entrada& e : entradas_)
        texto += e.Numero + QStringLiteral("\r\n") + e.Nome + QStringLiteral("\r\n");
    QStringEncoder enc("Windows-1252");
    const QByteArray bytes = enc.isValid() ? QByteArray(enc.encode(texto)) : texto.toLatin1();
    QSaveFile f(Arquivo);
    // Any failing step throws. QSaveFile replaces the file only at commit, so the old file stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || !f.commit())
        throw VekError(f.errorString());
}

QString TDiscagemDireta::RecusaNumero(const QString& Numero)
{
    const QString invalido = QStringLiteral("Esse não é um número de telefone válido\r\nErro: ");
    // Only ASCII digits and '*' pass. An empty number passes here and is refused by Adiciona.
    for (QChar c : Numero)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'*')
            return invalido + QStringLiteral("caracteres não numéricos");
    if (Numero.size() > MaximoTexto)
        return invalido + QStringLiteral("excesso de caracteres");
    return {};
}

QString TDiscagemDireta::RecusaNome(const QString& Nome)
{
    if (Nome.size() > MaximoTexto)
        return QStringLiteral("Essa não é uma descrição/nome válida\r\nErro: excesso de caracteres");
    return {};
}

bool TDiscagemDireta::Adiciona(const QString& Numero, const QString& Nome)
{
    // An empty number would end the list when it is read back.
    if (Nome.isEmpty() || Numero.isEmpty() || entradas_.size() >= Maximo)
        return false;
    entradas_.append({Numero, Nome});
    return true;
}

void TDiscagemDireta::Remove(int Indice)
{
    // An index out of range is ignored.
    if (Indice < 0 || Indice >= entradas_.size())
        return;
    // Order is not kept: removing index 0 from A, B, C, D gives D, B, C.
    entradas_[Indice] = entradas_.last();
    entradas_.removeLast();
}

QString ArquivoDiscagemDireta()
{
    return Paths::dataFolder() + QStringLiteral("Disc.dat");
}

void DiscaEntrada(const QString& Numero)
{
    if (Numero.startsWith(u'*'))
        EnviaComandoTerminal(255, Numero);
    else
        DiscaNumero(Numero);
}
