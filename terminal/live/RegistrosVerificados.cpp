#include "terminal/live/RegistrosVerificados.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <cstring>

namespace {

constexpr char Marca[4] = {'V', 'R', 'e', 'g'};
constexpr qint64 Cabecalho = 4 + 4 + 4;   // mark, length, check
// The checks that fail on frames holding another mark may cost up to so many
// times the file's size; past that such frames are not tried.
constexpr qint64 FalhasPorByte = 4;

quint32 verificacao(const char* Dados, qint64 Tamanho)
{
    const QByteArray h = QCryptographicHash::hash(QByteArrayView(Dados, Tamanho), QCryptographicHash::Md5);
    return qFromBigEndian<quint32>(h.constData());
}

// The frames of one reading. The check cannot be had for a part of a span
// from the checks of others, so each frame tried costs its length: a file of
// false frames, each claiming most of what follows, would cost its size
// times the largest record. Frames that hold no other mark never overlap,
// and a whole record is read once; only the failures of frames holding
// another mark (which a file written by the program has only where a record
// holds the mark's bytes, and fails only where it is damaged) can add up,
// and they are bounded by the file's size.
class Quadros {
public:
    explicit Quadros(const QByteArray& d) : d_(d), orcamento_(FalhasPorByte * d.size()) {}

    // A whole record at p: its length, or -1.
    qint64 inteiro(qint64 p)
    {
        if (p == achado_)
            return tamanhoAchado_;
        if (d_.size() - p < Cabecalho || std::memcmp(d_.constData() + p, Marca, 4) != 0)
            return -1;
        const qint64 tamanho = qFromBigEndian<quint32>(d_.constData() + p + 4);
        if (tamanho > TRegistrosVerificados::Maximo || d_.size() - p - Cabecalho < tamanho)
            return -1;
        const bool sobreposto =
            QByteArrayView(d_).sliced(p + 1, Cabecalho + tamanho - 1).indexOf(QByteArrayView(Marca, 4)) >= 0;
        if (sobreposto && falhas_ >= orcamento_)
            return -1;
        verificados += tamanho;
        const char* conteudo = d_.constData() + p + Cabecalho;
        if (verificacao(conteudo, tamanho) != qFromBigEndian<quint32>(d_.constData() + p + 8)) {
            if (sobreposto)
                falhas_ += tamanho;
            return -1;
        }
        achado_ = p;
        tamanhoAchado_ = tamanho;
        return tamanho;
    }

    qint64 verificados = 0;

private:
    const QByteArray& d_;
    const qint64 orcamento_;
    qint64 falhas_ = 0;
    // The last whole record found: the search after damage finds it, the
    // reading then takes it.
    qint64 achado_ = -1;
    qint64 tamanhoAchado_ = -1;
};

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
    Quadros quadros(Dados);
    qint64 p = Inicio;
    while (p < Dados.size()) {
        const qint64 t = quadros.inteiro(p);
        if (t >= 0) {
            l.Registros.push_back({p, Dados.mid(p + Cabecalho, t)});
            p += Cabecalho + t;
            continue;
        }
        // The next whole record after the damage, when there is one.
        qint64 q = p + 1;
        while (q < Dados.size()) {
            q = Dados.indexOf(QByteArrayView(Marca, 4), q);
            if (q < 0 || quadros.inteiro(q) >= 0)
                break;
            ++q;
        }
        if (q < 0 || q >= Dados.size()) {
            if (cortado(Dados, p)) {
                l.CortadoAoFim = true;
                break;
            }
            q = Dados.size();
        }
        if (l.PrimeiroDanificado < 0)
            l.PrimeiroDanificado = p;
        p = q;
    }
    l.Verificados = quadros.verificados;
    return l;
}
