/*
 * Classifies a call in a fixed order: DefineNumeroChamada rewrites the dialled number for a
 * sub-system and for an automatic carrier, and AtualizaDadosChamada then sets length, end,
 * category, destination and tariff step. Each step reads what the one before set: DefineDestino
 * needs Categoria, and DefineDegrauChamada needs Categoria and Localidade. All lookups go through
 * the global Tarifador; without it, destinations come out empty and steps fall back to fixed
 * defaults. InstalaServicosClassificacao hooks these functions into the call services.
 */
#include "terminal/classify/ClassificaChamada.h"
#include "billing/ArquivoTexto.h"
#include "billing/Tarifacao.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/VekError.h"
#include "terminal/Chamada.h"
#include "terminal/ServicosChamada.h"
#include "terminal/classify/CategoriaNumero.h"

namespace {
QString DDDProprio()
{
    return Tarifador ? Tarifador->DDD : QString();
}

// A number that does not start with digits (a caller id such as "*123") simply
// names no locality: classifying must not fail the store of the call.
std::shared_ptr<const TLocalidade> LocalidadeDoNumero(const QString& numero)
{
    if (!Tarifador)
        return nullptr;
    try {
        return Tarifador->LocalidadeDoNumero(numero);
    } catch (const VekError&) {
        return nullptr;
    }
}
}

void DefineCategoria(TChamada& c)
{
    // Only made calls take a category from the number; every other type is CategoriaOutra.
    c.Categoria = c.Tipo == TipoEfetuada ? CategoriaNumero(c.Numero, c.Operadora, c.DDD) : quint8(CategoriaOutra);
}

void DefineDestino(TChamada& c)
{
    QString n = c.Numero;
    if (c.Tipo == TipoEfetuada) {
        switch (c.Categoria) {
        case CategoriaDDD:
            n = c.Numero.mid(3);   // without "0" and the carrier
            break;
        // A local number gets the own area code in front: own code "11" and "33334444" look up
        // "1133334444".
        case CategoriaLocal:
            n = DDDProprio() + c.Numero;
            break;
        case CategoriaCelular:
            // A mobile number dialled with "0" drops "0" and the carrier like a long-distance one;
            // without "0" it takes the own area code.
            n = c.Numero.startsWith(QLatin1Char('0')) ? c.Numero.mid(3) : DDDProprio() + c.Numero;
            break;
        default:
            break;
        }
        // SubSistema 1 marks a made call that matched no external code of the sub-system: it gets
        // neither locality nor destination.
        if (c.SubSistema == 1) {
            c.Localidade.reset();
            c.Destino.clear();
            return;
        }
        if (c.Categoria == CategoriaDDI) {
            // Four characters are dropped and a "0" is put back, so the country list sees "0"
            // followed by the country digits.
            n = QLatin1Char('0') + c.Numero.mid(4);   // without "00" and the carrier
            c.Localidade.reset();
            c.Destino = Tarifador ? CapitalizaTexto(Tarifador->ListaPaises.PaisDoNumero(n)).left(TamanhoDestino)
                                  : QString();
            return;
        }
    }
    // Calls that are neither made nor received keep their destination and locality untouched.
    if (c.Tipo != TipoEfetuada && c.Tipo != TipoRecebida)
        return;
    c.Localidade = LocalidadeDoNumero(n);
    if (c.Localidade) {
        c.Destino = c.Localidade->Destino.left(TamanhoDestino);
        return;
    }
    // The area code's region: locality "xx000".
    int regiao;
    std::shared_ptr<const TLocalidade> localidade;
    if (Tarifador && ArquivoTexto::ParaInteiro(QString(n.left(2) + QStringLiteral("000")), regiao))
        localidade = Tarifador->ListaLocalidades.LocalizaLocalidade(regiao);
    c.Destino = localidade
                    ? (QStringLiteral("Região ") + n.left(2) + QStringLiteral(" - ") + localidade->Estado).left(TamanhoDestino)
                    : QString();
}

void DefineDegrauChamada(TChamada& c)
{
    // The step is reset first, so a reclassified call never keeps an old step.
    c.Degrau = DegrauNenhum;
    if (c.Tipo != TipoEfetuada)
        return;
    switch (c.Categoria) {
    case CategoriaLocal:
        c.Degrau = DegrauLocal;
        break;
    case CategoriaDDD:
        // A long-distance call with no locality found, or with no tariff engine, falls back to
        // DegrauD3.
        c.Degrau = c.Localidade && Tarifador ? Tarifador->ListaDegrais.DegrauDaLocalidade(*c.Localidade) : quint8(DegrauD3);
        break;
    case CategoriaCelular: {
        // A mobile call dialled with its own carrier and area code is stepped by that code in two
        // digits (area code 5 gives "05"); otherwise by the own area code.
        const QString ddd = c.Operadora != 0 && c.DDD != 0 ? QString::asprintf("%2.2d", c.DDD) : DDDProprio();
        c.Degrau = Tarifador ? Tarifador->ListaDegrais.ClasseCelular(ddd) : quint8(DegrauVC1);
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
    // With the sub-system on, a made call starts as SubSistema 1 and becomes 2 only when an
    // external code matches; other calls are 2 at once.
    if (efetuada && motor && motor->SubSistema) {
        c.SubSistema = 1;
        for (const QString& codigo : motor->ExternasSub) {
            // An empty code would take every number out of the sub-system.
            if (codigo.isEmpty() || !c.Numero.startsWith(codigo))
                continue;
            c.NumeroDiscado = c.Numero;
            c.Numero = c.Numero.mid(codigo.size());
            // When the sub-system has its own carrier, it goes in after the leading "0" or "00":
            // carrier "21" turns "0113333" into "021113333".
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
            // The engine's carrier code goes in the same way: COD_OPE 5 turns "01133334444" into
            // "0051133334444".
            c.Numero = c.Numero.startsWith(QLatin1String("00")) ? QStringLiteral("00") + codigo + c.Numero.mid(2)
                                                                 : QLatin1Char('0') + codigo + c.Numero.mid(1);
        }
    }
}

void AtualizaDadosChamada(TChamada& c)
{
    if (!c.Finalizada) {
        // From the full start date-time: a call across midnight, or of a day
        // or more, keeps its true length.
        c.Duracao = qMax<qint64>(0, c.Inicio().secsTo(Clock::now()));
    }
    // The end is set before classifying, and the steps run in this order because destination and
    // step read the category and locality set before them.
    c.AtualizaFim();
    DefineCategoria(c);
    DefineDestino(c);
    DefineDegrauChamada(c);
}

void InstalaServicosClassificacao()
{
    TServicosChamada& s = ServicosChamada();
    s.AtualizaDadosChamada = AtualizaDadosChamada;
    // The tariff list is read when the service is called, not when it is installed.
    s.TarifaLigacao = [](TChamada& c) { return TarifaLigacao(c, *ListaTarifas); };
    s.CategoriaNumero = CategoriaNumero;
}
