#include "billing/classify/ClassificaChamada.h"
#include "billing/ArquivoTexto.h"
#include "billing/Tarifacao.h"
#include "billing/classify/CategoriaNumero.h"
#include "calls/Chamada.h"
#include "calls/ServicosChamada.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/VekError.h"

namespace {
// A number that does not start with digits (a caller id such as "*123") simply
// names no locality: classifying must not fail the store of the call.
std::shared_ptr<const TLocalidade> LocalidadeDoNumero(QStringView numero)
{
    if (!Tarifador)
        return nullptr;
    try {
        return Tarifador->LocalidadeDoNumero(numero);
    } catch (const VekError&) {
        return nullptr;
    }
}

// The start of area code + number: what the locality look-up reads (6 digits
// at most), without joining the two strings for every call.
class InicioNumero {
public:
    InicioNumero(QStringView ddd, QStringView numero)
    {
        for (QStringView parte : {ddd, numero})
            for (QChar ch : parte) {
                if (n_ == Tamanho)
                    return;
                buf_[n_++] = ch.unicode();
            }
    }
    QStringView view() const { return QStringView(buf_, n_); }

private:
    static constexpr qsizetype Tamanho = 6;
    char16_t buf_[Tamanho];
    qsizetype n_ = 0;
};
}

void DefineCategoria(TChamada& c)
{
    c.Categoria = c.Tipo == TipoEfetuada ? CategoriaNumero(c.Numero, c.Operadora, c.DDD) : quint8(CategoriaOutra);
}

void DefineDestino(TChamada& c)
{
    // The number looked up: own area code (when it goes in front) + number.
    QStringView ddd;
    QStringView numero = c.Numero;
    if (c.Tipo == TipoEfetuada) {
        const QString* dddProprio = Tarifador ? &Tarifador->DDD : nullptr;
        switch (c.Categoria) {
        case CategoriaDDD:
            numero = numero.mid(3);   // without "0" and the carrier
            break;
        case CategoriaLocal:
            ddd = dddProprio ? QStringView(*dddProprio) : QStringView();
            break;
        case CategoriaCelular:
            if (c.Numero.startsWith(QLatin1Char('0')))
                numero = numero.mid(3);
            else
                ddd = dddProprio ? QStringView(*dddProprio) : QStringView();
            break;
        default:
            break;
        }
        if (c.SubSistema == 1) {
            c.Localidade.reset();
            c.Destino.clear();
            return;
        }
        if (c.Categoria == CategoriaDDI) {
            const QString n = QLatin1Char('0') + c.Numero.mid(4);   // without "00" and the carrier
            c.Localidade.reset();
            c.Destino = Tarifador ? CapitalizaTexto(Tarifador->ListaPaises.PaisDoNumero(n)).left(TamanhoDestino)
                                  : QString();
            return;
        }
    }
    if (c.Tipo != TipoEfetuada && c.Tipo != TipoRecebida)
        return;
    const InicioNumero inicio(ddd, numero);
    const QStringView n = inicio.view();
    c.Localidade = LocalidadeDoNumero(n);
    if (c.Localidade) {
        c.Destino = c.Localidade->Destino.left(TamanhoDestino);
        return;
    }
    // The area code's region: locality "xx000".
    const QStringView area = n.left(2);
    int regiao = 0;   // an empty start is area 0
    const bool digitos = area.isEmpty() || ArquivoTexto::ParaInteiro(area, regiao);
    std::shared_ptr<const TLocalidade> localidade;
    if (Tarifador && digitos)
        localidade = Tarifador->ListaLocalidades.LocalizaLocalidade(regiao * 1000);
    if (!localidade)
        c.Destino.clear();
    else if (area.size() == 2)   // the region's text, made as the register was loaded
        c.Destino = localidade->DestinoRegiao.left(TamanhoDestino);
    else
        c.Destino = (QStringLiteral("Região ") + area.toString() + QStringLiteral(" - ") + localidade->Estado)
                        .left(TamanhoDestino);
}

