#include "reports/GravacaoArquivo.h"

#include <QSaveFile>

#include <cerrno>

QString MotivoGravacao(int Erro)
{
    if (DiscoCheio(Erro))
        return QStringLiteral("Disco cheio: não há espaço para gravar o arquivo.");
    return Erro ? TextoErroSistema(Erro) : QString();
}

TEscritaInteira::TEscritaInteira(QFileDevice& Destino) : destino_(Destino)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TEscritaInteira::writeData(const char* Dados, qint64 Tamanho)
{
    qint64 feito = 0;
    // The rest of a short write is tried again, which then says why it fails.
    while (!falhou_ && feito < Tamanho) {
        errno = 0;
        const qint64 n = destino_.write(Dados + feito, Tamanho - feito);
        if (n <= 0) {
            falhou_ = true;
            erro_ = errno;
        } else {
            feito += n;
        }
    }
    return falhou_ ? -1 : Tamanho;
}

QString ConcluiGravacao(QSaveFile& Arquivo, const TEscritaInteira& Saida)
{
    const auto motivo = [&Arquivo](int erro) {
        const QString m = MotivoGravacao(erro);
        return m.isEmpty() ? Arquivo.errorString() : m;
    };
    if (Saida.Falhou())
        return motivo(Saida.Erro());
    if (Arquivo.error() != QFileDevice::NoError)
        return motivo(0);
    // Flushed first: commit() does not see a failure of its own last flush,
    // and forgets the file's error text when it fails.
    errno = 0;
    if (!Arquivo.flush())
        return motivo(errno);
    errno = 0;
    if (!Arquivo.commit())
        return motivo(errno);
    return {};
}
