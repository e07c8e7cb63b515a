/*
 * Writes a saved-report page to bytes and turns those bytes back into a picture. Fundo and Texto
 * append commands to linhas_ in the order the rows draw them. Dados puts the frame picture and the
 * font, each as a length-prefixed block, in front of them. Figura parses the bytes with
 * TLeituraPagina, plays the frame, then replays each command in turn. A block cut short, an
 * unknown command, an unreadable font or a failed allocation ends the read with a VekError.
 */
#include "reports/PaginaGravada.h"
#include "platform/VekError.h"
#include <QDataStream>
#include <QPainter>
#include <QtEndian>
#include <cstring>
#include <new>

// Dados: the picture's length (32 bits) and bytes, the font's (QDataStream),
// then the rows' commands to the end, numbers little-endian:
//   1 background: rectangle (4 doubles), colour (ARGB, 32 bits)
//   2 text: rectangle (4 doubles), alignment (32 bits), length in UTF-16
//     units (32 bits), the units

namespace {
constexpr quint8 ComandoFundo = 1;
constexpr quint8 ComandoTexto = 2;

// Every number is written little-endian whatever the host's order, so a file reads the same on any
// machine.
template <typename T>
void poeNumero(QByteArray& b, T v)
{
    const T le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// A double's bits are copied whole, so its value comes back exactly.
void poeReal(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    poeNumero(b, bits);
}

void poeRetangulo(QByteArray& b, const QRectF& r)
{
    poeReal(b, r.x());
    poeReal(b, r.y());
    poeReal(b, r.width());
    poeReal(b, r.height());
}

void poeBloco(QByteArray& b, const char* dados, qsizetype tamanho)
{
    poeNumero(b, quint32(tamanho));
    b.append(dados, tamanho);
}

[[noreturn]] void paginaDanificada()
{
    throw VekError(QStringLiteral("Uma página do relatório está danificada."));
}

// Reads Dados front to back; anything cut short or out of place is a damaged page.
class TLeituraPagina {
public:
    // p_ only moves forward and never passes fim_, because every read goes through bytes().
    explicit TLeituraPagina(const QByteArray& dados) : p_(dados.constData()), fim_(p_ + dados.size()) {}
    bool Terminou() const { return p_ == fim_; }
    template <typename T>
    T Numero()
    {
        T v;
        std::memcpy(&v, bytes(sizeof v), sizeof v);
        return qFromLittleEndian(v);
    }
    double Real()
    {
        const quint64 bits = Numero<quint64>();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QRectF Retangulo()
    {
        const double x = Real(), y = Real(), w = Real(), h = Real();
        return QRectF(x, y, w, h);
    }
    QByteArray Bloco()
    {
        const quint32 tamanho = Numero<quint32>();
        return QByteArray(bytes(tamanho), tamanho);
    }
    QString Texto()
    {
        const quint32 unidades = Numero<quint32>();
        // The count is checked against the bytes left before the string is allocated, so a damaged
        // count cannot make a huge allocation.
        if (unidades > quint64(fim_ - p_) / 2)
            paginaDanificada();
        QString t(qsizetype(unidades), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes(qsizetype(unidades) * 2), unidades, t.data());
        return t;
    }

private:
    // A read longer than what is left throws rather than reading past the end.
    const char* bytes(qsizetype n)
    {
        if (n > fim_ - p_)
            paginaDanificada();
        const char* inicio = p_;
        p_ += n;
        return inicio;
    }
    const char* p_;
    const char* fim_;
};
} // namespace

void TPaginaGravada::DefineFonte(const QFont& Fonte)
{
    fonte_ = Fonte;
}

void TPaginaGravada::Fundo(const QRectF& Area, const QColor& Cor)
{
    // A background takes 37 bytes: the command, four doubles and the colour.
    linhas_.append(char(ComandoFundo));
    poeRetangulo(linhas_, Area);
    poeNumero(linhas_, quint32(Cor.rgba()));
}

void TPaginaGravada::Texto(const QRectF& Area, int Alinhamento, const QString& Texto)
{
    linhas_.append(char(ComandoTexto));
    poeRetangulo(linhas_, Area);
    poeNumero(linhas_, qint32(Alinhamento));
    poeNumero(linhas_, quint32(Texto.size()));
    // A text takes 41 bytes plus two per UTF-16 unit, so "abc" takes 47.
    const qsizetype inicio = linhas_.size();
    linhas_.resize(inicio + Texto.size() * 2);
    qToLittleEndian<char16_t>(Texto.utf16(), Texto.size(), linhas_.data() + inicio);
}

QByteArray TPaginaGravada::Dados() const
{
    QByteArray fonte;
    {
        QDataStream s(&fonte, QIODevice::WriteOnly);
        // The version is fixed so the font written here reads back with the same version in
        // Figura.
        s.setVersion(QDataStream::Qt_6_4);
        s << fonte_;
    }
    QByteArray d;
    // The 8 covers the two 32-bit block lengths.
    d.reserve(8 + qsizetype(moldura_.size()) + fonte.size() + linhas_.size());
    poeBloco(d, moldura_.data(), qsizetype(moldura_.size()));
    poeBloco(d, fonte.constData(), fonte.size());
    d.append(linhas_);
    return d;
}

QPicture TPaginaGravada::Figura(const QByteArray& Dados)
{
    TLeituraPagina l(Dados);
    QPicture moldura;
    const QByteArray dadosMoldura = l.Bloco();
    moldura.setData(dadosMoldura.constData(), uint(dadosMoldura.size()));
    QFont fonte;
    {
        QDataStream s(l.Bloco());
        s.setVersion(QDataStream::Qt_6_4);
        s >> fonte;
        if (s.status() != QDataStream::Ok)
            paginaDanificada();
    }
    QPicture figura;
    QPainter p;
    if (!p.begin(&figura))
        paginaDanificada();
    // The painter is ended before any exception leaves. An allocation failure from damaged data is
    // reported as a damaged page; any other error is passed on.
    try {
        if (!moldura.play(&p))
            paginaDanificada();
        // The rows are drawn in black, as every text of a page.
        p.setFont(fonte);
        p.setPen(Qt::black);
        while (!l.Terminou()) {
            // Each command reads its rectangle before its own fields, in the order Fundo and Texto
            // wrote them.
            const quint8 comando = l.Numero<quint8>();
            const QRectF area = l.Retangulo();
            if (comando == ComandoFundo) {
                p.fillRect(area, QColor::fromRgba(l.Numero<quint32>()));
            } else if (comando == ComandoTexto) {
                const int alinhamento = l.Numero<qint32>();
                p.drawText(area, alinhamento, l.Texto());
            } else {
                paginaDanificada();
            }
        }
    } catch (const std::bad_alloc&) {
        p.end();
        paginaDanificada();
    } catch (...) {
        p.end();
        throw;
    }
    p.end();
    return figura;
}
