/*
 * Helpers around failed writes: one tells a full disk from its errno, one gives the system's text,
 * and one cancels a QSaveFile while keeping its reason.
 */
#include "platform/ErroSistema.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

bool DiscoCheio(int Erro)
{
    return Erro == ENOSPC || Erro == EDQUOT || Erro == EFBIG;
}

QString TextoErroSistema(int Erro)
{
    return QString::fromLocal8Bit(std::strerror(Erro));
}

QString DesisteGravacao(QSaveFile& Arquivo)
{
    const QString erro = Arquivo.errorString();
    Arquivo.cancelWriting();
    return erro.isEmpty() ? QStringLiteral("falha ao gravar ") + Arquivo.fileName() : erro;
}
