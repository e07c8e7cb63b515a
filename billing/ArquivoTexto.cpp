/*
 * Reads and writes the Windows-1252, CRLF text files one line at a time. PercorreLinhas reads the
 * file in 1 MiB blocks, carries a partial last line over to the next block, and hands each decoded
 * line to a callback that can stop the reading early. LeLinhas turns a file that will not open
 * into a VekError with MensagemAbertura's text. GravaLinhas encodes into a buffer that is written
 * out about every megabyte through a QSaveFile, so the target file changes only when commit runs.
 */
#include "billing/ArquivoTexto.h"
#include "platform/VekError.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace ArquivoTexto {

QString MensagemAbertura(const QString& caminho)
{
    return QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(caminho);
}

bool PercorreLinhas(const QString& caminho, const std::function<bool(const QString&)>& linha)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decodifica("windows-1252");
    // Read in large blocks: the national matrix runs to millions of lines.
    QByteArray resto;
    constexpr qint64 bloco = 1 << 20;
    while (true) {
        QByteArray dados = arquivo.read(bloco);
        // An empty read marks the end, but the bytes left over from the last block must still be
        // scanned, so the prepend runs in this case too.
        const bool fim = dados.isEmpty();
        if (!resto.isEmpty())
            dados.prepend(resto);
        resto.clear();
        qsizetype inicio = 0;
        while (true) {
            const qsizetype quebra = dados.indexOf('\n', inicio);
            if (quebra < 0)
                break;
            qsizetype tamanho = quebra - inicio;
            // A CR before the LF is dropped, while an LF-only line keeps all its bytes: for
            // "AB\r\n", quebra is 3 and tamanho drops from 3 to 2, giving "AB".
            if (tamanho > 0 && dados.at(quebra - 1) == '\r')
                --tamanho;
            // A false from the callback ends the reading early, and the result is still true
            // because the file did open.
            if (!linha(decodifica(QByteArrayView(dados).sliced(inicio, tamanho))))
                return true;
            inicio = quebra + 1;
        }
        // At the end, a tail with no final newline is the last line. A file that ends in a newline
        // leaves an empty tail and gives no extra line. Here the callback's result is ignored.
        if (fim) {
            QByteArrayView ultima = QByteArrayView(dados).sliced(inicio);
            if (ultima.endsWith('\r'))
                ultima.chop(1);
            if (!ultima.isEmpty())
                linha(decodifica(ultima));
            return true;
        }
        // The incomplete line is kept and put in front of the next block.
        resto = dados.mid(inicio);
    }
}

void LeLinhas(const QString& caminho, const std::function<bool(const QString&)>& linha)
{
    if (!PercorreLinhas(caminho, linha))
        throw VekError(MensagemAbertura(caminho));
}

void GravaLinhas(const QString& caminho, const QStringList& linhas)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw VekError(QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(caminho));
    QStringEncoder codifica("windows-1252");
    QByteArray dados;
    for (const QString& l : linhas) {
        dados += codifica(l);
        dados += "\r\n";
        if (dados.size() > (1 << 20)) {
            arquivo.write(dados);
            dados.clear();
        }
    }
    arquivo.write(dados);
    // A write that failed, even one that fails only when flushed, keeps the old file.
    if (!arquivo.flush() || !arquivo.commit())
        throw VekError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(caminho));
}

bool ParaInteiro(QStringView texto, int& valor)
{
    // Nine digits at most keeps v * 10 inside int, because 999,999,999 is below 2^31-1. On failure
    // valor is left untouched.
    if (texto.isEmpty() || texto.size() > 9)
        return false;
    int v = 0;
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    valor = v;
    return true;
}
}
