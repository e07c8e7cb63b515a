#include "platform/ErroSistema.h"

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
