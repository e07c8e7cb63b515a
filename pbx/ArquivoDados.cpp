/*
 * Wraps a QFile of fixed-size records. Le, Posiciona and Conta open the file on demand, creating
 * it when it is missing, so callers need not call Abre first. Registro follows the current record
 * index, and NumRegistros is the file size divided by the record size.
 */
#include "pbx/ArquivoDados.h"

#include "platform/VekError.h"

TArquivoDados::TArquivoDados(const QString& Pasta_, const QString& NomeArquivo_, int TamanhoRegistro_)
    : Pasta(Pasta_), NomeArquivo(NomeArquivo_), TamanhoRegistro(TamanhoRegistro_)
{
    // Checked once here, so the later divisions by TamanhoRegistro never divide by zero.
    if (TamanhoRegistro <= 0 || TamanhoRegistro > TamanhoMaximoRegistro)
        throw VekError(QStringLiteral("Tamanho de registro não suportado: %1.").arg(TamanhoRegistro));
}

bool TArquivoDados::Existe() const
{
    return QFile::exists(caminho());
}

bool TArquivoDados::Abre(bool Criar)
{
    if (arquivo_.isOpen())
        return true;
    arquivo_.setFileName(caminho());
    if (!arquivo_.exists() && !Criar)
        return false;
    if (!arquivo_.open(QIODevice::ReadWrite))
        return false;
    Registro = 0;
    // With 10010 bytes and records of 1000 bytes this gives 10; the 10 trailing bytes are ignored.
    NumRegistros = static_cast<int>(arquivo_.size() / TamanhoRegistro);
    return true;
}

bool TArquivoDados::Fecha()
{
    if (!arquivo_.isOpen())
        return false;
    arquivo_.close();
    return true;
}

int TArquivoDados::Le(QByteArray& Dados)
{
    if (!Abre(true))
        return -1;
    // A short last record or the end of the file gives fewer bytes; at the end it gives 0.
    Dados = arquivo_.read(TamanhoRegistro);
    if (arquivo_.error() != QFileDevice::NoError && Dados.isEmpty())
        throw VekError(QStringLiteral("Erro ao gravar registro no arquivo."));
    ++Registro;
    return static_cast<int>(Dados.size());
}

qint64 TArquivoDados::Posiciona(int Indice)
{
    if (!Abre(true))
        return -1;
    // With -1 and 10 records of 1000 bytes, the file goes to byte 10000, just past the last whole
    // record.
    const int registro = Indice == -1 ? NumRegistros : Indice;
    const qint64 posicao = static_cast<qint64>(registro) * TamanhoRegistro;
    if (!arquivo_.seek(posicao))
        return -1;
    Registro = Indice;
    return posicao;
}

int TArquivoDados::Conta()
{
    if (!Abre(true))
        return -1;
    NumRegistros = static_cast<int>(arquivo_.size() / TamanhoRegistro);
    // After the recount the file goes back to the start of the current record, so counting does
    // not move the read position; a Registro of -1 counts as record 0.
    arquivo_.seek(static_cast<qint64>(std::max(Registro, 0)) * TamanhoRegistro);
    return NumRegistros;
}