void DefineDegrauChamada(TChamada& c)
{
    c.Degrau = DegrauNenhum;
    if (c.Tipo != TipoEfetuada)
        return;
    switch (c.Categoria) {
    case CategoriaLocal:
        c.Degrau = DegrauLocal;
        break;
    case CategoriaDDD:
        c.Degrau = c.Localidade && Tarifador ? Tarifador->ListaDegrais.DegrauDaLocalidade(*c.Localidade) : quint8(DegrauD3);
        break;
    case CategoriaCelular: {
        if (!Tarifador) {
            c.Degrau = DegrauVC1;
            break;
        }
        if (c.Operadora == 0 || c.DDD == 0) {
            c.Degrau = Tarifador->ListaDegrais.ClasseCelular(Tarifador->DDD);
            break;
        }
        // The dialled area code, two digits at least.
        char16_t ddd[3];
        qsizetype n = 0;
        if (c.DDD >= 100)
            ddd[n++] = char16_t(u'0' + c.DDD / 100);
        ddd[n++] = char16_t(u'0' + c.DDD / 10 % 10);
        ddd[n++] = char16_t(u'0' + c.DDD % 10);
        c.Degrau = Tarifador->ListaDegrais.ClasseCelular(QStringView(ddd, n));
        break;
    }
    case CategoriaDDI:
        c.Degrau = DegrauDDI;
        break;
    default:
        break;
    }
}

void DefineNumeroChamada(TChamada& c, const QString& numero)
{
    c.Numero = numero;
    c.NumeroDiscado.clear();
    const TTarifador* motor = Tarifador.get();
    const bool efetuada = c.Tipo == TipoEfetuada;
    if (efetuada && motor && motor->SubSistema) {
        c.SubSistema = 1;
        for (const QString& codigo : motor->ExternasSub) {
            // An empty code would take every number out of the sub-system.
            if (codigo.isEmpty() || !c.Numero.startsWith(codigo))
                continue;
            c.NumeroDiscado = c.Numero;
            c.Numero = c.Numero.mid(codigo.size());
            if (!motor->OperadoraSub.isEmpty() && c.Numero.size() > 2 && c.Numero.startsWith(QLatin1Char('0'))
                && !EhNumeroEspecial(c.Numero)) {
                c.Numero = c.Numero.startsWith(QLatin1String("00"))
                               ? QStringLiteral("00") + motor->OperadoraSub + c.Numero.mid(2)
                               : QLatin1Char('0') + motor->OperadoraSub + c.Numero.mid(1);
            }
            c.SubSistema = 2;
            break;
        }
    } else {
        c.SubSistema = 2;
    }
    if (efetuada && motor && motor->OpeAuto) {
        const TOperadora* operadora = ListaOperadoras->LocalizaOperadora(motor->Operadora);
        if (operadora && !c.Numero.isEmpty() && !EhNumeroEspecial(c.Numero)
            && c.Numero.startsWith(QLatin1Char('0'))) {
            // Selection codes are two digits in the dial string.
            const QString codigo = QString::asprintf("%2.2d", operadora->COD_OPE);
            // The log keeps what was dialled, also after a sub-system rewrite.
            if (c.NumeroDiscado.isEmpty())
                c.NumeroDiscado = c.Numero;
            c.Numero = c.Numero.startsWith(QLatin1String("00")) ? QStringLiteral("00") + codigo + c.Numero.mid(2)
                                                                 : QLatin1Char('0') + codigo + c.Numero.mid(1);
        }
    }
}

void AtualizaDadosChamada(TChamada& c)
{
    if (!c.Finalizada) {
        // Followed live: by the monotonic clock, which a step of the wall
        // clock leaves alone. Otherwise from the full start date-time: a call
        // across midnight, or of a day or more, keeps its true length.
        if (c.InicioMonotonico >= 0)
            c.Duracao = qMax<qint64>(0, (Clock::monotonicMs() - c.InicioMonotonico) / 1000);
        else
            c.Duracao = qMax<qint64>(0, c.Inicio().secsTo(Clock::now()));
    }
    DefineCategoria(c);
    DefineDestino(c);
    DefineDegrauChamada(c);
}

void InstalaServicosClassificacao()
{
    TServicosChamada& s = ServicosChamada();
    s.AtualizaDadosChamada = AtualizaDadosChamada;
    s.TarifaLigacao = [](TChamada& c) { return TarifaLigacao(c, *ListaTarifas); };
    s.CategoriaNumero = CategoriaNumero;
}
