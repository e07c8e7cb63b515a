#include "terminal/live/RegistrosVerificados.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char Marca[4] = {'V', 'R', 'e', 'g'};
constexpr qint64 Cabecalho = 4 + 4 + 4;   // mark, length, check

quint32 verificacao(const char* Dados, qint64 Tamanho)
{
    const QByteArray h = QCryptographicHash::hash(QByteArrayView(Dados, Tamanho), QCryptographicHash::Md5);
    return qFromBigEndian<quint32>(h.constData());
}

// A whole record at p: its length, or -1.
qint64 inteiro(const QByteArray& d, qint64 p)
{
    if (d.size() - p < Cabecalho || std::memcmp(d.constData() + p, Marca, 4) != 0)
        return -1;
    const qint64 tamanho = qFromBigEndian<quint32>(d.constData() + p + 4);
    if (tamanho > TRegistrosVerificados::Maximo || d.size() - p - Cabecalho < tamanho)
        return -1;
    const char* conteudo = d.constData() + p + Cabecalho;
    if (verificacao(conteudo, tamanho) != qFromBigEndian<quint32>(d.constData() + p + 8))
        return -1;
    return tamanho;
}

// Whether the bytes from p to the end are the start of a record that was
// being written: its mark (or what of it there is), and a length that runs
// past the end.
bool cortado(const QByteArray& d, qint64 p)
{
    const qint64 resto = d.size() - p;
    if (std::memcmp(d.constData() + p, Marca, size_t(std::min<qint64>(resto, 4))) != 0)
        return false;
    if (resto < 8)
        return true;
    const qint64 tamanho = qFromBigEndian<quint32>(d.constData() + p + 4);
    return tamanho <= TRegistrosVerificados::Maximo && resto < Cabecalho + tamanho;
}

} // namespace

QByteArray TRegistrosVerificados::Emoldura(const QByteArray& Conteudo)
{
    QByteArray r(Cabecalho, Qt::Uninitialized);
    std::memcpy(r.data(), Marca, 4);
    qToBigEndian<quint32>(quint32(Conteudo.size()), r.data() + 4);
    qToBigEndian<quint32>(verificacao(Conteudo.constData(), Conteudo.size()), r.data() + 8);
    return r + Conteudo;
}

TRegistrosVerificados::Leitura TRegistrosVerificados::Le(const QByteArray& Dados, qint64 Inicio)
{
    Leitura l;
    qint64 p = Inicio;
    while (p < Dados.size()) {
        const qint64 t = inteiro(Dados, p);
        if (t >= 0) {
            l.Registros.push_back({p, Dados.mid(p + Cabecalho, t)});
            p += Cabecalho + t;
            continue;
        }
        // The next whole record after the damage, when there is one.
        qint64 q = p + 1;
        while (q < Dados.size()) {
            q = Dados.indexOf(QByteArrayView(Marca, 4), q);
            if (q < 0 || inteiro(Dados, q) >= 0)
                break;
            ++q;
        }
        if (q < 0 || q >= Dados.size()) {
            if (cortado(Dados, p)) {
                l.CortadoAoFim = true;
                return l;
            }
            q = Dados.size();
        }
        if (l.PrimeiroDanificado < 0)
            l.PrimeiroDanificado = p;
        p = q;
    }
    return l;
}
